#include "settings/fonts/font_table_store.h"

#include <winspool.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "kelm/library_traits.h"
#include "model/options/font_lists.h"
#include "platform/printer_data_image.h"
#include "platform/spooler.h"
#include "settings/persistence/printer_data_values.h"

namespace kelm {
namespace {

namespace Name = PrinterDataName;

constexpr std::size_t kMaxRows = std::numeric_limits<std::uint16_t>::max();
constexpr DWORD kNameBytes = kFontNameChars * sizeof(wchar_t);  // one 64-byte name value

using FontName = std::array<wchar_t, kFontNameChars>;

static_assert(std::is_trivially_copyable_v<DeviceFontRow>);

LPWSTR ValueName(const wchar_t* name) { return const_cast<LPWSTR>(name); }

std::wstring NumberedName(const wchar_t* prefix, std::size_t row) { return prefix + std::to_wstring(row); }

bool WriteBinary(PrinterHandle printer, const wchar_t* name, const void* data, DWORD size) {
    ForgetSpoolerReads();
    return SetPrinterDataW(printer, ValueName(name), REG_BINARY, static_cast<LPBYTE>(const_cast<void*>(data)),
                           size) == ERROR_SUCCESS;
}

bool WriteCount(PrinterHandle printer, const wchar_t* name, std::uint16_t count) {
    return WriteBinary(printer, name, &count, sizeof count);
}

// Reads a value of at most `size` bytes into `data`, which the caller zero-filled, and its length
// into `read`; a larger value is not read (ERROR_MORE_DATA).
DWORD ReadBinary(PrinterHandle printer, const wchar_t* name, void* data, DWORD size, DWORD& read) {
    return ReadPrinterDataBytes(printer, name, {static_cast<std::byte*>(data), size}, read);
}

std::optional<std::uint16_t> ReadCount(PrinterHandle printer, const wchar_t* name) {
    std::uint16_t count = 0;
    DWORD read = 0;
    if (ReadBinary(printer, name, &count, sizeof count, read) != ERROR_SUCCESS)
        return std::nullopt;
    return count;
}

// A name as it came from printer data, ended inside its field whatever was stored.
bool ReadName(PrinterHandle printer, const std::wstring& name, FontName& field, DWORD& error) {
    field = {};
    DWORD read = 0;
    error = ReadBinary(printer, name.c_str(), field.data(), kNameBytes, read);
    field.back() = L'\0';
    return error == ERROR_SUCCESS;
}

std::uint16_t RowCount(std::size_t size) { return static_cast<std::uint16_t>(std::min(size, kMaxRows)); }

// Which device-font kind of table: its two values, its rows in the context, its builder.
struct DeviceFontKind {
    const wchar_t* countName;
    const wchar_t* rowsName;
    std::vector<DeviceFontRow> FontTables::*rows;
    std::vector<DeviceFontRow> (*build)(const PrinterContext&);
};

constexpr DeviceFontKind kDeviceFonts{Name::kDeviceFontCount, Name::kDeviceFonts, &FontTables::deviceFonts,
                                      &BuildDeviceFontList};
constexpr DeviceFontKind kOptionFonts{Name::kOptionFontCount, Name::kOptionFonts, &FontTables::optionFonts,
                                      &BuildOptionFontList};

bool SkipsUnchanged(const PrinterContext& context, std::uint32_t flags) {
    return (flags & FontWrite::SkipUnchanged) != 0 && context.work.kind == 0;
}

bool WriteDeviceFontRows(PrinterHandle printer, const PrinterContext& context, std::uint32_t flags,
                         const DeviceFontKind& kind) {
    const std::vector<DeviceFontRow> built =
        (flags & FontWrite::FromDescription) != 0 ? kind.build(context) : std::vector<DeviceFontRow>{};
    const std::vector<DeviceFontRow>& rows =
        (flags & FontWrite::FromDescription) != 0 ? built : context.fonts.*kind.rows;
    if (SkipsUnchanged(context, flags) && rows == context.savedFonts.*kind.rows)
        return true;
    const std::uint16_t count = RowCount(rows.size());
    if (count == 0)
        return false;
    if (!WriteBinary(printer, kind.rowsName, rows.data(), static_cast<DWORD>(count * sizeof(DeviceFontRow))))
        return false;
    return WriteCount(printer, kind.countName, count);
}

// Rows of one "DeviceFont"-style value; empty unless the value holds exactly `count` rows.
std::vector<DeviceFontRow> ReadDeviceFontRows(PrinterHandle printer, const wchar_t* name,
                                              std::uint16_t count) {
    std::vector<DeviceFontRow> rows(count);
    const DWORD size = static_cast<DWORD>(rows.size() * sizeof(DeviceFontRow));
    DWORD read = 0;
    if (ReadBinary(printer, name, rows.data(), size, read) != ERROR_SUCCESS || read != size)
        return {};
    for (DeviceFontRow& row : rows)
        row.name.back() = L'\0';
    return rows;
}

bool LoadDeviceFontKind(PrinterHandle printer, PrinterContext& context, const DeviceFontKind& kind) {
    std::vector<DeviceFontRow>& target = context.fonts.*kind.rows;
    target.clear();
    std::optional<std::uint16_t> count = ReadCount(printer, kind.countName);
    if (!count) {
        if (!WriteDeviceFontRows(printer, context, FontWrite::FromDescription, kind))
            return true;
        count = ReadCount(printer, kind.countName);
    }
    if (count.value_or(0) > 0)
        target = ReadDeviceFontRows(printer, kind.rowsName, *count);
    return !target.empty();
}

// Loads a substitution table of `count` rows; empty when any row failed.
std::vector<FontSubstitutionRow> ReadSubstitutionTable(PrinterHandle printer, std::uint16_t count,
                                                       std::uint32_t flags) {
    std::vector<FontSubstitutionRow> rows(count);
    if (ReadFontTableRows(printer, rows, flags) != ERROR_SUCCESS)
        return {};
    return rows;
}

bool LoadSubstitutionTable(PrinterHandle printer, PrinterContext& context) {
    context.fonts.substitution.clear();
    std::optional<std::uint16_t> count = ReadCount(printer, Name::kFontTableCount);
    if (!count) {
        if (!WriteFontTable(printer, context, FontWrite::FromDescription))
            return true;
        count = ReadCount(printer, Name::kFontTableCount);
    }
    if (count.value_or(0) == 0)
        return true;
    context.fonts.substitution = ReadSubstitutionTable(printer, *count, 0);
    return !context.fonts.substitution.empty();
}

void DeleteNamePairs(PrinterHandle printer, std::size_t first, std::size_t last) {
    ForgetSpoolerReads();
    for (std::size_t row = first; row <= last; ++row) {
        DeletePrinterDataW(printer, ValueName(NumberedName(Name::kFaceNamePrefix, row).c_str()));
        DeletePrinterDataW(printer, ValueName(NumberedName(Name::kDeviceNamePrefix, row).c_str()));
    }
}

}  // namespace

bool LoadFontTables(PrinterHandle printer, PrinterContext& context) {
    const bool devices = LoadDeviceFontKind(printer, context, kDeviceFonts);
    const bool options = LoadDeviceFontKind(printer, context, kOptionFonts);
    const bool substitution = LoadSubstitutionTable(printer, context);
    return devices && options && substitution;
}

bool LoadDefaultFontTable(PrinterHandle printer, PrinterContext& context) {
    context.fonts.substitution.clear();
    const std::optional<std::uint16_t> count = ReadCount(printer, Name::kDefaultFontTableCount);
    if (!count)
        return false;
    if (*count == 0)
        return true;
    context.fonts.substitution = ReadSubstitutionTable(printer, *count, FontWrite::AsDefault);
    return !context.fonts.substitution.empty();
}

bool WriteDeviceFontTable(PrinterHandle printer, const PrinterContext& context, std::uint32_t flags) {
    return WriteDeviceFontRows(printer, context, flags, kDeviceFonts);
}

bool WriteOptionFontTable(PrinterHandle printer, const PrinterContext& context, std::uint32_t flags) {
    return WriteDeviceFontRows(printer, context, flags, kOptionFonts);
}

bool WriteFontTable(PrinterHandle printer, const PrinterContext& context, std::uint32_t flags) {
    if ((flags & FontWrite::FromDescription) != 0) {
        const std::vector<FontSubstitutionRow> built = BuildFontTable(context);
        if (built.empty())
            return true;
        if (SkipsUnchanged(context, flags) && built == context.savedFonts.substitution)
            return true;
        return WriteFontTableRows(printer, built, flags);
    }
    if (SkipsUnchanged(context, flags) && context.fonts.substitution == context.savedFonts.substitution)
        return true;
    return WriteFontTableRows(printer, context.fonts.substitution, flags);
}

bool EnsureDefaultFontTable(PrinterHandle printer, const PrinterContext& context) {
    if (ReadCount(printer, Name::kDefaultFontTableCount))
        return true;
    return WriteFontTable(printer, context, FontWrite::FromDescription | FontWrite::AsDefault);
}

bool WriteFontTableRows(PrinterHandle printer, std::span<const FontSubstitutionRow> rows,
                        std::uint32_t flags) {
    const bool asDefault = (flags & FontWrite::AsDefault) != 0;
    const wchar_t* facePrefix = asDefault ? Name::kDefaultFaceNamePrefix : Name::kFaceNamePrefix;
    const wchar_t* devicePrefix = asDefault ? Name::kDefaultDeviceNamePrefix : Name::kDeviceNamePrefix;
    const std::uint16_t count = RowCount(rows.size());
    bool written = true;
    for (std::size_t row = 1; row <= count; ++row) {
        const FontSubstitutionRow& names = rows[row - 1];
        written &=
            WriteBinary(printer, NumberedName(facePrefix, row).c_str(), names.faceName.data(), kNameBytes);
        written &= WriteBinary(printer, NumberedName(devicePrefix, row).c_str(), names.deviceFont.data(),
                               kNameBytes);
    }
    if (!written)
        return false;
    if (asDefault)
        return WriteCount(printer, Name::kDefaultFontTableCount, count);
    if (!WriteCount(printer, Name::kFontTableCount, count))
        return false;
    if (GetLibraryTraits().deletesStaleFontRows)
        DeleteFontTableRows(printer, count);
    return WriteCount(printer, Name::kLastFontTableCount, count);
}

DWORD ReadFontTableRows(PrinterHandle printer, std::span<FontSubstitutionRow> rows, std::uint32_t flags) {
    const bool asDefault = (flags & FontWrite::AsDefault) != 0;
    const wchar_t* facePrefix = asDefault ? Name::kDefaultFaceNamePrefix : Name::kFaceNamePrefix;
    const wchar_t* devicePrefix = asDefault ? Name::kDefaultDeviceNamePrefix : Name::kDeviceNamePrefix;
    DWORD result = ERROR_SUCCESS;
    for (std::size_t row = 1; row <= rows.size(); ++row) {
        FontSubstitutionRow& names = rows[row - 1];
        DWORD error = ERROR_SUCCESS;
        bool complete = true;
        if (!ReadName(printer, NumberedName(facePrefix, row), names.faceName, error)) {
            result = error;
            complete = false;
        }
        if (!ReadName(printer, NumberedName(devicePrefix, row), names.deviceFont, error)) {
            result = error;
            complete = false;
        }
        if (!complete)
            names = {};
    }
    return result;
}

bool DeleteFontTableRows(PrinterHandle printer, std::uint16_t keptRows) {
    const std::optional<std::uint16_t> lastCount = ReadCount(printer, Name::kLastFontTableCount);
    if (lastCount.value_or(0) > keptRows)
        DeleteNamePairs(printer, std::size_t{keptRows} + 1, *lastCount);
    return true;
}

}  // namespace kelm
