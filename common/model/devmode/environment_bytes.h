// The environment bytes at the end of the private DEVMODE: where and how the driver was called,
// which system it runs on and what the printer offers. One byte each, items 607-623 in order.
//
// A setter stores the low 8 bits of its value. The context forms read and write the context's
// current DEVMODE (nothing without a settings buffer, where reads give 0); the DEVMODE forms
// read and write a given DEVMODE and give it back.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"
#include "model/devmode/devmode_layout.h"

namespace kelm {

// The value of each enumerator is the byte's DEVMODE offset.
enum class EnvironmentByte : std::uint16_t {
    CallSource = DevmodeOffset::EnvironmentBytes,
    OsKind,
    BatchInstall,
    PrintLog,
    Bidirectional,
    NoPermission,
    PresentUiMode,
    BidiSupport,
    ServerClientMode,
    UserCodeFixed,
    UserCodeObtained,
    DrenkollInstalled,
    PropertyType,
    UserCodeDll,
    TerminalServer,
    Admin,
    BidiFunctions,
};

std::uint8_t GetEnvironmentByte(const PrinterContext& context, EnvironmentByte which);
void SetEnvironmentByte(PrinterContext& context, EnvironmentByte which, std::uint32_t value);
std::uint8_t GetEnvironmentByte(std::span<const std::uint8_t> devmode, EnvironmentByte which);
std::span<std::uint8_t> SetEnvironmentByte(std::span<std::uint8_t> devmode, EnvironmentByte which,
                                           std::uint32_t value);

// The named forms, as their callers know them.
inline void SetCallSource(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::CallSource, value);
}
inline std::uint8_t GetCallSource(const PrinterContext& context) {
    return GetEnvironmentByte(context, EnvironmentByte::CallSource);
}
inline std::span<std::uint8_t> SetDevmodeCallSource(std::span<std::uint8_t> devmode, std::uint32_t value) {
    return SetEnvironmentByte(devmode, EnvironmentByte::CallSource, value);
}
inline std::uint8_t GetDevmodeCallSource(std::span<const std::uint8_t> devmode) {
    return GetEnvironmentByte(devmode, EnvironmentByte::CallSource);
}

inline void SetOsKind(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::OsKind, value);
}
inline std::uint8_t GetOsKind(const PrinterContext& context) {
    return GetEnvironmentByte(context, EnvironmentByte::OsKind);
}
inline std::span<std::uint8_t> SetDevmodeOsKind(std::span<std::uint8_t> devmode, std::uint32_t value) {
    return SetEnvironmentByte(devmode, EnvironmentByte::OsKind, value);
}
inline std::uint8_t GetDevmodeOsKind(std::span<const std::uint8_t> devmode) {
    return GetEnvironmentByte(devmode, EnvironmentByte::OsKind);
}

inline void SetBatchInstallFlag(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::BatchInstall, value);
}
inline std::span<std::uint8_t> SetDevmodeBatchInstallFlag(std::span<std::uint8_t> devmode,
                                                          std::uint32_t value) {
    return SetEnvironmentByte(devmode, EnvironmentByte::BatchInstall, value);
}
inline std::uint8_t GetDevmodeBatchInstallFlag(std::span<const std::uint8_t> devmode) {
    return GetEnvironmentByte(devmode, EnvironmentByte::BatchInstall);
}

inline void SetPrintLogFlag(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::PrintLog, value);
}
inline std::uint8_t GetPrintLogFlag(const PrinterContext& context) {
    return GetEnvironmentByte(context, EnvironmentByte::PrintLog);
}
inline std::span<std::uint8_t> SetDevmodePrintLogFlag(std::span<std::uint8_t> devmode, std::uint32_t value) {
    return SetEnvironmentByte(devmode, EnvironmentByte::PrintLog, value);
}
inline std::uint8_t GetDevmodePrintLogFlag(std::span<const std::uint8_t> devmode) {
    return GetEnvironmentByte(devmode, EnvironmentByte::PrintLog);
}

inline void SetBidirectionalFlag(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::Bidirectional, value);
}
inline std::uint8_t GetBidirectionalFlag(const PrinterContext& context) {
    return GetEnvironmentByte(context, EnvironmentByte::Bidirectional);
}
inline std::span<std::uint8_t> SetDevmodeBidirectionalFlag(std::span<std::uint8_t> devmode,
                                                           std::uint32_t value) {
    return SetEnvironmentByte(devmode, EnvironmentByte::Bidirectional, value);
}
inline std::uint8_t GetDevmodeBidirectionalFlag(std::span<const std::uint8_t> devmode) {
    return GetEnvironmentByte(devmode, EnvironmentByte::Bidirectional);
}

inline void SetNoPermissionFlag(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::NoPermission, value);
}
inline std::uint8_t GetNoPermissionFlag(const PrinterContext& context) {
    return GetEnvironmentByte(context, EnvironmentByte::NoPermission);
}
inline std::span<std::uint8_t> SetDevmodeNoPermissionFlag(std::span<std::uint8_t> devmode,
                                                          std::uint32_t value) {
    return SetEnvironmentByte(devmode, EnvironmentByte::NoPermission, value);
}
inline std::uint8_t GetDevmodeNoPermissionFlag(std::span<const std::uint8_t> devmode) {
    return GetEnvironmentByte(devmode, EnvironmentByte::NoPermission);
}

inline void SetPresentUiMode(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::PresentUiMode, value);
}
inline std::uint8_t GetPresentUiMode(const PrinterContext& context) {
    return GetEnvironmentByte(context, EnvironmentByte::PresentUiMode);
}

inline void SetBidiSupportFlag(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::BidiSupport, value);
}

inline void SetServerClientMode(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::ServerClientMode, value);
}
inline std::uint8_t GetServerClientMode(const PrinterContext& context) {
    return GetEnvironmentByte(context, EnvironmentByte::ServerClientMode);
}
inline std::span<std::uint8_t> SetDevmodeServerClientMode(std::span<std::uint8_t> devmode,
                                                          std::uint32_t value) {
    return SetEnvironmentByte(devmode, EnvironmentByte::ServerClientMode, value);
}
inline std::uint8_t GetDevmodeServerClientMode(std::span<const std::uint8_t> devmode) {
    return GetEnvironmentByte(devmode, EnvironmentByte::ServerClientMode);
}

inline void SetUserCodeFixedFlag(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::UserCodeFixed, value);
}

inline void SetUserCodeObtainedFlag(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::UserCodeObtained, value);
}
inline std::uint8_t GetUserCodeObtainedFlag(const PrinterContext& context) {
    return GetEnvironmentByte(context, EnvironmentByte::UserCodeObtained);
}

inline void SetDrenkollInstalledFlag(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::DrenkollInstalled, value);
}

inline void SetPropertyType(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::PropertyType, value);
}
inline std::span<std::uint8_t> SetDevmodePropertyType(std::span<std::uint8_t> devmode, std::uint32_t value) {
    return SetEnvironmentByte(devmode, EnvironmentByte::PropertyType, value);
}
inline std::uint8_t GetDevmodePropertyType(std::span<const std::uint8_t> devmode) {
    return GetEnvironmentByte(devmode, EnvironmentByte::PropertyType);
}

inline void SetUserCodeDllFlag(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::UserCodeDll, value);
}

inline void SetTerminalServerFlag(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::TerminalServer, value);
}
inline std::uint8_t GetTerminalServerFlag(const PrinterContext& context) {
    return GetEnvironmentByte(context, EnvironmentByte::TerminalServer);
}
inline std::span<std::uint8_t> SetDevmodeTerminalServerFlag(std::span<std::uint8_t> devmode,
                                                            std::uint32_t value) {
    return SetEnvironmentByte(devmode, EnvironmentByte::TerminalServer, value);
}
inline std::uint8_t GetDevmodeTerminalServerFlag(std::span<const std::uint8_t> devmode) {
    return GetEnvironmentByte(devmode, EnvironmentByte::TerminalServer);
}

inline void SetAdminFlag(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::Admin, value);
}
inline std::uint8_t GetAdminFlag(const PrinterContext& context) {
    return GetEnvironmentByte(context, EnvironmentByte::Admin);
}
inline std::span<std::uint8_t> SetDevmodeAdminFlag(std::span<std::uint8_t> devmode, std::uint32_t value) {
    return SetEnvironmentByte(devmode, EnvironmentByte::Admin, value);
}
inline std::uint8_t GetDevmodeAdminFlag(std::span<const std::uint8_t> devmode) {
    return GetEnvironmentByte(devmode, EnvironmentByte::Admin);
}

inline void SetBidiFunctions(PrinterContext& context, std::uint32_t value) {
    SetEnvironmentByte(context, EnvironmentByte::BidiFunctions, value);
}
inline std::uint8_t GetBidiFunctions(const PrinterContext& context) {
    return GetEnvironmentByte(context, EnvironmentByte::BidiFunctions);
}
inline std::span<std::uint8_t> SetDevmodeBidiFunctions(std::span<std::uint8_t> devmode, std::uint32_t value) {
    return SetEnvironmentByte(devmode, EnvironmentByte::BidiFunctions, value);
}
inline std::uint8_t GetDevmodeBidiFunctions(std::span<const std::uint8_t> devmode) {
    return GetEnvironmentByte(devmode, EnvironmentByte::BidiFunctions);
}

}  // namespace kelm
