// The tray labels of the front-cover dialog: under the tray choice one label tells what the
// chosen tray holds, the label made for that tray, with that tray's own paper.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/control_lookup.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "page_harness.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kCoverTrayChoice = 2440;  // KLX_IDC_COVER_CHOICE_TRAY
// The labels that may stand under the tray choice. The test goes through all of them, so that a
// label left visible from an earlier choice is noticed as well as a missing one.
constexpr std::uint16_t kCoverTrayLabels[] = {2458, 2459, 2460, 2461, 2541, 2542, 2543, 2567, 2717, 2809};

// Stored paper codes, one paper a tray, so that a label's paper names its tray.
constexpr std::uint32_t kStoredA3 = 8, kStoredA4 = 9, kStoredA5 = 11, kStoredB4 = 12, kStoredB5 = 13;
// Each pair is an offset from Item::kdmTray1Paper and the paper code stored there: {6, kStoredA5}
// writes 11 at kdmTray1Paper + 6, and the label then reads "Tray 7: A5". Offsets 2 and 29 share
// A3; the tray name in the text tells them apart.
constexpr std::uint32_t kTrayPapers[][2] = {
    {0, kStoredA4}, {1, kStoredB5}, {2, kStoredA3}, {3, kStoredB4}, {6, kStoredA5}, {29, kStoredA3},
};

// The texts, in order, that the label writes when the page's dialog messages paint it.
std::wstring PaintedText(PrinterContext& context, std::uint16_t dialogId, std::uint16_t controlId) {
    ui::PageState* page = ui::FindPageState(context, dialogId);
    ui::ControlState* control = page != nullptr ? ui::FindControlState(*page, controlId) : nullptr;
    // A text no label can be expected to read, so a missing page or control fails the comparison
    // instead of crashing.
    if (control == nullptr)
        return L"<no control>";
    // A metafile device context records the drawing calls instead of showing them, so the painted
    // text can be read back as characters. Without a file name the metafile stays in memory.
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    // The label paints into the shared device context, so it is set just before the paint message
    // and taken away again before CloseEnhMetaFile ends the life of that context.
    ui::Sheet(context).balloon.sharedPaintDC = dc;
    ui::DispatchDialogMessage(context, page, control, WM_PAINT, 0, 0);
    ui::Sheet(context).balloon.sharedPaintDC = nullptr;
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    // The first call, without a buffer, only returns the size needed; the second fills the buffer.
    std::vector<BYTE> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(metafile);
    std::wstring text;
    // Walks the records one after another. Each begins with its type and its size in bytes, and
    // the loop runs only while a whole header still fits.
    for (std::size_t at = 0; at + sizeof(EMR) <= bytes.size();) {
        // Records are copied out of the byte buffer instead of being read through a cast pointer,
        // which avoids depending on alignment.
        EMR record{};
        std::memcpy(&record, bytes.data() + at, sizeof record);
        // A size smaller than the header could keep the walk on the same spot forever, and one
        // past the end would read outside the buffer.
        if (record.nSize < sizeof(EMR) || at + record.nSize > bytes.size())
            break;
        if (record.iType == EMR_EXTTEXTOUTW && record.nSize >= sizeof(EMREXTTEXTOUTW)) {
            EMREXTTEXTOUTW out{};
            std::memcpy(&out, bytes.data() + at, sizeof out);
            const std::size_t chars = out.emrtext.nChars;
            // offString counts bytes from the start of the record, while nChars counts characters,
            // hence the factor. The text has no terminator to rely on, so its length comes from
            // the record alone.
            if (out.emrtext.offString + chars * sizeof(wchar_t) <= record.nSize) {
                std::wstring piece(chars, L'\0');
                std::memcpy(piece.data(), bytes.data() + at + out.emrtext.offString, chars * sizeof(wchar_t));
                text += piece;
            }
        }
        at += record.nSize;
    }
    return text;
}

TEST_CASE("the label under the cover's tray choice is the chosen tray's own, with that tray's paper") {
    PageHarness harness(L"cover tray labels");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    // The optional trays are installed before the page opens, so that the tray choice offers them;
    // the search for each case's entry below requires it.
    SetItemValue(context, Item::kdmSourceOptionTypeLCT1, 1);
    SetItemValue(context, Item::kdmSourceOptionType31, 1);
    SetItemValue(context, Item::kdmOutputOption2TypeCvrFeeder, 1);
    for (const auto& [tray, paper] : kTrayPapers)
        SetItemValue(context, static_cast<ItemId>(Item::kdmTray1Paper + tray), paper);
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_COVER) != nullptr);

    struct Case {
        std::uint32_t trayValueId;
        std::uint16_t label;
        const wchar_t* text;  // what the label reads, up to the media
        bool withMedia;
    };
    // Label 2458 serves two trays, Tray 1 and Tray 7, so the label id alone would not prove the
    // right text; the tray name and paper do. withMedia is false where the label ends after the
    // paper, as for Tray 2.
    const Case cases[] = {
        {2, 2458, L"Tray 1: A4 (210 x 297 mm)", true},
        {3, 2459, L"Tray 2: B5 (JIS) (182 x 257 mm)", false},
        {5, 2460, L"Tray 3: A3 (297 x 420 mm)", true},
        {865, 2541, L"Tray 4 (Large Capacity): B4 (JIS) (257 x 364 mm)", true},
        {823, 2809, L"Cover Feeder: A3 (297 x 420 mm)", false},  // no feed and no media
        {837, 2458, L"Tray 7: A5 (148 x 210 mm)", true},         // a tray without a label of its own
    };
    HWND choice = harness.control(kCoverTrayChoice);
    for (const Case& c : cases) {
        CAPTURE(c.trayValueId);
        const LRESULT count = SendMessageW(choice, CB_GETCOUNT, 0, 0);
        int entry = -1;
        for (int i = 0; i < count; ++i) {
            // The entry is found by the value id kept as its item data, so the cases do not depend
            // on the order of the list.
            if (static_cast<std::uint32_t>(SendMessageW(choice, CB_GETITEMDATA, i, 0)) == c.trayValueId)
                entry = i;
        }
        REQUIRE(entry >= 0);
        harness.SelectComboEntry(kCoverTrayChoice, entry);
        std::string shown;
        for (std::uint16_t label : kCoverTrayLabels) {
            // Reads the label's own style bit. IsWindowVisible would also ask whether the parent
            // windows are visible, which is not the question here.
            if ((GetWindowLongW(harness.control(label), GWL_STYLE) & WS_VISIBLE) != 0)
                shown += std::to_string(label) + " ";
        }
        // Comparing the collected ids checks two things at once: the expected label is visible and
        // no other is. A failure also prints which ones were.
        CHECK(shown == std::to_string(c.label) + " ");
        const std::wstring text = PaintedText(context, Dialog::KLX_IDD_DIALOG_COVER, c.label);
        CAPTURE(text);
        // Only the beginning is compared, since some labels go on with the media, which the next
        // check looks for separately.
        CHECK(text.starts_with(c.text));
        CHECK((text.find(L"/Plain Paper") != std::wstring::npos) == c.withMedia);
    }
}

TEST_CASE("the designated pages' second source label names the chosen tray alone") {
    constexpr std::uint16_t kSourceLabel = 2462;  // the tray, its paper and its media
    constexpr std::uint16_t kSourceName = 2463;   // the tray's name alone
    PageHarness harness(L"chapter tray labels");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    // Sets the paper before the page opens, so that the A4 in the expected text does not rest on a
    // default.
    SetItemValue(context, Item::kdmTray1Paper, kStoredA4);
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_CHAPTER) != nullptr);
    const std::wstring full = PaintedText(context, Dialog::KLX_IDD_DIALOG_CHAPTER, kSourceLabel);
    const std::wstring name = PaintedText(context, Dialog::KLX_IDD_DIALOG_CHAPTER, kSourceName);
    CAPTURE(full);
    CAPTURE(name);
    // Compared whole, so a colon, paper or media after the name would fail.
    CHECK(name == L"Auto Select");
    CHECK(full == L"Auto Select: A4 (210 x 297 mm)/Plain Paper");
}

}  // namespace
}  // namespace kelm::test
