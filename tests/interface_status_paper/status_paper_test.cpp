// The paper, layout and finishing statuses of the interface library, through its exports on a
// printer of the shipped model, with the settings read back from the context's DEVMODE.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devmode_items.h"
#include "interface_library.h"
#include "kelm/model_ids.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

// Drives the interface library through its exported functions and judges the result twice: by the
// record a get returns and by the items and public fields in the DEVMODE. StatusPrinter installs
// the optional units, opens a driver context and wraps the set, get and DEVMODE calls. A test
// first requires a handle, then sets records made by Record. Settings stay in the context from one
// set to the next, so tests that need a known start make a printer of their own.
constexpr LONG kSetDone = 0;
// Sets and gets share this answer for a failure. The reason is then read with LastError.
constexpr LONG kFailed = -1;
constexpr DWORD kOn = 1;
constexpr DWORD kUserPaper = 256;
constexpr DWORD kUserOutputPaper = 448;
constexpr DWORD kA4 = 9;
constexpr DWORD kRightBinding = 2;
constexpr DWORD kBookletRightBinding = 18;
constexpr DWORD kNineInOne = 65;
constexpr DWORD kBlankSheet = 1;
constexpr DWORD kTray2 = 3;
constexpr DWORD kOneStapleTopLeft = 50;
constexpr DWORD kTwoHolesLeft = 3;
constexpr DWORD kUpFold = 3;
// The value expected in kdmNUPPOSTKind once the nine-in-one layout is set.
constexpr std::uint32_t kNineInOneKind = 3;
// 5.0 and 6.0 mm in 1/1200 inch, rounded down to a multiple of 1/600 inch.
constexpr std::uint32_t kFiveMillimetres = 236;
// The records carry tenths of a millimetre, so 60 is 6.0 mm. 6.0 / 25.4 * 1200 is 283.46, and the
// next lower multiple of 2 is 282. For 5.0 mm the result is 236.22, which gives 236.
constexpr std::uint32_t kSixMillimetres = 282;

// The printer-data values that install the duplex unit, the finisher with stapling and punching,
// and the folding unit.
constexpr const wchar_t* kInstalledUnits[] = {L"Duplex", L"FinMFNA23", L"FoldingUnit"};

// A printer of the shipped model with its duplex and finishing units installed, and a driver
// context on it at `level`.
class StatusPrinter {
public:
    // Leaves driver_ empty if the printer is not ready. Nothing is thrown, and handle() then
    // returns null, which the tests catch with their first REQUIRE.
    explicit StatusPrinter(DWORD level = KELM_LEVEL_NEWEST)
        : printer_(L"status paper", kSetUpPrinter), name_(ToUtf8(printer_.name())) {
        if (!printer_.ready())
            return;
        for (const wchar_t* unit : kInstalledUnits) {
            // Each unit is switched on by a four-byte binary value of 1. The cast on the name is
            // there because the Windows function takes a non-const pointer.
            DWORD installed = kOn;
            SetPrinterDataW(printer_.handle(), const_cast<wchar_t*>(unit), REG_BINARY,
                            reinterpret_cast<BYTE*>(&installed), sizeof(installed));
        }
        // Opened only after the units are written, so that the context starts on a printer that
        // already has them.
        driver_.emplace(name_.c_str(), level);
    }

    // Two things can be missing: the context object, if the printer was not ready, or the context
    // inside it, if it could not be opened. Both give null.
    HKELMDRV handle() const { return driver_ && *driver_ ? driver_->get() : nullptr; }

    // Takes the record by value, so the library works on a copy and the caller's record stays as
    // it was for later comparisons.
    LONG Set(DWORD id, KELM_STATUS_VALUE record) {
        return Interface().setStatus(handle(), id, &record, nullptr, KELM_SET_APPLY);
    }
    // Asks for version 0 unless told otherwise. The call's own answer, the record's size or
    // kFailed, reaches the caller only through answer, so a test that cares about failure must
    // pass it.
    KELM_STATUS_VALUE Get(DWORD id, LONG version = 0, LONG* answer = nullptr) {
        KELM_STATUS_VALUE record{};
        const LONG size = Interface().getStatus(handle(), id, &record, version);
        if (answer != nullptr)
            *answer = size;
        return record;
    }
    LONG LastError() { return Interface().getLastError(handle()); }

    // Resolutions are set only while the interface's own quality set is selected.
    LONG SelectOwnQualitySet() {
        // Reads the record first and changes two fields, so that the remaining fields go back as
        // they were.
        KELM_STATUS_VALUE macros = Get(KELM_STATUS_QUALITY_MACROS);
        macros.value3 = KELM_CURRENT_QUALITY_SET;
        macros.enabled = kOn;
        return Set(KELM_STATUS_QUALITY_MACROS, macros);
    }

    // The first call, without a buffer, answers the size needed, and the second fills a buffer of
    // that size. If no size comes back the result is empty.
    std::vector<std::uint8_t> Devmode() {
        const LONG size = Interface().getDevmode(handle(), KELM_DEVMODE_CURRENT, nullptr);
        if (size <= 0)
            return {};
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        Interface().getDevmode(handle(), KELM_DEVMODE_CURRENT, reinterpret_cast<DEVMODEW*>(bytes.data()));
        return bytes;
    }
    // Fetches the DEVMODE anew on each call, so the answer reflects the last set. A value needed
    // for comparison must be read before that set.
    std::optional<std::uint32_t> Item(ItemId item) { return DevmodeItem(Devmode(), item); }

private:
    TestPrinter printer_;
    std::string name_;
    std::optional<ScopedDriverContext> driver_;
};

// Note the order: enabled and version come after the three values, so Record(kNineInOne, 1, 0,
// kOn, 2) has value2 at 1, is switched on and is of version 2. value4 stays 0.
KELM_STATUS_VALUE Record(DWORD value, DWORD value2 = 0, DWORD value3 = 0, DWORD enabled = 0,
                         DWORD version = 1) {
    KELM_STATUS_VALUE record{};
    record.version = version;
    record.value = value;
    record.value2 = value2;
    record.value3 = value3;
    record.enabled = enabled;
    return record;
}

// Compares the settings only. The version is left out because it describes the record's layout and
// not a setting.
bool SameFields(const KELM_STATUS_VALUE& a, const KELM_STATUS_VALUE& b) {
    return a.value == b.value && a.value2 == b.value2 && a.value3 == b.value3 && a.value4 == b.value4 &&
           a.enabled == b.enabled;
}

TEST_CASE("Each paper, layout and finishing status takes back the record it gives") {
    StatusPrinter printer;
    REQUIRE(printer.handle() != nullptr);
    // The resolution is in the list below and can be set only with this quality set selected.
    REQUIRE_MESSAGE(printer.SelectOwnQualitySet() == kSetDone, "last error ", printer.LastError());
    for (const DWORD id : {KELM_STATUS_PAPER_SIZE, KELM_STATUS_OUTPUT_PAPER_SIZE, KELM_STATUS_SCALE,
                           KELM_STATUS_COVER, KELM_STATUS_INSERTED_SHEET, KELM_STATUS_NUP, KELM_STATUS_DUPLEX,
                           KELM_STATUS_IMAGE_SHIFT, KELM_STATUS_SORT, KELM_STATUS_STAPLE, KELM_STATUS_PUNCH,
                           KELM_STATUS_FOLD, KELM_STATUS_RESOLUTION}) {
        CAPTURE(id);
        LONG size = 0;
        const KELM_STATUS_VALUE before = printer.Get(id, 0, &size);
        CHECK(size == static_cast<LONG>(sizeof(KELM_STATUS_VALUE)));
        // Gives back the very record that was read, so the settings should not move and the next
        // get must match it.
        CHECK_MESSAGE(printer.Set(id, before) == kSetDone, "last error ", printer.LastError());
        CHECK(SameFields(printer.Get(id), before));
    }
}

TEST_CASE("Set features read back as they were set") {
    struct Case {
        DWORD id;
        KELM_STATUS_VALUE record;
    };
    // The features pile up in this order on the one printer, so each entry must be allowed
    // together with those before it. A new entry in the middle may affect the later ones.
    const Case cases[] = {
        {KELM_STATUS_PAPER_SIZE, Record(kA4, 2100, 2970)},
        {KELM_STATUS_SCALE, Record(1, 150, 150, kOn)},
        {KELM_STATUS_NUP, Record(kNineInOne, 1, 0, kOn, 2)},
        {KELM_STATUS_DUPLEX, Record(kRightBinding, 50, 60, kOn)},
        {KELM_STATUS_IMAGE_SHIFT, Record(2, 100, 30, kOn)},
        {KELM_STATUS_SORT, Record(4, 0, 0, kOn)},
        {KELM_STATUS_COVER, Record(kBlankSheet, kTray2, 0, kOn)},
        {KELM_STATUS_INSERTED_SHEET, Record(kBlankSheet, kTray2, 0, kOn)},
        {KELM_STATUS_STAPLE, Record(kOneStapleTopLeft, 0, 0, kOn)},
        {KELM_STATUS_PUNCH, Record(kTwoHolesLeft, 0, 0, kOn)},
        {KELM_STATUS_FOLD, Record(kUpFold, 0, 0, kOn)},
    };
    // One printer for all: each feature is read back before the next one is set.
    StatusPrinter printer;
    REQUIRE(printer.handle() != nullptr);
    for (const Case& entry : cases) {
        CAPTURE(entry.id);
        CHECK_MESSAGE(printer.Set(entry.id, entry.record) == kSetDone, "last error ", printer.LastError());
        // Read in the version it was set in, because the N-up entry keeps its frame line, 1, in a
        // field that belongs to version 2.
        const KELM_STATUS_VALUE got = printer.Get(entry.id, entry.record.version);
        CHECK(got.value == entry.record.value);
        CHECK(got.value2 == entry.record.value2);
        CHECK(got.value3 == entry.record.value3);
        // For these two statuses the switch is not held to what was set. The image shift, for one,
        // ignores the switch it is given, as a later test shows.
        if (entry.id != KELM_STATUS_IMAGE_SHIFT && entry.id != KELM_STATUS_PAPER_SIZE)
            CHECK(got.enabled == entry.record.enabled);
        // A second round with the record as the library filled it in. This also covers the fields
        // not compared above, such as value4.
        CHECK(printer.Set(entry.id, got) == kSetDone);
        CHECK(SameFields(printer.Get(entry.id, entry.record.version), got));
    }
}

TEST_CASE("The user-defined paper size must be a size within the model's extents") {
    StatusPrinter printer;
    REQUIRE(printer.handle() != nullptr);
    KELM_PAPER_EXTENT maximum{};
    KELM_PAPER_EXTENT minimum{};
    Interface().getCaps(printer.handle(), KELM_CAP_MAX_EXTENT, &maximum);
    Interface().getCaps(printer.handle(), KELM_CAP_MIN_EXTENT, &minimum);
    // Together with the next line this makes sure that the width halfway between the two is
    // allowed, and that maximum.width + 1 is the only fault in its record.
    REQUIRE(minimum.width > 0);
    REQUIRE(maximum.width > minimum.width);

    const auto width = static_cast<DWORD>((minimum.width + maximum.width) / 2);
    const auto length = static_cast<DWORD>((minimum.length + maximum.length) / 2);
    // The whole DEVMODE is kept, so that a refused record can be shown to have changed not a
    // single byte.
    const std::vector<std::uint8_t> before = printer.Devmode();
    // Each record breaks one dimension and keeps the other valid: no width, no length, a width one
    // above the maximum and a length one below the minimum.
    for (const KELM_STATUS_VALUE refused :
         {Record(kUserPaper, 0, length), Record(kUserPaper, width, 0),
          Record(kUserPaper, static_cast<DWORD>(maximum.width + 1), length),
          Record(kUserPaper, width, static_cast<DWORD>(minimum.length - 1))}) {
        CAPTURE(refused.value2);
        CAPTURE(refused.value3);
        CHECK(printer.Set(KELM_STATUS_PAPER_SIZE, refused) == kFailed);
        CHECK(printer.LastError() == KELM_ERROR_REFUSED);
        CHECK(printer.Devmode() == before);
    }

    REQUIRE(printer.Set(KELM_STATUS_PAPER_SIZE, Record(kUserPaper, width, length)) == kSetDone);
    const std::vector<std::uint8_t> bytes = printer.Devmode();
    REQUIRE(bytes.size() >= sizeof(DEVMODEW));
    const auto* devmode = reinterpret_cast<const DEVMODEW*>(bytes.data());
    // The number of the user-defined size is stored here even though, as the flags below show, the
    // width and length are what count.
    CHECK(devmode->dmPaperSize == static_cast<short>(kUserPaper));
    CHECK(devmode->dmPaperWidth == static_cast<short>(width));
    CHECK(devmode->dmPaperLength == static_cast<short>(length));
    // dmFields tells a reader which members are valid. A user-defined size is announced by its
    // width and length, with the paper-size flag off.
    CHECK((devmode->dmFields & (DM_PAPERWIDTH | DM_PAPERLENGTH)) == (DM_PAPERWIDTH | DM_PAPERLENGTH));
    CHECK((devmode->dmFields & DM_PAPERSIZE) == 0);

    // A standard size needs no dimensions in its record. The flags must now turn round completely,
    // since a leftover width or length flag would contradict the A4 number.
    REQUIRE(printer.Set(KELM_STATUS_PAPER_SIZE, Record(kA4)) == kSetDone);
    const std::vector<std::uint8_t> a4 = printer.Devmode();
    const auto* standard = reinterpret_cast<const DEVMODEW*>(a4.data());
    CHECK(standard->dmPaperSize == static_cast<short>(kA4));
    CHECK((standard->dmFields & DM_PAPERSIZE) == DM_PAPERSIZE);
    CHECK((standard->dmFields & (DM_PAPERWIDTH | DM_PAPERLENGTH)) == 0);
}

TEST_CASE("The user-defined output size needs a record of version 2") {
    StatusPrinter printer;
    REQUIRE(printer.handle() != nullptr);
    // A4 in hundredths of an inch, the unit lengths are shown in.
    const KELM_STATUS_VALUE sized = Record(kUserOutputPaper, 827, 1169, 0, 2);
    // The same sizes in an older version, so that the version is the only possible cause of the
    // refusal.
    KELM_STATUS_VALUE first = sized;
    first.version = 1;
    CHECK(printer.Set(KELM_STATUS_OUTPUT_PAPER_SIZE, first) == kFailed);

    REQUIRE_MESSAGE(printer.Set(KELM_STATUS_OUTPUT_PAPER_SIZE, sized) == kSetDone, "last error ",
                    printer.LastError());
    CHECK(printer.Item(Item::kdmOutPaperSize) == kUserOutputPaper);
    const KELM_STATUS_VALUE got = printer.Get(KELM_STATUS_OUTPUT_PAPER_SIZE, 2);
    CHECK(got.value == kUserOutputPaper);
    // 210 mm is 826.8 hundredths of an inch and 297 mm is 1169.3, hence 827 and 1169. They must
    // come back without a rounding loss.
    CHECK(got.value2 == sized.value2);
    CHECK(got.value3 == sized.value3);

    // The user-defined size is still set at this point, so a get in version 1 fails with a version
    // error instead of returning a record without the dimensions.
    LONG answer = 0;
    printer.Get(KELM_STATUS_OUTPUT_PAPER_SIZE, 1, &answer);
    CHECK(answer == kFailed);
    CHECK(printer.LastError() == KELM_ERROR_VERSION);
}

// Version 2 of the N-up, sort and output-size records needs the newest level; version 0 is served
// at every level and carries none of version 2's fields.
TEST_CASE("Below the newest level a set record of version 0 is taken without its later fields") {
    constexpr DWORD kLevelBeforeNewest = 9;
    // No frame line has this number. A version 2 record that holds it is refused at the newest
    // level, so its acceptance below shows that version 0 leaves the field unread.
    constexpr DWORD kNoSuchFrameLine = 77;
    constexpr DWORD kShiftSort = 4;
    StatusPrinter printer(kLevelBeforeNewest);
    REQUIRE(printer.handle() != nullptr);
    // Read before any set, to compare with after the version 0 record with 77 in it has been
    // taken.
    const std::optional<std::uint32_t> line = printer.Item(Item::kdmNUPLine);
    // The frame line here is a valid 0, so this refusal is due to version 2 at level 9.
    CHECK(printer.Set(KELM_STATUS_NUP, Record(kNineInOne, 0, 0, kOn, 2)) == kFailed);
    CHECK(printer.LastError() == KELM_ERROR_REFUSED);
    REQUIRE_MESSAGE(printer.Set(KELM_STATUS_NUP, Record(kNineInOne, kNoSuchFrameLine, 0, kOn, 0)) == kSetDone,
                    "last error ", printer.LastError());
    CHECK(printer.Item(Item::kdmNUPType) == kNineInOne);
    CHECK(printer.Item(Item::kdmNUPLine) == line);

    // The same pair for sorting: equal settings, refused in version 2 and taken in version 0.
    CHECK(printer.Set(KELM_STATUS_SORT, Record(kShiftSort, 0, 0, kOn, 2)) == kFailed);
    CHECK(printer.Set(KELM_STATUS_SORT, Record(kShiftSort, 0, 0, kOn, 0)) == kSetDone);
    CHECK(printer.Item(Item::kdmSortType) == kShiftSort);

    // Read in version 1 and given back as version 0, which is taken because the record names no
    // user-defined size. The next set does name one and fails.
    KELM_STATUS_VALUE output = printer.Get(KELM_STATUS_OUTPUT_PAPER_SIZE, 1);
    output.version = 0;
    CHECK(printer.Set(KELM_STATUS_OUTPUT_PAPER_SIZE, output) == kSetDone);
    CHECK(printer.Set(KELM_STATUS_OUTPUT_PAPER_SIZE, Record(kUserOutputPaper, 827, 1169, 0, 0)) == kFailed);
}

TEST_CASE("N-up sets its kind from the layout, and a refusal leaves the kind") {
    StatusPrinter printer;
    REQUIRE(printer.handle() != nullptr);
    const std::optional<std::uint32_t> kind = printer.Item(Item::kdmNUPPOSTKind);
    // Without this, two missing items would compare equal below and the test would prove nothing.
    REQUIRE(kind.has_value());
    constexpr DWORD kNoSuchFrameLine = 77;
    // The layout is valid and only the frame line is wrong. The kind must not change, so it may
    // not be written before the whole record has been accepted.
    CHECK(printer.Set(KELM_STATUS_NUP, Record(kNineInOne, kNoSuchFrameLine, 0, kOn, 2)) == kFailed);
    CHECK(printer.Item(Item::kdmNUPPOSTKind) == kind);

    // The same layout with a valid frame line. One set now changes three items: the kind, the
    // layout and the N-up switch.
    REQUIRE(printer.Set(KELM_STATUS_NUP, Record(kNineInOne, 0, 0, kOn, 2)) == kSetDone);
    CHECK(printer.Item(Item::kdmNUPPOSTKind) == kNineInOneKind);
    CHECK(printer.Item(Item::kdmNUPType) == kNineInOne);
    CHECK(printer.Item(Item::kdmFuncSelectNup) == kOn);
}

TEST_CASE("Plain duplex bindings store their margins and switch the margins on; booklets store none") {
    SUBCASE("plain binding") {
        StatusPrinter printer;
        REQUIRE(printer.handle() != nullptr);
        // 50 and 60 are 5.0 and 6.0 mm, which must arrive in the odd and even margins as 236 and
        // 282.
        REQUIRE_MESSAGE(printer.Set(KELM_STATUS_DUPLEX, Record(kRightBinding, 50, 60, kOn)) == kSetDone,
                        "last error ", printer.LastError());
        CHECK(printer.Item(Item::kdmFuncSelectMargin) == kOn);
        CHECK(printer.Item(Item::kdmMarginOdd) == kFiveMillimetres);
        CHECK(printer.Item(Item::kdmMarginEven) == kSixMillimetres);
        CHECK(printer.Item(Item::kdmFuncSelectDuplex) == kOn);
    }
    SUBCASE("booklet") {
        StatusPrinter printer;
        REQUIRE(printer.handle() != nullptr);
        // The starting values are read instead of assumed, since the booklet only has to leave
        // them as they are.
        const std::optional<std::uint32_t> margin = printer.Item(Item::kdmFuncSelectMargin);
        const std::optional<std::uint32_t> odd = printer.Item(Item::kdmMarginOdd);
        // The record carries the same margins as the plain binding, so only the binding decides
        // whether they are stored.
        REQUIRE(printer.Set(KELM_STATUS_DUPLEX, Record(kBookletRightBinding, 50, 60, kOn)) == kSetDone);
        CHECK(printer.Item(Item::kdmDuplexType) == kBookletRightBinding);
        CHECK(printer.Item(Item::kdmFuncSelectMargin) == margin);
        CHECK(printer.Item(Item::kdmMarginOdd) == odd);
    }
    SUBCASE("switched off") {
        StatusPrinter printer;
        REQUIRE(printer.handle() != nullptr);
        // Duplex is switched on first, so that the check after the second set sees a real change
        // and not the starting state.
        REQUIRE(printer.Set(KELM_STATUS_DUPLEX, Record(kRightBinding, 50, 60, kOn)) == kSetDone);
        REQUIRE(printer.Set(KELM_STATUS_DUPLEX, Record(kRightBinding, 0, 0, 0)) == kSetDone);
        CHECK(printer.Item(Item::kdmFuncSelectDuplex) == 0u);
        const std::vector<std::uint8_t> bytes = printer.Devmode();
        // The public DEVMODE field has to follow the driver's own item, because applications read
        // dmDuplex.
        CHECK(reinterpret_cast<const DEVMODEW*>(bytes.data())->dmDuplex == DMDUP_SIMPLEX);
    }
}

TEST_CASE("An image shift switches the margins on whatever its switch field holds") {
    StatusPrinter printer;
    REQUIRE(printer.handle() != nullptr);
    // The switch field is 0 here, yet the margins must come on. Of the two lengths, value2 goes to
    // the X shift and value3 to the Y shift.
    REQUIRE(printer.Set(KELM_STATUS_IMAGE_SHIFT, Record(1, 50, 60, 0)) == kSetDone);
    CHECK(printer.Item(Item::kdmFuncSelectMargin) == kOn);
    CHECK(printer.Item(Item::kdmShiftMarginX) == kFiveMillimetres);
    CHECK(printer.Item(Item::kdmShiftMarginY) == kSixMillimetres);
}

TEST_CASE("A resolution code sets the resolution items") {
    StatusPrinter printer;
    REQUIRE(printer.handle() != nullptr);
    // Selected first, so that the refusal below is due to the unknown code and not to the quality
    // set.
    REQUIRE_MESSAGE(printer.SelectOwnQualitySet() == kSetDone, "last error ", printer.LastError());
    const KELM_STATUS_VALUE current = printer.Get(KELM_STATUS_RESOLUTION);
    // A code other than 0 shows that the get worked, and gives the last check something to compare
    // with.
    REQUIRE(current.value != 0);
    constexpr DWORD kNoSuchCode = 0xfffe;
    CHECK(printer.Set(KELM_STATUS_RESOLUTION, Record(kNoSuchCode)) == kFailed);
    // An unknown code reports a general failure, unlike a paper size out of range, which reports
    // KELM_ERROR_REFUSED.
    CHECK(printer.LastError() == KELM_ERROR_FAILED);
    CHECK(printer.Get(KELM_STATUS_RESOLUTION).value == current.value);
}

}  // namespace
}  // namespace kelm::test
