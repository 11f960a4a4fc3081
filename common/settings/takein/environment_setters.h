// The environment bytes of the context's current DEVMODE, one named setter for each value that the
// driver's callers write, and the defaults that a new DEVMODE starts from.
//
// Each setter writes one byte and nothing without a settings buffer.
#pragma once

#include "kelm/printer_context.h"
#include "model/devmode/environment_bytes.h"

namespace kelm {

// Values of the two-valued environment bytes.
namespace EnvironmentValue {
enum : std::uint8_t {
    Off = 0,
    On = 1,
    CallSourceApplication = 0,
    CallSourceProperty = 1,
    OsKind95 = 0,
    OsKindNt40 = 1,
    OsKind2000 = 2,
    OsKind98 = 3,
    PresentUiModeTab = 0,
    PresentUiModePreset = 1,
    Server = 0,
    Client = 1,
    PropertyDocument = 0,
    PropertyPrinter = 1,
};
}  // namespace EnvironmentValue

inline void SetCallSourceApplication(PrinterContext& c) {
    SetCallSource(c, EnvironmentValue::CallSourceApplication);
}
inline void SetCallSourceProperty(PrinterContext& c) {
    SetCallSource(c, EnvironmentValue::CallSourceProperty);
}
inline void SetOsKindNt40(PrinterContext& c) { SetOsKind(c, EnvironmentValue::OsKindNt40); }
inline void SetOsKind2000(PrinterContext& c) { SetOsKind(c, EnvironmentValue::OsKind2000); }
inline void SetBatchInstallOff(PrinterContext& c) { SetBatchInstallFlag(c, EnvironmentValue::Off); }
inline void SetBatchInstallOn(PrinterContext& c) { SetBatchInstallFlag(c, EnvironmentValue::On); }
inline void SetPrintLogOff(PrinterContext& c) { SetPrintLogFlag(c, EnvironmentValue::Off); }
inline void SetPrintLogOn(PrinterContext& c) { SetPrintLogFlag(c, EnvironmentValue::On); }
inline void SetBidirectionalOff(PrinterContext& c) { SetBidirectionalFlag(c, EnvironmentValue::Off); }
inline void SetBidirectionalOn(PrinterContext& c) { SetBidirectionalFlag(c, EnvironmentValue::On); }
inline void SetNoPermissionOff(PrinterContext& c) { SetNoPermissionFlag(c, EnvironmentValue::Off); }
inline void SetNoPermissionOn(PrinterContext& c) { SetNoPermissionFlag(c, EnvironmentValue::On); }
inline void SetPresentUiModeTab(PrinterContext& c) {
    SetPresentUiMode(c, EnvironmentValue::PresentUiModeTab);
}
inline void SetPresentUiModePreset(PrinterContext& c) {
    SetPresentUiMode(c, EnvironmentValue::PresentUiModePreset);
}
inline void SetBidiSupportOff(PrinterContext& c) { SetBidiSupportFlag(c, EnvironmentValue::Off); }
inline void SetBidiSupportOn(PrinterContext& c) { SetBidiSupportFlag(c, EnvironmentValue::On); }
inline void SetServerClientModeServer(PrinterContext& c) { SetServerClientMode(c, EnvironmentValue::Server); }
inline void SetServerClientModeClient(PrinterContext& c) { SetServerClientMode(c, EnvironmentValue::Client); }
inline void SetUserCodeFixedOff(PrinterContext& c) { SetUserCodeFixedFlag(c, EnvironmentValue::Off); }
inline void SetUserCodeFixedOn(PrinterContext& c) { SetUserCodeFixedFlag(c, EnvironmentValue::On); }
inline void SetUserCodeObtainedOff(PrinterContext& c) { SetUserCodeObtainedFlag(c, EnvironmentValue::Off); }
inline void SetUserCodeObtainedOn(PrinterContext& c) { SetUserCodeObtainedFlag(c, EnvironmentValue::On); }
inline void SetDrenkollInstalledOff(PrinterContext& c) { SetDrenkollInstalledFlag(c, EnvironmentValue::Off); }
inline void SetDrenkollInstalledOn(PrinterContext& c) { SetDrenkollInstalledFlag(c, EnvironmentValue::On); }
inline void SetPropertyTypeDocument(PrinterContext& c) {
    SetPropertyType(c, EnvironmentValue::PropertyDocument);
}
inline void SetPropertyTypePrinter(PrinterContext& c) {
    SetPropertyType(c, EnvironmentValue::PropertyPrinter);
}
inline void SetUserCodeFromDllOff(PrinterContext& c) { SetUserCodeDllFlag(c, EnvironmentValue::Off); }
inline void SetUserCodeFromDllOn(PrinterContext& c) { SetUserCodeDllFlag(c, EnvironmentValue::On); }

// Writes the defaults of every environment byte but the bidirectional functions: called from a
// property sheet, on this system's kind of Windows, with the terminal-server and administrator
// answers of the context's printer and caller, installing in batch, without log, bidirectional
// use or denied permission, the user-interface mode, bidirectional support, server or client
// and fixed user code as the settings and the printer say, no user code obtained, the companion
// job-binding application as installed (off where the library does not ask), a document
// property and no user code from a library.
void SetEnvironmentBytes(PrinterContext& context);

}  // namespace kelm
