// The provisioned job data that a set-up leaves in printer data, handed to the job-control library
// by the first full context that a user opens.
#include <cstddef>
#include <string>
#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "settings/environment/names.h"
#include "settings/job_control/job_control_client.h"
#include "settings/job_control/job_control_items.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/provisioning/provisioning.h"

namespace kelm {
namespace {

// The items that printer data carries only for the handover and that are secrets: every user can
// read printer data.
constexpr ItemId kSecretItems[] = {Item::kdmUserCode, Item::kdmJOBPassword, Item::kdmStoredPassword};

// The value under the item's key name loses its text. The spooler of some systems cannot delete a
// value; zero bytes one more than the item holds carry nothing and read back as missing, as a
// deleted value would, since the store refuses a value longer than its item.
void EraseSecretValue(PrinterContext& context, ItemId id) {
    const ItemRow* row = FindItemRow(context, id);
    if (row == nullptr || row->keyName == nullptr)
        return;
    const std::size_t size = GetRowValueAddress(context, row).size();
    if (size == 0)
        return;
    // Room for the field also when it was stored as wide text.
    std::vector<std::byte> stored(size * sizeof(wchar_t) + sizeof(wchar_t));
    if (!GetPrinterDataValue(context.printer, stored, row->keyName))
        return;
    const std::vector<std::byte> erased(size + 1);
    SetPrinterDataBinary(context.printer, erased, row->keyName);
}

}  // namespace

void HandOverProvisionedJobData(PrinterContext& context) {
    if (context.settings == nullptr)
        return;
    const std::wstring ini = MakeProvisioningIniPath();
    const std::wstring& printerName = GetPrinterName(context);
    if (ini.empty() || printerName.empty() || !IsDrvInstSet(ini, printerName))
        return;
    LoadJobControlItems(context, JobControlKind::JobIdentity);
    StoreJobControlData(context, JobControlKind::JobIdentity);
    if (ReadItemFromPrinterDataByKey(context.printer, context, FindItemRow(context, Item::kdmUserCode)))
        StoreJobControlData(context, JobControlKind::UserCode);
    if (!WriteDrvInstSet(ini, printerName, 0))
        return;
    for (ItemId id : kSecretItems)
        EraseSecretValue(context, id);
}

}  // namespace kelm
