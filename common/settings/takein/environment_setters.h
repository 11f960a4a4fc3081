// The environment bytes of the context's current DEVMODE, one named setter for each value that the
// driver's callers write, and the defaults that a new DEVMODE starts from.
//
// Each setter writes one byte and nothing without a settings buffer.
#pragma once

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/devmode/environment_bytes.h"

namespace kelm {

inline void SetCallSourceApplication(PrinterContext& c) { SetCallSource(c, Value::KDMCALLSRC_APPL); }
inline void SetCallSourceProperty(PrinterContext& c) { SetCallSource(c, Value::KDMCALLSRC_PROPERTY); }
inline void SetOsKindNt40(PrinterContext& c) { SetOsKind(c, Value::KDMOSKIND_NT40); }
inline void SetOsKind2000(PrinterContext& c) { SetOsKind(c, Value::KDMOSKIND_2000); }
inline void SetBatchInstallOff(PrinterContext& c) { SetBatchInstallFlag(c, Value::KDMBATCHINST_OFF); }
inline void SetBatchInstallOn(PrinterContext& c) { SetBatchInstallFlag(c, Value::KDMBATCHINST_ON); }
inline void SetPrintLogOff(PrinterContext& c) { SetPrintLogFlag(c, Value::KDMPRINTLOG_OFF); }
inline void SetPrintLogOn(PrinterContext& c) { SetPrintLogFlag(c, Value::KDMPRINTLOG_ON); }
inline void SetBidirectionalOff(PrinterContext& c) { SetBidirectionalFlag(c, Value::KDMBIDIRECT_OFF); }
inline void SetBidirectionalOn(PrinterContext& c) { SetBidirectionalFlag(c, Value::KDMBIDIRECT_ON); }
inline void SetNoPermissionOff(PrinterContext& c) { SetNoPermissionFlag(c, Value::KDMNOPERMISSION_OFF); }
inline void SetNoPermissionOn(PrinterContext& c) { SetNoPermissionFlag(c, Value::KDMNOPERMISSION_ON); }
inline void SetPresentUiModeTab(PrinterContext& c) { SetPresentUiMode(c, Value::KDMPRESENTUIMODE_TAB); }
inline void SetPresentUiModePreset(PrinterContext& c) { SetPresentUiMode(c, Value::KDMPRESENTUIMODE_PRESET); }
inline void SetBidiSupportOff(PrinterContext& c) { SetBidiSupportFlag(c, Value::KDMBIDISUPPORT_OFF); }
inline void SetBidiSupportOn(PrinterContext& c) { SetBidiSupportFlag(c, Value::KDMBIDISUPPORT_ON); }
inline void SetServerClientModeServer(PrinterContext& c) {
    SetServerClientMode(c, Value::KDMSERVERCLIENT_SERVER);
}
inline void SetServerClientModeClient(PrinterContext& c) {
    SetServerClientMode(c, Value::KDMSERVERCLIENT_CLIENT);
}
inline void SetUserCodeFixedOff(PrinterContext& c) { SetUserCodeFixedFlag(c, Value::KDMUSERCODEFIX_OFF); }
inline void SetUserCodeFixedOn(PrinterContext& c) { SetUserCodeFixedFlag(c, Value::KDMUSERCODEFIX_ON); }
inline void SetUserCodeObtainedOff(PrinterContext& c) {
    SetUserCodeObtainedFlag(c, Value::KDMUSERCODEGET_OFF);
}
inline void SetUserCodeObtainedOn(PrinterContext& c) { SetUserCodeObtainedFlag(c, Value::KDMUSERCODEGET_ON); }
inline void SetDrenkollInstalledOff(PrinterContext& c) {
    SetDrenkollInstalledFlag(c, Value::KDMDKINSTALLED_OFF);
}
inline void SetDrenkollInstalledOn(PrinterContext& c) {
    SetDrenkollInstalledFlag(c, Value::KDMDKINSTALLED_ON);
}
inline void SetPropertyTypeDocument(PrinterContext& c) { SetPropertyType(c, Value::KDMPROPERTY_DOCUMENT); }
inline void SetPropertyTypePrinter(PrinterContext& c) { SetPropertyType(c, Value::KDMPROPERTY_PRINTER); }
inline void SetUserCodeFromDllOff(PrinterContext& c) { SetUserCodeDllFlag(c, Value::KDMUSERCODEDLL_OFF); }
inline void SetUserCodeFromDllOn(PrinterContext& c) { SetUserCodeDllFlag(c, Value::KDMUSERCODEDLL_ON); }

// Writes the defaults of every environment byte but the bidirectional functions: called from a
// property sheet, on this system's kind of Windows, with the terminal-server and administrator
// answers of the context's printer and caller, installing in batch, without log, bidirectional
// use or denied permission, the user-interface mode, bidirectional support, server or client
// and fixed user code as the settings and the printer say, no user code obtained, the companion
// job-binding application as installed (off where the library does not ask), a document
// property and no user code from a library.
void SetEnvironmentBytes(PrinterContext& context);

// The three environment bytes that follow the settings and the printer, set again whenever the
// public fields are coupled to the items: the user-interface mode (by kdmUIModeChange),
// bidirectional support and server or client.
void SetCoupledEnvironmentBytes(PrinterContext& context);

}  // namespace kelm
