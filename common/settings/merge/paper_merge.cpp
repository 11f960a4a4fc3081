#include "settings/merge/paper_merge.h"

#include <windows.h>

#include <array>
#include <utility>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/devmode/public_fields.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "model/items/text_fields.h"
#include "settings/merge/field_options.h"
#include "settings/merge/public_fields.h"
#include "settings/paper/custom_size_table.h"
#include "settings/paper/paper_geometry.h"
#include "settings/validation/public_field_validators.h"

namespace kelm {
namespace {

constexpr std::uint32_t kSizeFields = DM_PAPERLENGTH | DM_PAPERWIDTH;

// Length and width of a DEVMODE, in tenths of a millimetre.
struct DevmodeSize {
    std::int16_t length;
    std::int16_t width;
};

DevmodeSize GetSize(std::span<const std::uint8_t> devmode) {
    return {PublicField::PaperLength.Get(devmode), PublicField::PaperWidth.Get(devmode)};
}

void SetSize(std::span<std::uint8_t> devmode, DevmodeSize size) {
    PublicField::PaperLength.Set(devmode, size.length);
    PublicField::PaperWidth.Set(devmode, size.width);
}

// In the rendering library a custom size is kept in landscape order in a landscape DEVMODE.
DevmodeSize InLandscapeOrder(std::span<const std::uint8_t> devmode, DevmodeSize size) {
    if (GetLibraryTraits().mergeTakesExplicitCustomSize && IsLandscapeDevmode(devmode))
        std::swap(size.length, size.width);
    return size;
}

// An explicit size: named length and width, both positive, and no paper code, or (rendering
// library) a custom one.
bool IsExplicitSize(std::uint32_t names, std::span<const std::uint8_t> devmode) {
    const DevmodeSize size = GetSize(devmode);
    if ((names & kSizeFields) != kSizeFields || size.length <= 0 || size.width <= 0)
        return false;
    if ((names & DM_PAPERSIZE) == 0)
        return true;
    return GetLibraryTraits().mergeTakesExplicitCustomSize &&
           IsCustomPaperCode(static_cast<std::uint16_t>(PublicField::PaperSize.Get(devmode)));
}

// The user size items (portrait order, 1/1200 inch) from the DEVMODE's size.
void SetUserSizeItems(PrinterContext& context, std::span<const std::uint8_t> devmode) {
    const DevmodeSize size = InLandscapeOrder(devmode, GetSize(devmode));
    SetItemValue(context, Item::kdmPaperFreeSizeLength,
                 DisplayToDeviceUnits(DisplayUnit::TenthsMillimetre, static_cast<std::uint16_t>(size.length),
                                      kInternalResolution));
    SetItemValue(context, Item::kdmPaperFreeSizeWidth,
                 DisplayToDeviceUnits(DisplayUnit::TenthsMillimetre, static_cast<std::uint16_t>(size.width),
                                      kInternalResolution));
}

void TakeExplicitSize(PrinterContext& context, std::span<std::uint8_t> current,
                      std::span<const std::uint8_t> incoming) {
    std::int16_t code = PublicField::PaperSize.Get(incoming);
    if (GetLibraryTraits().mergeTakesExplicitCustomSize &&
        !IsCustomPaperCode(static_cast<std::uint16_t>(code)))
        code = DMPAPER_USER;
    PublicField::PaperSize.Set(current, code);
    SetSize(current, GetSize(incoming));
    SetDevmodeFieldBits(current, kSizeFields);
    SetDevmodeFieldBits(current, DM_PAPERSIZE, false);
    UserPaperSizeNotice notice{current};
    BroadcastPageEvent(context, MergeEvent::UserPaperSizeTaken, &notice);
    SetUserSizeItems(context, current);
}

// A paper of the custom paper table: its row's own size. The row's orientation plays no part and
// the custom-size items, which belong to the output paper, are left alone.
void TakeCustomTablePaper(PrinterContext& context, std::span<std::uint8_t> current, std::int16_t code) {
    const CustomSizeRow& row = *RefreshFreeSizeRow(context, static_cast<std::uint16_t>(code));
    SetSize(current,
            InLandscapeOrder(current, {ToDevmodePaperLength(row.length), ToDevmodePaperLength(row.width)}));
    PublicField::PaperSize.Set(current, code);
    SetDevmodeFieldBits(current, kSizeFields);
}

// The page record's size of the paper the context's DEVMODE now holds.
void TakePageRecordSize(PrinterContext& context, std::span<std::uint8_t> current) {
    if (const std::optional<PaperSize> size = GetPageRecordSize(context))
        SetSize(current, {static_cast<std::int16_t>(size->length), static_cast<std::int16_t>(size->width)});
}

void TakePaperCode(PrinterContext& context, std::span<std::uint8_t> current,
                   std::span<const std::uint8_t> incoming) {
    const std::int16_t code = PublicField::PaperSize.Get(incoming);
    const auto paper = static_cast<std::uint16_t>(code);
    if (IsInCustomPaperTable(context, paper)) {
        TakeCustomTablePaper(context, current, code);
    } else if (IsOfferedPaperSize(context, paper)) {
        PublicField::PaperSize.Set(current, code);
        SetDevmodeFieldBits(current, kSizeFields, false);
        TakePageRecordSize(context, current);
    } else {
        ResetPublicField(context, current, Item::dmPaperSize, PublicField::PaperSize,
                         context.model.defaultPaperSize);
        SetDevmodeFieldBits(current, kSizeFields, false);
    }
    SetDevmodeFieldBits(current, DM_PAPERSIZE);
}

// An orientation change alone: the named paper's size follows the new orientation.
void FollowOrientation(PrinterContext& context, std::span<std::uint8_t> current) {
    const std::uint32_t fields = PublicField::Fields.Get(current);
    const std::int16_t code = PublicField::PaperSize.Get(current);
    const bool customTable = IsInCustomPaperTable(context, static_cast<std::uint16_t>(code));
    if (GetLibraryTraits().mergeTakesExplicitCustomSize) {
        if (IsExplicitSize(fields, current)) {
            SetUserSizeItems(context, current);
            return;
        }
        if ((fields & DM_PAPERSIZE) != 0 && customTable) {
            TakeCustomTablePaper(context, current, code);
            return;
        }
    }
    if ((fields & DM_PAPERSIZE) != 0 && !customTable)
        TakePageRecordSize(context, current);
}

// Any form name is accepted, but an empty one on either side leaves the DEVMODE without one.
void MergeFormName(PrinterContext& context, std::span<std::uint8_t> current,
                   std::span<const std::uint8_t> incoming) {
    const std::span<std::uint8_t> target = FormNameField(current);
    const std::span<const std::uint8_t> source = FormNameField(incoming);
    if (target.empty() || source.empty())
        return;
    std::array<wchar_t, CCHFORMNAME> name{};
    const std::size_t length = ReadWideField(name, source);
    AcceptFormName({name.data(), length}, context);
    const bool currentEmpty = target[0] == 0 && target[1] == 0;
    if (length == 0)
        WriteWideField(target, L"");
    if (length == 0 || currentEmpty) {
        SetDevmodeFieldBits(current, DM_FORMNAME, false);
        return;
    }
    WriteWideField(target, {name.data(), length});
    SetDevmodeFieldBits(current, DM_FORMNAME);
}

}  // namespace

void MergePaperFields(PrinterContext& context, std::span<std::uint8_t> current,
                      std::span<const std::uint8_t> incoming, std::uint32_t names) {
    if (IsExplicitSize(names, incoming))
        TakeExplicitSize(context, current, incoming);
    else if ((names & DM_PAPERSIZE) != 0)
        TakePaperCode(context, current, incoming);
    else if ((names & DM_ORIENTATION) != 0)
        FollowOrientation(context, current);
    else if ((names & DM_FORMNAME) != 0)
        MergeFormName(context, current, incoming);
}

}  // namespace kelm
