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
#include "model/devmode/devmode_fields.h"
#include "model/devmode/devmode_layout.h"

namespace kelm {

// The DEVMODE offset of each byte.
namespace EnvironmentByte {
// Each value is one more than the one before, from 1219 for CallSource to 1235 for BidiFunctions,
// the last byte of the 1236-byte DEVMODE. The order is therefore the stored layout: an entry put
// in the middle would move all later bytes and misread DEVMODEs saved before. The enum is unscoped
// over a 16-bit type, so its values serve directly as the Offset argument of the accessor
// templates.
enum : std::uint16_t {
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
}  // namespace EnvironmentByte

// The accessors are objects without state, their offset fixed by the template arguments. A call
// such as SetCallSource(context, 3) gets the current DEVMODE and stores 3 at offset 1219.
inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::CallSource> SetCallSource;
// A result of 0 means either a stored 0 or a context without settings; a caller that must tell
// them apart has to check the settings itself.
inline constexpr ContextFieldGetter<std::uint8_t, EnvironmentByte::CallSource> GetCallSource;
// Variables cannot be overloaded as functions can, so the form that takes a DEVMODE needs a name
// of its own beside the context form.
inline constexpr DevmodeFieldSetter<std::uint8_t, EnvironmentByte::CallSource> SetDevmodeCallSource;
inline constexpr DevmodeFieldGetter<std::uint8_t, EnvironmentByte::CallSource> GetDevmodeCallSource;

inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::OsKind> SetOsKind;
inline constexpr ContextFieldGetter<std::uint8_t, EnvironmentByte::OsKind> GetOsKind;
inline constexpr DevmodeFieldSetter<std::uint8_t, EnvironmentByte::OsKind> SetDevmodeOsKind;
inline constexpr DevmodeFieldGetter<std::uint8_t, EnvironmentByte::OsKind> GetDevmodeOsKind;

// No context getter is declared for this byte;
// GetDevmodeBatchInstallFlag(GetCurrentDevmode(context)) reads the same value.
inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::BatchInstall> SetBatchInstallFlag;
inline constexpr DevmodeFieldSetter<std::uint8_t, EnvironmentByte::BatchInstall> SetDevmodeBatchInstallFlag;
inline constexpr DevmodeFieldGetter<std::uint8_t, EnvironmentByte::BatchInstall> GetDevmodeBatchInstallFlag;

// Flags are not reduced to 0 or 1: a 2 reads back as 2, and 256 is stored as 0 because its low
// byte is zero. Pass a plain 0 or 1 rather than a masked high bit.
inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::PrintLog> SetPrintLogFlag;
inline constexpr ContextFieldGetter<std::uint8_t, EnvironmentByte::PrintLog> GetPrintLogFlag;
inline constexpr DevmodeFieldSetter<std::uint8_t, EnvironmentByte::PrintLog> SetDevmodePrintLogFlag;
inline constexpr DevmodeFieldGetter<std::uint8_t, EnvironmentByte::PrintLog> GetDevmodePrintLogFlag;

inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::Bidirectional> SetBidirectionalFlag;
inline constexpr ContextFieldGetter<std::uint8_t, EnvironmentByte::Bidirectional> GetBidirectionalFlag;
inline constexpr DevmodeFieldSetter<std::uint8_t, EnvironmentByte::Bidirectional> SetDevmodeBidirectionalFlag;
inline constexpr DevmodeFieldGetter<std::uint8_t, EnvironmentByte::Bidirectional> GetDevmodeBidirectionalFlag;

inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::NoPermission> SetNoPermissionFlag;
inline constexpr ContextFieldGetter<std::uint8_t, EnvironmentByte::NoPermission> GetNoPermissionFlag;
inline constexpr DevmodeFieldSetter<std::uint8_t, EnvironmentByte::NoPermission> SetDevmodeNoPermissionFlag;
inline constexpr DevmodeFieldGetter<std::uint8_t, EnvironmentByte::NoPermission> GetDevmodeNoPermissionFlag;

// This byte has context forms only, so a bare DEVMODE is read or changed through
// DevmodeFieldGetter or DevmodeFieldSetter with the same offset, 1225.
inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::PresentUiMode> SetPresentUiMode;
inline constexpr ContextFieldGetter<std::uint8_t, EnvironmentByte::PresentUiMode> GetPresentUiMode;

// Offset 1226 is a byte apart from Bidirectional (1223) and BidiFunctions (1235); setting one
// leaves the other two as they were.
inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::BidiSupport> SetBidiSupportFlag;

inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::ServerClientMode> SetServerClientMode;
inline constexpr ContextFieldGetter<std::uint8_t, EnvironmentByte::ServerClientMode> GetServerClientMode;
inline constexpr DevmodeFieldSetter<std::uint8_t, EnvironmentByte::ServerClientMode>
    SetDevmodeServerClientMode;
inline constexpr DevmodeFieldGetter<std::uint8_t, EnvironmentByte::ServerClientMode>
    GetDevmodeServerClientMode;

// The fixed and obtained flags are neighbouring bytes, 1228 and 1229, and neither setter touches
// the other, so a caller that changes both must make two calls.
inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::UserCodeFixed> SetUserCodeFixedFlag;
inline constexpr ContextFieldGetter<std::uint8_t, EnvironmentByte::UserCodeFixed> GetUserCodeFixedFlag;

inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::UserCodeObtained> SetUserCodeObtainedFlag;
inline constexpr ContextFieldGetter<std::uint8_t, EnvironmentByte::UserCodeObtained> GetUserCodeObtainedFlag;

inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::DrenkollInstalled>
    SetDrenkollInstalledFlag;

// Writes through the context form can be read back with GetDevmodePropertyType on the context's
// current DEVMODE, since both address offset 1231 of the same buffer.
inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::PropertyType> SetPropertyType;
inline constexpr DevmodeFieldSetter<std::uint8_t, EnvironmentByte::PropertyType> SetDevmodePropertyType;
inline constexpr DevmodeFieldGetter<std::uint8_t, EnvironmentByte::PropertyType> GetDevmodePropertyType;

inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::UserCodeDll> SetUserCodeDllFlag;

inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::TerminalServer> SetTerminalServerFlag;
inline constexpr ContextFieldGetter<std::uint8_t, EnvironmentByte::TerminalServer> GetTerminalServerFlag;
inline constexpr DevmodeFieldSetter<std::uint8_t, EnvironmentByte::TerminalServer>
    SetDevmodeTerminalServerFlag;
inline constexpr DevmodeFieldGetter<std::uint8_t, EnvironmentByte::TerminalServer>
    GetDevmodeTerminalServerFlag;

inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::Admin> SetAdminFlag;
inline constexpr ContextFieldGetter<std::uint8_t, EnvironmentByte::Admin> GetAdminFlag;
inline constexpr DevmodeFieldSetter<std::uint8_t, EnvironmentByte::Admin> SetDevmodeAdminFlag;
inline constexpr DevmodeFieldGetter<std::uint8_t, EnvironmentByte::Admin> GetDevmodeAdminFlag;

// The setter replaces the whole byte: 0x1ff is stored as 0xff, and the former value is lost, so a
// caller that wants to keep part of it must read it first. At offset 1235 this is the first
// environment byte to fall outside a DEVMODE span that is cut short.
inline constexpr ContextFieldSetter<std::uint8_t, EnvironmentByte::BidiFunctions> SetBidiFunctions;
inline constexpr ContextFieldGetter<std::uint8_t, EnvironmentByte::BidiFunctions> GetBidiFunctions;
inline constexpr DevmodeFieldSetter<std::uint8_t, EnvironmentByte::BidiFunctions> SetDevmodeBidiFunctions;
inline constexpr DevmodeFieldGetter<std::uint8_t, EnvironmentByte::BidiFunctions> GetDevmodeBidiFunctions;

}  // namespace kelm
