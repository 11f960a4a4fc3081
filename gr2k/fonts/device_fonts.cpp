#include "fonts/device_fonts.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "device/device_record.h"

namespace kelm::rendering {
namespace {

// The symbol-set table every device-font table starts from. Rows 0 and 1 are the horizontal and
// vertical Japanese fonts, which print with one copy of the Shift-JIS set; rows 2 and 3 take the
// Latin set in copies of their own; the last two rows match no shipped font.
constexpr std::array<SymbolSetRow, kSymbolSetRows> kSymbolSetTable{{
    {"ROMA;J83;KATA", SHIFTJIS_CHARSET, 2, 0},
    {"ROMA;J83V;KATA", SHIFTJIS_CHARSET, 2, 0},
    {"IBML;IBM850", ANSI_CHARSET, 3, 2},
    {"SYML;SYMR", SYMBOL_CHARSET, 3, 3},
    {"DNGL;DNGR", SYMBOL_CHARSET, 0, 4},
    {"", ANSI_CHARSET, 0, 5},
}};

// The font type of symbol sets that match none of the table's first four rows.
constexpr std::uint32_t kUnmatchedFontType = 2;
constexpr std::size_t kMatchedRows = 4;

// Offsets of the device-font resource's fields.
constexpr std::size_t kMetricsOffsetField = 4;
constexpr std::size_t kStringOffsetsField = 572;
constexpr std::size_t kHeaderSize = 592;

// The zero-ended 8-bit string at `offset`; empty when it does not end inside the bytes.
std::string_view StringAt(std::span<const std::uint8_t> bytes, std::size_t offset, bool& ended) {
    ended = false;
    if (offset >= bytes.size())
        return {};
    const auto* begin = reinterpret_cast<const char*>(bytes.data() + offset);
    const auto* end = static_cast<const char*>(std::memchr(begin, 0, bytes.size() - offset));
    ended = end != nullptr;
    return ended ? std::string_view(begin, static_cast<std::size_t>(end - begin)) : std::string_view{};
}

// Whether the zero-ended UTF-16 name at `offset` ends inside the block of `size` bytes.
bool NameEndsInside(const std::uint8_t* block, std::size_t size, std::ptrdiff_t offset) {
    if (offset < 0 || offset % sizeof(WCHAR) != 0)
        return false;
    for (auto at = static_cast<std::size_t>(offset); at + sizeof(WCHAR) <= size; at += sizeof(WCHAR)) {
        if (block[at] == 0 && block[at + 1] == 0)
            return true;
    }
    return false;
}

// Whether the list of zero-ended UTF-16 names at `offset`, closed by an empty name, ends inside
// the block of `size` bytes.
bool NameListEndsInside(const std::uint8_t* block, std::size_t size, std::ptrdiff_t offset) {
    if (offset < 0 || offset % sizeof(WCHAR) != 0)
        return false;
    bool nameStart = true;
    for (auto at = static_cast<std::size_t>(offset); at + sizeof(WCHAR) <= size; at += sizeof(WCHAR)) {
        const bool zero = block[at] == 0 && block[at + 1] == 0;
        if (zero && nameStart)
            return true;
        nameStart = zero;
    }
    return false;
}

// The resource's IFIMETRICS block lies inside it, aligned, with its names and simulations inside
// the block's own length; with FM_INFO_FAMILY_EQUIV the engine reads the family names as a list.
bool HoldsMetrics(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize)
        return false;
    const std::size_t offset = ValueAt<std::uint32_t>(bytes, kMetricsOffsetField);
    if (offset % alignof(IFIMETRICS) != 0 || offset > bytes.size() ||
        bytes.size() - offset < sizeof(IFIMETRICS))
        return false;
    IFIMETRICS metrics;
    std::memcpy(&metrics, bytes.data() + offset, sizeof metrics);
    if (metrics.cjThis < sizeof(IFIMETRICS) || metrics.cjThis > bytes.size() - offset)
        return false;
    const std::uint8_t* block = bytes.data() + offset;
    const PTRDIFF names[] = {metrics.dpwszFamilyName, metrics.dpwszStyleName, metrics.dpwszFaceName,
                             metrics.dpwszUniqueName};
    const bool simulationsInside =
        metrics.dpFontSim == 0 ||
        (metrics.dpFontSim > 0 && metrics.dpFontSim + sizeof(FONTSIM) <= metrics.cjThis);
    const bool familiesInside = (metrics.flInfo & FM_INFO_FAMILY_EQUIV) == 0 ||
                                NameListEndsInside(block, metrics.cjThis, metrics.dpwszFamilyName);
    return simulationsInside && familiesInside &&
           std::all_of(std::begin(names), std::end(names),
                       [&](PTRDIFF name) { return NameEndsInside(block, metrics.cjThis, name); });
}

std::uint32_t FontTypeOf(std::string_view symbolSets) {
    for (std::size_t row = 0; row < kMatchedRows; ++row) {
        if (kSymbolSetTable[row].symbolSets == symbolSets)
            return static_cast<std::uint32_t>(row);
    }
    return kUnmatchedFontType;
}

std::span<const std::uint8_t> FindResource(HMODULE module, int id, int type) {
    ULONG size = 0;
    const void* bytes = EngFindResource(module, id, type, &size);
    if (bytes == nullptr)
        return {};
    return {static_cast<const std::uint8_t*>(bytes), size};
}

std::unique_ptr<DeviceFontTable> LoadTable(HMODULE module) {
    auto table = std::make_unique<DeviceFontTable>();
    table->module = module;
    table->symbolSets = kSymbolSetTable;
    for (std::uint32_t id = 1; id <= kDeviceFontResources; ++id) {
        const std::span<const std::uint8_t> bytes =
            FindResource(module, static_cast<int>(id), kDeviceFontResourceType);
        bool ended = false;
        const std::string_view symbolSets =
            bytes.size() >= kHeaderSize
                ? StringAt(bytes, ValueAt<std::uint32_t>(bytes, kStringOffsetsField), ended)
                : std::string_view{};
        if (!ended || !HoldsMetrics(bytes))
            return nullptr;
        table->fonts.push_back({FontTypeOf(symbolSets), {bytes.begin(), bytes.end()}});
    }
    return table;
}

}  // namespace

const IFIMETRICS& DeviceFont::metrics() const {
    return *reinterpret_cast<const IFIMETRICS*>(resource.data() +
                                                ValueAt<std::uint32_t>(resource, kMetricsOffsetField));
}

std::unique_ptr<DeviceFontTable> LoadDeviceFontResources(DeviceRecord& /*device*/, HMODULE module) {
    // Running out of memory here only leaves the device without device fonts.
    try {
        return LoadTable(module);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::shared_ptr<GlyphSet> LoadGlyphSetResource(DeviceRecord& /*device*/, HMODULE module, int id) {
    const std::span<const std::uint8_t> bytes = FindResource(module, id, kGlyphSetResourceType);
    if (bytes.empty())
        return nullptr;
    try {
        return GlyphSet::FromResource(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const FD_GLYPHSET* GetGlyphSet(DeviceRecord& device, DeviceFontTable& table, ULONG face) {
    if (face < 1 || face > table.fonts.size())
        return nullptr;
    const std::uint32_t fontType = table.fonts[face - 1].fontType;
    const SymbolSetRow& row = table.symbolSets[fontType];
    if (row.glyphSetResource == 0)
        return nullptr;
    std::shared_ptr<GlyphSet>& shared = table.glyphSets[row.sharedSlot];
    if (shared == nullptr)
        shared = LoadGlyphSetResource(device, table.module, row.glyphSetResource);
    if (shared == nullptr)
        return nullptr;
    table.glyphSets[fontType] = shared;
    return shared->get();
}

void FreeDeviceFontTable(DeviceRecord& /*device*/, std::unique_ptr<DeviceFontTable> table) { table.reset(); }

const IFIMETRICS* DeviceFontMetrics(const DeviceRecord& device, ULONG face) {
    if (device.fonts == nullptr || face < 1 || face > device.deviceFontCount ||
        face > device.fonts->fonts.size())
        return nullptr;
    return &device.fonts->fonts[face - 1].metrics();
}

DeviceRecord* QueriedDevice(DHPDEV handle) {
    auto* device = reinterpret_cast<DeviceRecord*>(handle);
    if (!IsValidPdev(device)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return device;
}

const IFIMETRICS* QueriedFace(const DeviceRecord& device, ULONG face) {
    const IFIMETRICS* metrics = DeviceFontMetrics(device, face);
    if (metrics == nullptr)
        SetLastError(ERROR_INVALID_PARAMETER);
    return metrics;
}

std::uint32_t DeviceGlyphWidth(const IFIMETRICS& metrics, HGLYPH glyph) {
    constexpr HGLYPH kLastSingleByte = 0xFF;
    constexpr HGLYPH kHalfWidthCode = 0x8640;
    constexpr HGLYPH kHalfWidthLead = 0x85;
    const bool halfWidth =
        glyph <= kLastSingleByte || glyph == kHalfWidthCode || glyph >> 8 == kHalfWidthLead;
    return static_cast<std::uint32_t>(
        std::max<FWORD>(0, halfWidth ? metrics.fwdAveCharWidth : metrics.fwdMaxCharInc));
}

}  // namespace kelm::rendering
