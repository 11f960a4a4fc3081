#include "devmode_handback.h"

#include <windows.h>

#include <cstddef>

#include "driver_interface.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/environment_bytes.h"
#include "model/devmode/public_fields.h"
#include "model/items/item_access.h"
#include "model/lists/feature_switches.h"
#include "platform/environment.h"
#include "settings/common_settings/common_settings.h"
#include "settings/devmode/devmode_forms.h"
#include "settings/job_control/job_control_items.h"
#include "settings/paper/paper_coupling.h"

namespace kelm::ui {
namespace {

constexpr std::size_t kCollateEnd = offsetof(DEVMODEW, dmCollate) + sizeof(short);

bool HasCollateField(std::span<const std::uint8_t> devmode) {
    return (PublicField::Fields.Get(GetPublicPart(devmode)) & DM_COLLATE) != 0;
}

// dmCollate and its DM_COLLATE bit: set and 1 or 0 by the sort item when collation is offered,
// cleared and 0 when it is not. Nothing for a public part that ends before dmCollate.
void SetCollateFields(PrinterContext& context, std::span<std::uint8_t> devmode) {
    const std::span<std::uint8_t> fields = GetPublicPart(devmode);
    if (fields.size() < kCollateEnd)
        return;
    std::uint32_t fieldBits = PublicField::Fields.Get(fields);
    std::int16_t collate = DMCOLLATE_FALSE;
    if (IsCollateAvailable(context)) {
        fieldBits |= DM_COLLATE;
        if (GetItemValue(context, Item::kdmFuncSelectSort) != 0)
            collate = DMCOLLATE_TRUE;
    } else {
        fieldBits &= ~static_cast<std::uint32_t>(DM_COLLATE);
    }
    PublicField::Fields.Set(fields, fieldBits);
    PublicField::Collate.Set(fields, collate);
}

}  // namespace

bool HandBackDevmode(PrinterContext& context, const DocumentCall& call) {
    if ((call.mode & (DocumentMode::Update | DocumentMode::Copy)) == 0)
        return true;
    if ((call.mode & DocumentMode::Copy) != 0 && IsJobControlFeatureOn())
        BuildCommonSettingsCaps(context);
    ClearJobControlItems(context, JobControlKind::HandBack);
    // The input may be the output buffer: what is read of it is read before the copy.
    const bool inputCollates = HasCollateField(call.input);
    const std::span<const std::uint8_t> contextDevmode = GetCurrentDevmode(context).first(GetDevmodeSize());
    const bool copied = CopyDevmodeOut(contextDevmode, call.input, call.output) != HandBack::NoOutput;
    if ((call.mode & DocumentMode::Copy) != 0 ||
        (context.work.mode & OpenMode::DocumentPropertiesNoUi) != 0) {
        const bool keepCallersCollate =
            inputCollates &&
            (IsWindows2000BeforeSp4() || GetCallSource(context) != Value::KDMCALLSRC_PROPERTY);
        if (copied && !keepCallersCollate)
            SetCollateFields(context, call.output);
    } else {
        SetCollateFields(context, GetCurrentDevmode(context));
    }
    return true;
}

}  // namespace kelm::ui
