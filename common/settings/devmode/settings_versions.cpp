#include "settings/devmode/settings_versions.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "kelm/model_ids.h"
#include "model/devmode/byte_fields.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "model/rules/action_lists.h"
#include "platform/spooler.h"
#include "settings/devmode/devmode_forms.h"
#include "settings/first_run/first_run_defaults.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/stored_lists/custom_sizes.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/stored_lists/stamps.h"

namespace kelm {
namespace {

constexpr std::uint32_t kVersionsPerMajor = 100;
// Majors below this one all predate the stepwise conversion.
constexpr std::uint32_t kFirstConvertibleMajor = 3;
constexpr std::string_view kConvertEntryName = "KLX_ConvertDevmode";

// Places inside the private part, counted from its start.
constexpr std::size_t kSignatureInPrivate = DevmodeOffset::Signature - DevmodeOffset::PrivateMark;
constexpr std::size_t kVersionInPrivate = DevmodeOffset::PrivateVersion - DevmodeOffset::PrivateMark;

bool HasModelSignature(std::span<const std::uint8_t> privatePart, const ModelRecord& model) {
    const std::span<const std::uint8_t> signature =
        privatePart.subspan(kSignatureInPrivate, sizeof model.signature);
    return std::memcmp(signature.data(), model.signature, sizeof model.signature) == 0;
}

SymbolId FindConvertEntry(const PrinterContext& context) {
    if (!context.tables)
        return 0;
    auto row = std::ranges::find(context.tables->symbols, kConvertEntryName,
                                 [](const SymbolNameRow& symbol) { return std::string_view(symbol.name); });
    return row == context.tables->symbols.end() ? 0 : row->number;
}

}  // namespace

VersionClass CompareSettingsVersions(std::uint32_t stored, std::uint32_t current) {
    const std::uint32_t storedMajor = stored / kVersionsPerMajor;
    const std::uint32_t currentMajor = current / kVersionsPerMajor;
    if (storedMajor < kFirstConvertibleMajor && currentMajor < kFirstConvertibleMajor)
        return VersionClass::SetUpAgain;
    if (storedMajor == currentMajor)
        return stored % kVersionsPerMajor < current % kVersionsPerMajor ? VersionClass::ConvertInPlace
                                                                        : VersionClass::Current;
    return storedMajor > currentMajor ? VersionClass::Current : VersionClass::SetUpAgain;
}

VersionClass ClassifyDevmodeVersion(std::span<const std::uint8_t> devmode) {
    if (devmode.empty())
        return VersionClass::NoDevmode;
    const ModelRecord& model = *GetModelDescriptor().model;
    const std::span<const std::uint8_t> privatePart = GetPrivatePart(devmode);
    if (privatePart.size() < GetPrivateDevmodeSize() || !HasModelSignature(privatePart, model))
        return VersionClass::SetUpAgain;
    return CompareSettingsVersions(LoadLittleEndian<std::uint32_t>(privatePart, kVersionInPrivate),
                                   model.settingsVersion);
}

bool RunConvertDevmodeSteps(PrinterContext& context, std::uint32_t from, std::uint32_t to) {
    const SymbolId entry = FindConvertEntry(context);
    if (entry == 0)
        return false;
    // 64 bits, so that a run up to the largest version ends instead of wrapping.
    for (std::uint64_t version = std::uint64_t{from} + 1; version <= to; ++version) {
        SetItemValue(context, Item::wdmConvertVersion, static_cast<std::uint32_t>(version));
        RunSymbolActions(context, entry);
        if (GetItemValue(context, Item::wdmConvertVersion) >= to)
            break;
    }
    return true;
}

bool UpgradeDevmodeVersion(PrinterContext& context, std::span<const std::uint8_t> devmode) {
    if (ClassifyDevmodeVersion(devmode) != VersionClass::ConvertInPlace)
        return false;
    const std::uint32_t from = LoadLittleEndian<std::uint32_t>(GetPrivatePart(devmode), kVersionInPrivate);
    const bool converted = RunConvertDevmodeSteps(context, from, context.model.settingsVersion);
    StoreLittleEndian(GetCurrentDevmode(context), DevmodeOffset::PrivateVersion,
                      context.model.settingsVersion);
    return converted;
}

bool CopyMissingJobMergeKeys(PrinterContext& context) {
    return CopyJobMergeKeys(context, JobMergeCopy::FillEmpty);
}

bool ResaveStoredSettings(PrinterHandle printer, PrinterContext& context) {
    if (!IsClientPrinterHandle(printer))
        SaveDeviceAreaSettings(printer, context);
    CopyMissingJobMergeKeys(context);
    RefreshPresets(context);
    RefreshQualitySets(context);
    RefreshStamps(context);
    RefreshFreeSizes(context);
    return true;
}

}  // namespace kelm
