#include "settings/extensions/page_items.h"

#include "kelm/model_ids.h"
#include "model/derived/derived_items.h"
#include "settings/colour_profiles/colour_profiles.h"

namespace kelm {

std::uint32_t EvaluatePageDerivedItem(PrinterContext& context, ItemId item) {
    if (item >= Item::wdmJudgeHookUcf20 && item <= Item::wdmJudgeHookUcf215)
        return EvaluateColorProfileItem(context, item);
    if (item >= Item::wdmJudgeHookUcf90 && item <= Item::wdmJudgeHookUcf915)
        return EvaluateJobTypeItem(context, item);
    return 0;
}

}  // namespace kelm
