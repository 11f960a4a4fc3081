/*
 * Asks the spooler about printers and their drivers and keeps the answers for as long as a read
 * scope lives on the thread. Info blocks pass through KeptOrRead, which looks in the scope's store
 * before it lets ReadIntoBlock call the spooler; the folder and attribute questions are built on
 * those blocks. Kept answers last until the outermost scope ends or ForgetSpoolerReads runs, so a
 * change made to a printer in between does not show in them.
 */
#include "platform/spooler.h"

#include <algorithm>
#include <vector>

#include "platform/printer_data_image.h"
#include "platform/system_paths.h"

namespace kelm {

namespace {

constexpr wchar_t kAdminChangeValue[] = L"AdminChange";

#if defined(_WIN64)
constexpr std::wstring_view kSpoolDriverFolder = L"\\spool\\drivers\\x64\\3\\";
#else
constexpr std::wstring_view kSpoolDriverFolder = L"\\spool\\drivers\\w32x86\\2\\";
#endif

// A block that holds most answers at once; a call costs the spooler as much as a size query, so
// the query is made only when the answer does not fit.
constexpr DWORD kFirstBlockBytes = 4096;

// Printer and driver levels use the same numbers for different records, so the level alone would
// not tell two kept blocks apart.
enum class BlockKind : std::uint8_t { Printer, Driver };

// Found again by handle value, so two handles to one printer are read separately. The block is
// shared: a caller that still holds it can go on using it after the store is dropped.
struct KeptBlock {
    PrinterHandle printer;
    BlockKind kind;
    DWORD level;
    std::shared_ptr<const std::byte[]> block;
};

struct KeptImage {
    PrinterHandle printer;
    std::shared_ptr<const PrinterDataImage> image;
};

// `read` fills a buffer of the given size, sets the needed size and returns whether it succeeded.
// The result is null on failure.
template <class Read>
std::unique_ptr<std::byte[]> ReadIntoBlock(Read read) {
    auto block = std::make_unique<std::byte[]>(kFirstBlockBytes);
    DWORD needed = 0;
    if (read(reinterpret_cast<LPBYTE>(block.get()), kFirstBlockBytes, &needed))
        return block;
    // The error code must be fetched before any other call can replace it. A needed size no larger
    // than the first block would make a second try pointless.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= kFirstBlockBytes)
        return nullptr;
    block = std::make_unique<std::byte[]>(needed);
    const DWORD size = needed;
    // There is no third try: an answer that has grown since the first call gives null.
    if (!read(reinterpret_cast<LPBYTE>(block.get()), size, &needed))
        return nullptr;
    return block;
}

}  // namespace

// Belongs to one thread's outermost scope, so it is used without a lock.
struct KeptSpoolerReads {
    std::vector<KeptBlock> blocks;
    std::vector<KeptImage> images;
};

namespace {

KeptSpoolerReads* KeptReads(bool make) { return ReadScope<KeptSpoolerReads>::Current(make); }

std::shared_ptr<const std::byte[]> FindKept(const KeptSpoolerReads* kept, PrinterHandle printer,
                                            BlockKind kind, DWORD level) {
    if (kept == nullptr)
        return nullptr;
    const auto found = std::ranges::find_if(kept->blocks, [&](const KeptBlock& block) {
        return block.printer == printer && block.kind == kind && block.level == level;
    });
    return found != kept->blocks.end() ? found->block : nullptr;
}

// The kept block of the question, else the spooler's answer, kept while a scope lives. A failed
// read is not kept: the next one asks again.
template <class Read>
std::shared_ptr<const std::byte[]> KeptOrRead(PrinterHandle printer, BlockKind kind, DWORD level, Read read) {
    // Null outside a scope; the question then goes to the spooler each time and nothing is kept.
    KeptSpoolerReads* kept = KeptReads(true);
    if (std::shared_ptr<const std::byte[]> found = FindKept(kept, printer, kind, level))
        return found;
    // `kept` is used again after this call, so `read` must not call ForgetSpoolerReads, which
    // would destroy the store.
    std::shared_ptr<const std::byte[]> block = ReadIntoBlock(read);
    if (block && kept != nullptr)
        kept->blocks.push_back({printer, kind, level, block});
    return block;
}

}  // namespace

// Defaulted here, where KeptSpoolerReads is complete, because the scope's destruction deletes the
// store.
SpoolerReadScope::SpoolerReadScope() = default;
SpoolerReadScope::~SpoolerReadScope() = default;

void ForgetSpoolerReads() { ReadScope<KeptSpoolerReads>::Forget(); }

std::shared_ptr<const PrinterDataImage> KeptPrinterDataImage(PrinterHandle printer) {
    const KeptSpoolerReads* kept = KeptReads(false);
    if (kept == nullptr)
        return nullptr;
    const auto found = std::ranges::find(kept->images, printer, &KeptImage::printer);
    return found != kept->images.end() ? found->image : nullptr;
}

// Does not look for an earlier image of the printer, and KeptPrinterDataImage would go on finding
// that one; PrinterDataImage::Read calls this only after finding none. Outside a scope the image
// is not kept.
void KeepPrinterDataImage(PrinterHandle printer, std::shared_ptr<const PrinterDataImage> image) {
    if (KeptSpoolerReads* kept = KeptReads(true); kept != nullptr && image)
        kept->images.push_back({printer, std::move(image)});
}

// The texts of the record are pointers into the same block, so a caller must hold the block for as
// long as it uses them.
std::shared_ptr<const std::byte[]> ReadPrinterInfoBlock(PrinterHandle printer, DWORD level) {
    return KeptOrRead(printer, BlockKind::Printer, level, [&](LPBYTE buffer, DWORD size, DWORD* needed) {
        return GetPrinterW(printer, level, buffer, size, needed) != FALSE;
    });
}

std::shared_ptr<const std::byte[]> ReadPrinterDriverInfoBlock(PrinterHandle printer, DWORD level) {
    return KeptOrRead(printer, BlockKind::Driver, level, [&](LPBYTE buffer, DWORD size, DWORD* needed) {
        return GetPrinterDriverW(printer, nullptr, level, buffer, size, needed) != FALSE;
    });
}

std::wstring GetPrinterDriverFolder(PrinterHandle printer) {
    // Level 2 holds the path; the spooler gathers the further texts of level 3 at a cost.
    auto info = GetPrinterDriverInfo<DRIVER_INFO_2W>(printer);
    if (!info || info->pDriverPath == nullptr)
        return {};
    std::wstring_view path = info->pDriverPath;
    std::size_t separator = path.rfind(L'\\');
    // The folder keeps its last backslash, so a file name can be appended directly: C:\d\x.dll has
    // it at 4 and gives the 5 characters C:\d\. A folder that would leave no room for a terminator
    // gives an empty text.
    if (separator == std::wstring_view::npos || separator + 1 >= kPathChars)
        return {};
    return std::wstring(path.substr(0, separator + 1));
}

std::wstring GetDriverDirectoryOrSpool(PrinterHandle printer) {
    std::wstring folder = GetPrinterDriverFolder(printer);
    if (!folder.empty())
        return folder;
    // Reached when the driver's own path cannot be read or used. This folder also ends in a
    // backslash, so callers treat both results alike.
    folder = GetSystemFolder();
    if (folder.empty() || folder.size() + kSpoolDriverFolder.size() >= kPathChars)
        return {};
    return folder += kSpoolDriverFolder;
}

namespace {

// What PRINTER_INFO_2 and PRINTER_INFO_4 both hold.
struct PrinterPlace {
    DWORD attributes = 0;
    bool remote = false;
};

template <class Info>
std::optional<PrinterPlace> PlaceOf(const SpoolerInfo<Info>& info) {
    if (!info)
        return std::nullopt;
    // The spooler names a server only for a printer that another machine controls.
    return PrinterPlace{info->Attributes, info->pServerName != nullptr};
}

// A level 2 block that is already kept answers without a spooler call; otherwise the smaller level
// 4 record is enough. Looking with KeptReads(false) avoids making a store just to find it empty.
std::optional<PrinterPlace> ReadPrinterPlace(PrinterHandle printer) {
    constexpr DWORD kFullLevel = detail::InfoLevel(static_cast<const PRINTER_INFO_2W*>(nullptr));
    if (std::shared_ptr<const std::byte[]> full =
            FindKept(KeptReads(false), printer, BlockKind::Printer, kFullLevel))
        return PlaceOf(SpoolerInfo<PRINTER_INFO_2W>(std::move(full)));
    return PlaceOf(GetPrinterInfo<PRINTER_INFO_4W>(printer));
}

}  // namespace

// One matching bit is enough: mask 3 against attributes 1 gives true. A printer that cannot be
// read counts as having no attribute.
bool HasPrinterAttribute(PrinterHandle printer, DWORD mask) {
    const std::optional<PrinterPlace> place = ReadPrinterPlace(printer);
    return place && (place->attributes & mask) != 0;
}

// False also when the printer cannot be read, so false alone does not prove that it is local.
bool IsClientPrinterHandle(PrinterHandle printer) {
    const std::optional<PrinterPlace> place = ReadPrinterPlace(printer);
    return place && place->remote;
}

bool IsBidiEnabled(const PrinterContext& context) {
    return HasPrinterAttribute(context.printer, PRINTER_ATTRIBUTE_ENABLE_BIDI);
}

bool IsClientPrinter(const PrinterContext& context) { return IsClientPrinterHandle(context.printer); }

// Returns whether the stored number is nonzero, not whether the read worked. A stored 0 returns
// false but sets *value to 0; a failed read, which includes a value longer than 4 bytes, returns
// false and leaves *value alone. A caller that must tell them apart can preset *value.
bool ReadAdminChange(PrinterHandle printer, std::uint32_t* value) {
    DWORD data = 0;
    DWORD needed = 0;
    if (ReadPrinterDataBytes(printer, kAdminChangeValue, std::as_writable_bytes(std::span(&data, 1)),
                             needed) != ERROR_SUCCESS)
        return false;
    if (value != nullptr)
        *value = data;
    return data != 0;
}

}  // namespace kelm
