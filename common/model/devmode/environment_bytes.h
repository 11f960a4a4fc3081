// The environment bytes at the end of the private DEVMODE: where and how the driver was called,
// which system it runs on and what the printer offers. One byte each, items 607-623 in order.
//
// A setter stores the low 8 bits of its value. The context forms read and write the context's
// current DEVMODE (nothing without a settings buffer, where reads give 0); the DEVMODE forms
// read and write a given DEVMODE and give it back. Each byte has only the named forms that its
// callers use.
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

// The named forms are function objects over one byte each.
template <EnvironmentByte Which>
struct ContextByteSetter {
    void operator()(PrinterContext& context, std::uint32_t value) const {
        SetEnvironmentByte(context, Which, value);
    }
};

template <EnvironmentByte Which>
struct ContextByteGetter {
    std::uint8_t operator()(const PrinterContext& context) const {
        return GetEnvironmentByte(context, Which);
    }
};

template <EnvironmentByte Which>
struct DevmodeByteSetter {
    std::span<std::uint8_t> operator()(std::span<std::uint8_t> devmode, std::uint32_t value) const {
        return SetEnvironmentByte(devmode, Which, value);
    }
};

template <EnvironmentByte Which>
struct DevmodeByteGetter {
    std::uint8_t operator()(std::span<const std::uint8_t> devmode) const {
        return GetEnvironmentByte(devmode, Which);
    }
};

inline constexpr ContextByteSetter<EnvironmentByte::CallSource> SetCallSource;
inline constexpr ContextByteGetter<EnvironmentByte::CallSource> GetCallSource;
inline constexpr DevmodeByteSetter<EnvironmentByte::CallSource> SetDevmodeCallSource;
inline constexpr DevmodeByteGetter<EnvironmentByte::CallSource> GetDevmodeCallSource;

inline constexpr ContextByteSetter<EnvironmentByte::OsKind> SetOsKind;
inline constexpr ContextByteGetter<EnvironmentByte::OsKind> GetOsKind;
inline constexpr DevmodeByteSetter<EnvironmentByte::OsKind> SetDevmodeOsKind;
inline constexpr DevmodeByteGetter<EnvironmentByte::OsKind> GetDevmodeOsKind;

inline constexpr ContextByteSetter<EnvironmentByte::BatchInstall> SetBatchInstallFlag;
inline constexpr DevmodeByteSetter<EnvironmentByte::BatchInstall> SetDevmodeBatchInstallFlag;
inline constexpr DevmodeByteGetter<EnvironmentByte::BatchInstall> GetDevmodeBatchInstallFlag;

inline constexpr ContextByteSetter<EnvironmentByte::PrintLog> SetPrintLogFlag;
inline constexpr ContextByteGetter<EnvironmentByte::PrintLog> GetPrintLogFlag;
inline constexpr DevmodeByteSetter<EnvironmentByte::PrintLog> SetDevmodePrintLogFlag;
inline constexpr DevmodeByteGetter<EnvironmentByte::PrintLog> GetDevmodePrintLogFlag;

inline constexpr ContextByteSetter<EnvironmentByte::Bidirectional> SetBidirectionalFlag;
inline constexpr ContextByteGetter<EnvironmentByte::Bidirectional> GetBidirectionalFlag;
inline constexpr DevmodeByteSetter<EnvironmentByte::Bidirectional> SetDevmodeBidirectionalFlag;
inline constexpr DevmodeByteGetter<EnvironmentByte::Bidirectional> GetDevmodeBidirectionalFlag;

inline constexpr ContextByteSetter<EnvironmentByte::NoPermission> SetNoPermissionFlag;
inline constexpr ContextByteGetter<EnvironmentByte::NoPermission> GetNoPermissionFlag;
inline constexpr DevmodeByteSetter<EnvironmentByte::NoPermission> SetDevmodeNoPermissionFlag;
inline constexpr DevmodeByteGetter<EnvironmentByte::NoPermission> GetDevmodeNoPermissionFlag;

inline constexpr ContextByteSetter<EnvironmentByte::PresentUiMode> SetPresentUiMode;
inline constexpr ContextByteGetter<EnvironmentByte::PresentUiMode> GetPresentUiMode;

inline constexpr ContextByteSetter<EnvironmentByte::BidiSupport> SetBidiSupportFlag;

inline constexpr ContextByteSetter<EnvironmentByte::ServerClientMode> SetServerClientMode;
inline constexpr ContextByteGetter<EnvironmentByte::ServerClientMode> GetServerClientMode;
inline constexpr DevmodeByteSetter<EnvironmentByte::ServerClientMode> SetDevmodeServerClientMode;
inline constexpr DevmodeByteGetter<EnvironmentByte::ServerClientMode> GetDevmodeServerClientMode;

inline constexpr ContextByteSetter<EnvironmentByte::UserCodeFixed> SetUserCodeFixedFlag;

inline constexpr ContextByteSetter<EnvironmentByte::UserCodeObtained> SetUserCodeObtainedFlag;
inline constexpr ContextByteGetter<EnvironmentByte::UserCodeObtained> GetUserCodeObtainedFlag;

inline constexpr ContextByteSetter<EnvironmentByte::DrenkollInstalled> SetDrenkollInstalledFlag;

inline constexpr ContextByteSetter<EnvironmentByte::PropertyType> SetPropertyType;
inline constexpr DevmodeByteSetter<EnvironmentByte::PropertyType> SetDevmodePropertyType;
inline constexpr DevmodeByteGetter<EnvironmentByte::PropertyType> GetDevmodePropertyType;

inline constexpr ContextByteSetter<EnvironmentByte::UserCodeDll> SetUserCodeDllFlag;

inline constexpr ContextByteSetter<EnvironmentByte::TerminalServer> SetTerminalServerFlag;
inline constexpr ContextByteGetter<EnvironmentByte::TerminalServer> GetTerminalServerFlag;
inline constexpr DevmodeByteSetter<EnvironmentByte::TerminalServer> SetDevmodeTerminalServerFlag;
inline constexpr DevmodeByteGetter<EnvironmentByte::TerminalServer> GetDevmodeTerminalServerFlag;

inline constexpr ContextByteSetter<EnvironmentByte::Admin> SetAdminFlag;
inline constexpr ContextByteGetter<EnvironmentByte::Admin> GetAdminFlag;
inline constexpr DevmodeByteSetter<EnvironmentByte::Admin> SetDevmodeAdminFlag;
inline constexpr DevmodeByteGetter<EnvironmentByte::Admin> GetDevmodeAdminFlag;

inline constexpr ContextByteSetter<EnvironmentByte::BidiFunctions> SetBidiFunctions;
inline constexpr ContextByteGetter<EnvironmentByte::BidiFunctions> GetBidiFunctions;
inline constexpr DevmodeByteSetter<EnvironmentByte::BidiFunctions> SetDevmodeBidiFunctions;
inline constexpr DevmodeByteGetter<EnvironmentByte::BidiFunctions> GetDevmodeBidiFunctions;

}  // namespace kelm
