/*
 * Turns the answers of an open session into printer-configuration items. A full query keeps a copy
 * of the area, clears three item groups, then applies trays, options, memory and device
 * information in that order, and restores the copy if a step fails. After that it notifies the
 * page extensions, adds the device-data group and saves the area. The tray step gathers candidates
 * and class answers in a TrayPass while it walks the trays, and sets the defaults from it only at
 * the end. The quick query writes just two identification blocks, with no clearing, restoring or
 * saving.
 */
#include "settings/bidi/bidi_results.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "kelm/model_ids.h"
#include "kelm/settings_buffer.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/environment_bytes.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "model/lists/item_lists.h"
#include "model/lists/option_maps.h"
#include "model/lists/reported_options.h"
#include "settings/bidi/bidi_client.h"
#include "settings/bidi/bidi_tray_maps.h"
#include "settings/extensions/extension_events.h"
#include "settings/persistence/printer_data_store.h"

namespace kelm::bidi {
namespace {

// Query ids of the full and quick queries.
namespace QueryId {
enum : DWORD {
    Trays = 1,
    Options = 2,
    DeviceInformation = 8,
    Memory = 11,
    TrayPapers = 20,
    TrayMedia = 21,
    TrayFlags = 23,
};
}

// Answer ids of the device-data group.
namespace GroupId {
enum : DWORD {
    Emulation = 2,
    MemoryType = 258,
    DeviceText = 259,
};
}

// Bits of a tray's flag word.
namespace TrayFlag {
enum : std::uint32_t {
    Locked = 0x1,
    CoverCandidate = 0x4,
    BypassCandidate = 0x8,
    ReverseCoverCandidate = 0x200,
};
}

// Bits of KLX_kdmBidiFunc that the full query gathers.
namespace BidiFunction {
enum : std::uint8_t {
    CoverTray = 0x01,
    BypassTray = 0x02,
    AnswerSet1 = 0x04,
    AnswerSet2 = 0x08,
    AnswerSet3 = 0x10,
    ReverseCoverTray = 0x40,
};
}

// Sent when a full query's answers are in the printer-configuration items.
constexpr std::uint32_t kBidiResultsApplied = 22;

constexpr int kPrinterConfigArea = 2;
constexpr std::uint32_t kInstalled = 1;
constexpr std::uint32_t kPortrait = 0;
constexpr std::uint32_t kLandscape = 1;
constexpr std::uint32_t kNoMedia = 0;
constexpr std::uint32_t kUnknownMedia = 1;
constexpr std::uint32_t kMemoryShift = 10;
// The set numbers of the tray-class questions; set 0 asks whether the tray is a default tray.
constexpr std::uint32_t kDefaultTraySet = 0;
constexpr std::size_t kAnswerSetCount = 3;
constexpr std::uint32_t kBitsPerSet = 32;

constexpr std::uint32_t kNoPaperDevmodeCode = 2049;
constexpr std::uint32_t kMemoryTypeFirst = 1;
constexpr std::uint32_t kMemoryTypeSecond = 2;

constexpr ItemId kMemoryTypeItem = Item::kdmMemoryType;

// The groups that a full query sets again from scratch.
constexpr std::size_t kClearedGroups[] = {ItemGroupIndex::SourceOptions, ItemGroupIndex::OutputOptions,
                                          ItemGroupIndex::TrayFieldsAndOrientations};

// An item without a row gives 0, which asks the block queries for no minimum size.
std::size_t ItemSize(const PrinterContext& context, ItemId item) {
    const ItemRow* row = FindItemRow(context, item);
    return row != nullptr ? row->size : 0;
}

void SetItemBytes(PrinterContext& context, ItemId item, std::span<const std::uint8_t> bytes) {
    SetRowValue(context, FindItemRow(context, item), bytes);
}

// A default-tray kind: its candidate flag, its item and the function bit it reports.
struct DefaultTrayKind {
    std::uint32_t flag;
    ItemId item;
    std::uint8_t function;
};
// The position in this table is also the index into TrayPass::candidates, so both loops over the
// kinds must use the same order.
constexpr std::array<DefaultTrayKind, 3> kDefaultTrayKinds = {{
    {TrayFlag::CoverCandidate, Item::kdmCoverDefTray, BidiFunction::CoverTray},
    {TrayFlag::BypassCandidate, Item::kdmMPDefTray, BidiFunction::BypassTray},
    {TrayFlag::ReverseCoverCandidate, Item::kdmReverseCoverDefTray, BidiFunction::ReverseCoverTray},
}};

// Entry n of this table and of kAnswerSetFunctions belongs to class question n + 1, because
// question 0 is the default-tray question.
constexpr std::array<ItemId, kAnswerSetCount> kAnswerSetItems = {
    Item::kdmTrayChapterSep1, Item::kdmTrayChapterSep2, Item::kdmTrayChapterSep3};
constexpr std::array<std::uint8_t, kAnswerSetCount> kAnswerSetFunctions = {
    BidiFunction::AnswerSet1, BidiFunction::AnswerSet2, BidiFunction::AnswerSet3};

// What the tray pass collects for the defaults it sets afterwards.
struct TrayPass {
    // These are device tray codes, not paper-source values: PreferredTray chooses among the codes,
    // and the choice is mapped afterwards.
    std::array<std::vector<std::uint32_t>, kDefaultTrayKinds.size()> candidates;
    // One 32-bit mask for each class question, with bits derived from the trays' lock items.
    std::array<std::uint32_t, kAnswerSetCount> answerSets{};
    std::uint8_t functions = 0;
};

struct DevicePaper {
    std::uint32_t paper;
    std::uint32_t orientation;
};

// The portrait map is tried first, and the landscape map only when that gives 0. The orientation
// therefore comes from which map was used, and is landscape also when both give 0. Two paper
// values that stand for no paper are folded into 0, while the orientation found is kept.
DevicePaper MapDevicePaper(std::uint32_t code) {
    std::uint32_t paper = LookUpValue(GetPortraitPaperCodeMap(), code);
    std::uint32_t orientation = kPortrait;
    if (paper == 0) {
        paper = LookUpValue(GetLandscapePaperCodeMap(), code);
        orientation = kLandscape;
    }
    if (paper == kNoPaperLoaded || paper == kNoPaperDevmodeCode)
        paper = 0;
    return {paper, orientation};
}

void ApplyTrayPaper(PrinterContext& context, std::uint32_t trayCode, std::uint32_t paperCode) {
    const TrayItems items = FindTrayItems(trayCode);
    DevicePaper paper = MapDevicePaper(paperCode);
    // A paper the device reports but this tray's item has no mapping for is stored as 0, so that
    // the item does not receive a value the model lacks. The orientation is not affected.
    if (!IsValueMapped(context, FindItemRow(context, items.paper), paper.paper))
        paper.paper = 0;
    if (items.paper != 0 && items.orientation != 0) {
        SetItemValue(context, items.paper, paper.paper);
        SetTrayItemValue(context, static_cast<std::uint16_t>(trayCode), items.orientation, paper.orientation);
    } else if (items.paper != 0) {
        SetItemValue(context, items.paper, paper.paper);
    } else if (items.orientation != 0) {
        SetItemValue(context, items.orientation, paper.orientation);
    }
}

void ApplyTrayMedia(PrinterContext& context, std::uint32_t trayCode, std::uint32_t mediaCode) {
    std::uint32_t media = LookUpValue(GetDeviceMediaCodeMap(), mediaCode);
    const ItemId item = FindTrayItems(trayCode).media;
    if (item == 0)
        return;
    // Two steps lead to the stored value: an unusable media first becomes kNoMedia (0), and 0 is
    // then written as kUnknownMedia (1). A media value that kdmMediaType does not map thus ends as
    // 1, the same as a media looked up as 0. The test uses the kdmMediaType row, not the tray's
    // own media item.
    if (media == kNoPaperLoaded || !IsValueMapped(context, FindItemRow(context, Item::kdmMediaType), media))
        media = kNoMedia;
    SetItemValue(context, item, media == kNoMedia ? kUnknownMedia : media);
}

// Puts the class questions to the page extensions for one tray, then notes the default-tray kinds
// it is a candidate for. It runs for trays without items too; such a tray has no lock item and so
// adds no bit to the answer sets.
void AskTrayClasses(PrinterContext& context, std::uint32_t trayCode, std::uint32_t flags, TrayPass& pass) {
    const ItemId lock = FindTrayItems(trayCode).lock;
    for (std::uint32_t set = 1; set <= kAnswerSetCount; ++set) {
        TrayClassQuery query{.classFlags = flags, .kind = set};
        BroadcastPageEvent(context, ExtensionEvent::TrayClassQuery, &query);
        // The bit number is the lock item's id plus one, modulo 32. An id of 100 gives 101 % 32 =
        // 5, so mask 0x20 is added; an id of 31 wraps to bit 0.
        if (query.answer != 0 && lock != 0)
            pass.answerSets[set - 1] |= 1u << ((lock + 1u) % kBitsPerSet);
    }
    const std::uint32_t source = MapBidiTrayCode(trayCode);
    for (std::size_t kind = 0; kind < kDefaultTrayKinds.size(); ++kind) {
        // One tray may be a candidate for several kinds. Flags of 0x9 mean locked and bypass
        // candidate, so only the bypass entry matches; 0xC would match both the cover and the
        // bypass entry.
        if ((flags & kDefaultTrayKinds[kind].flag) == 0)
            continue;
        // This value is provisional: each later candidate overwrites it, and SetTrayDefaults
        // replaces it once all trays have been seen.
        SetItemValue(context, kDefaultTrayKinds[kind].item, source);
        pass.candidates[kind].push_back(trayCode);
    }
    TrayClassQuery isDefault{.classFlags = flags, .kind = kDefaultTraySet};
    BroadcastPageEvent(context, ExtensionEvent::TrayClassQuery, &isDefault);
    if (isDefault.answer != 0) {
        // The notice carries a pointer to the pass's function byte, so a page extension can add
        // bits of its own. The pass must stay alive for the whole broadcast, and SetTrayDefaults
        // must run later so that these bits are kept.
        DefaultTrayNotice notice{.classFlags = flags, .trayValue = source, .mask = &pass.functions};
        BroadcastPageEvent(context, ExtensionEvent::DefaultTrayFound, &notice);
    }
}

void SetTrayDefaults(PrinterContext& context, TrayPass& pass) {
    for (std::size_t kind = 0; kind < kDefaultTrayKinds.size(); ++kind) {
        const std::uint32_t tray = PreferredTray(pass.candidates[kind]);
        SetItemValue(context, kDefaultTrayKinds[kind].item, MapBidiTrayCode(tray));
        // The item above is written in either case, but the function bit is reported only when
        // some tray was a candidate for this kind.
        if (!pass.candidates[kind].empty())
            pass.functions |= kDefaultTrayKinds[kind].function;
    }
    for (std::size_t set = 0; set < kAnswerSetCount; ++set) {
        SetItemValue(context, kAnswerSetItems[set], pass.answerSets[set]);
        if (pass.answerSets[set] != 0)
            pass.functions |= kAnswerSetFunctions[set];
    }
    // The bits go to the context in one call at the end, combining those from the page extensions,
    // the default-tray kinds and the answer sets.
    SetBidiFunctions(context, pass.functions);
}

bool AskForTrayDetails(PrinterContext& context) {
    AnswerWord details;
    BroadcastPageEvent(context, ExtensionEvent::TrayDetails, &details);
    return details.answer != 0;
}

// The per-tray answers, each one entry a tray; nullopt when one of them is empty.
struct TrayDetails {
    std::vector<std::uint32_t> papers;
    std::vector<std::uint32_t> media;
    std::vector<std::uint32_t> flags;
};

std::optional<TrayDetails> QueryTrayDetails(Session& session) {
    TrayDetails details;
    for (auto [id, answer] :
         {std::pair{QueryId::TrayPapers, &details.papers}, std::pair{QueryId::TrayMedia, &details.media},
          std::pair{QueryId::TrayFlags, &details.flags}}) {
        *answer = session.QueryEntries(id);
        // The first empty answer ends the queries, and the answers already read are dropped with
        // the local object.
        if (answer->empty())
            return std::nullopt;
    }
    return details;
}

}  // namespace

// An empty answer is not a failure here: every path returns true, so a printer that lists no trays
// does not undo the rest of the full query. The tray items then keep the zeros that
// ApplyBidiResults gave them.
bool ApplyBidiTrays(Session& session, PrinterContext& context) {
    const bool withDetails = AskForTrayDetails(context);
    const std::vector<std::uint32_t> trays = session.QueryEntries(QueryId::Trays);
    if (trays.empty())
        return true;
    std::optional<TrayDetails> details;
    if (withDetails) {
        details = QueryTrayDetails(session);
        // The details are complete before the first item is written. If one answer is missing, the
        // trays are not even marked as installed, although their list was read.
        if (!details)
            return true;
        BroadcastPageEvent(context, ExtensionEvent::ResetDefaultTrays);
    }
    // A tray that this model keeps no items for (the manual or bypass feed of another
    // fitting) still answers the class questions and can be the default cover or bypass tray.
    TrayPass pass;
    // Index i ties the answers together: entry i of papers, media and flags belongs to tray i. A
    // shorter answer reads as 0 through EntryAt, so with three trays and two flag words the third
    // tray counts as unlocked and as no candidate.
    for (std::size_t i = 0; i < trays.size(); ++i) {
        const std::uint32_t tray = trays[i];
        const TrayItems items = FindTrayItems(tray);
        if (items.field != 0)
            SetItemValue(context, items.field, kInstalled);
        if (!details)
            continue;
        const std::uint32_t flags = EntryAt(details->flags, i);
        ApplyTrayPaper(context, tray, EntryAt(details->papers, i));
        ApplyTrayMedia(context, tray, EntryAt(details->media, i));
        if (items.lock != 0)
            SetItemValue(context, items.lock, flags & TrayFlag::Locked);
        AskTrayClasses(context, tray, flags, pass);
    }
    if (details)
        SetTrayDefaults(context, pass);
    return true;
}

bool ApplyBidiOptions(Session& session, PrinterContext& context) {
    std::uint32_t oneStepUnits = 0;
    std::uint32_t punchCode = 0;
    // The codes may come in any sequence, so a punch variant is only remembered here and resolved
    // after the loop, when the reported options are all marked. If several variant codes occur,
    // the last one counts; if none does, 0 is passed on.
    for (const std::uint32_t code : session.QueryEntries(QueryId::Options)) {
        const ItemId item = LookUpItem(GetDeviceOptionMap(0), code);
        if (item != 0) {
            SetItemValue(context, item, kInstalled);
            SetOneStepUnitCount(context, item, code, oneStepUnits);
        }
        if (IsPunchVariantCode(code))
            punchCode = code;
    }
    ResolveFinisherPunchVariant(context, punchCode);
    return true;
}

bool ApplyBidiMemory(Session& session, PrinterContext& context) {
    const std::size_t size = session.QuerySize(QueryId::Memory);
    // An answer too short for one 32-bit word leaves the memory item unchanged. So does a failed
    // read below, and neither fails the query.
    if (size < sizeof(std::uint32_t))
        return true;
    // The shift by 10 divides by 1024, so a reported 65536 is stored as 64 and any remainder is
    // dropped.
    if (const auto answer = session.QueryBytes(QueryId::Memory, size))
        SetItemValue(context, Item::kdmPrinterMemory, FirstWord(*answer) >> kMemoryShift);
    return true;
}

// This is the one step of the full query that can return false, so it decides whether the others
// are kept. The block is at least as long as the item, and a short answer is therefore padded with
// zeros instead of leaving old bytes behind.
bool ApplyBidiDeviceInfo(Session& session, PrinterContext& context) {
    const auto block =
        session.QueryBlock(QueryId::DeviceInformation, ItemSize(context, Item::kdmSystemVersion));
    if (!block)
        return false;
    SetItemBytes(context, Item::kdmSystemVersion, *block);
    return true;
}

namespace {

// A group answer, sized first, into its item; false when the size request failed.
bool TakeGroupBlock(Session& session, PrinterContext& context, DWORD id, ItemId item) {
    // Only a failed size request gives false. A failed read leaves the item as it was and still
    // returns true, which lets the caller go on to its next block.
    const std::optional<std::size_t> size = session.GroupQuerySize(id);
    if (!size)
        return false;
    if (const auto block = session.GroupQueryBlock(id, *size, ItemSize(context, item)))
        SetItemBytes(context, item, *block);
    return true;
}

}  // namespace

void ApplyBidiDeviceData(Session& session, PrinterContext& context) {
    if (!session.OpenGroupQuery())
        return;
    const std::optional<std::size_t> size = session.GroupQuerySize(GroupId::MemoryType);
    // Without a memory-type answer the item gets 1 and the emulation and text blocks are not
    // requested.
    if (!size || *size == 0) {
        SetItemValue(context, kMemoryTypeItem, kMemoryTypeFirst);
        return;
    }
    const auto answer = session.GroupQueryBlock(GroupId::MemoryType, *size, sizeof(std::uint32_t));
    const std::uint32_t type = answer ? FirstWord(*answer) : 0;
    // Only the reported type 2 is stored as 0. Every other type, and a failed read that counts as
    // type 0, is stored as 1.
    SetItemValue(context, kMemoryTypeItem, type == kMemoryTypeSecond ? 0 : kMemoryTypeFirst);
    // The text block is requested only if the size request for the emulation block succeeded.
    if (TakeGroupBlock(session, context, GroupId::Emulation, Item::kdmEmulationVersion))
        TakeGroupBlock(session, context, GroupId::DeviceText, Item::kdmOther);
}

void ApplyQuickDeviceData(Session& session, PrinterContext& context) {
    if (session.OpenGroupQuery())
        TakeGroupBlock(session, context, GroupId::Emulation, Item::kdmEmulationVersion);
}

bool ApplyBidiResults(Session& session, PrinterContext& context) {
    if (!context.settings)
        return false;
    // This is a view into the live settings bytes, not a copy: the appliers change the area in
    // place, and the copy taken next is what allows a return to the old state. The settings buffer
    // must not move until then.
    const std::span<std::uint8_t> area(context.settings->bytes.data() + kPrinterConfigBase,
                                       GetPrinterConfigSize());
    const std::vector<std::uint8_t> kept(area.begin(), area.end());
    // The appliers mark what the printer reports as installed but never mark anything as absent.
    // Without this clearing, a tray or option that has since been removed would stay installed.
    for (const std::size_t group : kClearedGroups) {
        if (const ItemGroup* items = GetItemGroup(group)) {
            for (const ItemId item : items->items)
                SetItemValue(context, item, 0);
        }
    }
    const bool applied = ApplyBidiTrays(session, context) && ApplyBidiOptions(session, context) &&
                         ApplyBidiMemory(session, context) && ApplyBidiDeviceInfo(session, context);
    if (!applied) {
        std::ranges::copy(kept, area.begin());
        return false;
    }
    // Sent after the four steps but before the device data, so the page extensions see the new
    // trays and options while the memory type is still the earlier one.
    BroadcastPageEvent(context, kBidiResultsApplied);
    ApplyBidiDeviceData(session, context);
    // Saving comes last so that the device-data items are included in what is stored.
    SaveDeviceSettingsArea(context.printer, context, kPrinterConfigArea, SaveFlag::PrinterConfigFileItems);
    return true;
}

// Nothing needs restoring on failure, because the device-information item is written only after
// its block has arrived.
bool ApplyQuickBidiResults(Session& session, PrinterContext& context) {
    if (!ApplyBidiDeviceInfo(session, context))
        return false;
    ApplyQuickDeviceData(session, context);
    return true;
}

}  // namespace kelm::bidi
