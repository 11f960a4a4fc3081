#include "entry_sweep.h"

#include <doctest/doctest.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "kelm/settings_buffer.h"
#include "settings/devmode/devmode_forms.h"
#include "settings/devmode/settings_versions.h"
#include "settings/takein/devmode_takein.h"

namespace kelm::test {
namespace {

constexpr DWORD kMergeMode = DM_IN_BUFFER | DM_OUT_BUFFER;
constexpr WORD kQueryLevel = 1;
constexpr DWORD kNoList = 0xffffffff;
constexpr DWORD kLongestList = 4096;
constexpr std::size_t kPaperNameChars = 64;
constexpr std::size_t kBinNameChars = 24;

// A capability whose answer takes the caller's DEVMODE in, and the bytes of one entry of its list
// (0 for an answer without a list).
struct Capability {
    WORD index;
    std::size_t entryBytes;
};

constexpr Capability kCapabilities[] = {
    {DC_FIELDS, 0},
    {DC_PAPERS, sizeof(WORD)},
    {DC_PAPERSIZE, sizeof(POINT)},
    {DC_PAPERNAMES, kPaperNameChars * sizeof(wchar_t)},
    {DC_BINS, sizeof(WORD)},
    {DC_BINNAMES, kBinNameChars * sizeof(wchar_t)},
    {DC_ENUMRESOLUTIONS, 2 * sizeof(LONG)},
    {DC_COLLATE, 0},
    {DC_STAPLE, 0},
};

DEVMODEW* AsDevmode(std::span<std::uint8_t> bytes) { return reinterpret_cast<DEVMODEW*>(bytes.data()); }

}  // namespace

EntrySweep::EntrySweep(std::wstring_view hint)
    : printer_(hint),
      name_(printer_.name()),
      properties_(UiExport<DrvDocumentPropertiesFunction>("DrvDocumentProperties")),
      sheets_(UiExport<DrvDocumentPropertySheetsFunction>("DrvDocumentPropertySheets")),
      capabilities_(UiExport<DrvDeviceCapabilitiesFunction>("DrvDeviceCapabilities")),
      queryPrint_(UiExport<DevQueryPrintExFunction>("DevQueryPrintEx")),
      inputRoom_(kLargestClaim),
      againRoom_(kDevmodeSize) {
    if (printer_.ready() && properties_ != nullptr && sheets_ != nullptr)
        own_ = HandBack(printer_.handle(), nullptr);
}

bool EntrySweep::ready() const {
    return printer_.ready() && properties_ != nullptr && sheets_ != nullptr && capabilities_ != nullptr &&
           queryPrint_ != nullptr && own_.size() == kDevmodeSize && IsCurrentPrivateDevmode(own_);
}

void EntrySweep::Run(Spoilt spoilt, std::size_t offset, bool withHandle, std::mt19937& random) {
    const std::vector<std::uint8_t> corrupt = Spoil(own_, spoilt, offset, random);
    const std::span<std::uint8_t> placed = inputRoom_.Place(corrupt);
    DEVMODEW* input = AsDevmode(placed);
    const HANDLE printer = withHandle ? printer_.handle() : nullptr;

    CheckAccepted(printer, HandBack(printer, input));
    CheckCapability(printer, input);
    CHECK(PassesJobCheck(input));
    CHECK(std::equal(placed.begin(), placed.end(), corrupt.begin(), corrupt.end()));
}

// The output of the document properties, through DrvDocumentProperties and the document sheets
// without a sheet, which must agree; cut to what its size fields claim.
std::vector<std::uint8_t> EntrySweep::HandBack(HANDLE printer, DEVMODEW* input) {
    GuardedDevmode output(kDevmodeSize);
    CHECK(properties_(nullptr, printer, name_.data(), output.get(), input, kMergeMode) == IDOK);
    CHECK(output.guardIntact());

    GuardedDevmode sheetOutput(kDevmodeSize);
    ui::DocumentPropertyHeader header{.cbSize = sizeof(ui::DocumentPropertyHeader),
                                      .reserved = 0,
                                      .hPrinter = printer,
                                      .pszPrinterName = name_.data(),
                                      .pdmIn = input,
                                      .pdmOut = sheetOutput.get(),
                                      .cbOut = 0,
                                      .fMode = kMergeMode};
    CHECK(sheets_(nullptr, reinterpret_cast<LPARAM>(&header)) > 0);
    CHECK(sheetOutput.guardIntact());
    CHECK(std::memcmp(output.bytes(), sheetOutput.bytes(), kDevmodeSize) == 0);

    const std::span<const std::uint8_t> bytes(output.bytes(), kDevmodeSize);
    const std::size_t claim = ClaimOf(bytes);
    CHECK(claim <= kDevmodeSize);
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(claim, kDevmodeSize))};
}

// A DEVMODE handed back is readable, passes the job check and comes back unchanged when it is taken
// in again. In the driver's form it is this model's, with a settings version that a take-in keeps as
// it is (the model's or a newer one); its private size field is the caller's, which no take-in checks.
void EntrySweep::CheckAccepted(HANDLE printer, const std::vector<std::uint8_t>& result) {
    REQUIRE(IsReadableDevmode(result));
    const bool ownForm = At<std::uint16_t>(result, DevmodeHeader::Size) == kPublicDevmodeSize &&
                         At<std::uint16_t>(result, DevmodeHeader::DriverExtra) == kPrivateDevmodeSize;
    if (ownForm) {
        CHECK(IsSameModelDevmode(result));
        CHECK(ClassifyDevmodeVersion(result) == VersionClass::Current);
    }
    DEVMODEW* again = AsDevmode(againRoom_.Place(result));
    CHECK(PassesJobCheck(again));
    const std::vector<std::uint8_t> second = HandBack(printer, again);
    const std::ptrdiff_t firstDifference = std::ranges::mismatch(result, second).in1 - result.begin();
    CAPTURE(firstDifference);
    CHECK(second == result);
}

// The spooler's check of a job's DEVMODE, which always has the printer's handle.
bool EntrySweep::PassesJobCheck(DEVMODEW* devmode) {
    ui::DevQueryPrintInfo query{.cbSize = sizeof(ui::DevQueryPrintInfo),
                                .level = kQueryLevel,
                                .hPrinter = printer_.handle(),
                                .pDevMode = devmode,
                                .pszErrorStr = nullptr,
                                .cchErrorStr = 0,
                                .cchNeeded = 0};
    return queryPrint_(&query) == TRUE;
}

// One capability a round, in turn: its size query, and then a list of exactly that size, behind
// which nothing may be written.
void EntrySweep::CheckCapability(HANDLE printer, DEVMODEW* input) {
    const Capability& capability = kCapabilities[capabilityTurn_++ % std::size(kCapabilities)];
    CAPTURE(capability.index);
    const DWORD count = capabilities_(printer, name_.data(), capability.index, nullptr, input);
    if (capability.entryBytes == 0 || count == kNoList || count == 0)
        return;
    REQUIRE(count < kLongestList);
    GuardedDevmode list(count * capability.entryBytes);
    CHECK(capabilities_(printer, name_.data(), capability.index, list.bytes(), input) == count);
    CHECK(list.guardIntact());
}

}  // namespace kelm::test
