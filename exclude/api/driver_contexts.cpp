/*
 * Manages a driver context from enable to disable and produces the DEVMODE bytes a program asks
 * for. The level check stores the printer's grant in the process-wide level block, and the enable
 * then builds the bitmaps and the context's extension at that level, so the check has to come
 * first. A DEVMODE request holds the printer open for its own duration, loads, keeps or merges the
 * context's settings, prepares them for the caller, revalidates them and copies the bytes out
 * last. Steps that change settings therefore belong before the final revalidation, which checks
 * them together.
 */
#include "api/driver_contexts.h"

#include <winspool.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "api/api_levels.h"
#include "api/item_services.h"
#include "api/printer_services.h"
#include "api/settings_state.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/environment_bytes.h"
#include "model/devmode/public_fields.h"
#include "model/extensions/settings_snapshots.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "model/rules/rule_queries.h"
#include "platform/environment.h"
#include "platform/handles.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/bidi/bidi_state.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/context/context_open.h"
#include "settings/context/parked_contexts.h"
#include "settings/environment/settings_paths.h"
#include "settings/first_run/first_run_defaults.h"
#include "settings/merge/public_fields.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/custom_sizes.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/stored_lists/stamps.h"
#include "settings/takein/devmode_takein.h"
#include "settings/takein/environment_setters.h"
#include "status/status_handlers.h"

namespace kelm {
namespace {

constexpr std::size_t kPrinterNameChars = 261;

// The user's own quality-settings set that the enable prepares in the settings ini, and the
// resource string that names it.
constexpr int kCurrentQualitySet = 128;
constexpr int kFirstQualitySet = 0;
constexpr std::uint32_t kCurrentQualitySetNameString = 922;
constexpr wchar_t kQualityFileMark = L'y';

constexpr std::uint32_t kNoPreset = 255;
constexpr std::uint32_t kFirstUserQualitySet = 32;  // kdmUserPrintMacro of quality set 1
constexpr std::uint32_t kLastUserQualitySet = 39;
constexpr std::int32_t kLevelWithoutStoredQualitySet = 6;
constexpr std::uint32_t kLayoutOutputPaper = 1;

constexpr std::uint32_t kFallbackModel = 130;
constexpr std::uint32_t kLargeMemoryClass = 160;
constexpr std::uint32_t kSmallMemoryClass = 32;
constexpr std::uint32_t kResolutionNeedingMemory = 4;
constexpr std::uint32_t kFallbackResolutionCode = 3;
constexpr std::uint32_t kFallbackDpi = 600;

constexpr std::uint32_t kPlainOutputPaper = 1024;
constexpr std::uint32_t kFitOutputPaperA = 1025;
constexpr std::uint32_t kFitOutputPaperB = 1026;

constexpr std::uint32_t kExportDriver = 1;
constexpr std::uint32_t kQueryWithoutResults = 1;  // RestoreBidiState: query when the flag is off
constexpr std::int32_t kResolutionByCode = 1;      // GetResolutionMode: item 152 holds it
constexpr std::uint16_t kWindows9xSpecVersion = 0x400;

// The take-in of a DEVMODE that the interface re-checks. The system header's wide-name macro of
// the document-properties call would rename the flag.
#pragma push_macro("DocumentProperties")
#undef DocumentProperties
constexpr std::uint32_t kRevalidateTakeIn = TakeInFlag::WithoutSheet | TakeInFlag::DocumentProperties |
                                            TakeInFlag::ApplicationInterface | TakeInFlag::Modify |
                                            TakeInFlag::Copy;
#pragma pop_macro("DocumentProperties")

constexpr std::uint32_t kFlagsWithDevmode =
    KELM_DEVMODE_DEFAULTS | KELM_DEVMODE_STORED | KELM_DEVMODE_CURRENT;

bool IsEmptyName(const char* name) { return name == nullptr || name[0] == '\0'; }

// The name must not be null, since the string view measures it; both callers up the chain reject
// null and empty names first. The zero-filled array ends the result at the first terminator.
std::wstring WidePrinterName(const char* name) {
    std::array<wchar_t, kPrinterNameChars> wide{};
    AnsiToWide(wide, std::string_view(name));
    return std::wstring(wide.data());
}

// The spooler's DEVMODE of the printer, asked for and dropped: the call runs the user-interface
// library in this process.
void AskSpoolerDevmode(HANDLE printer, std::wstring& name) {
    // With no mode bits and no buffer the call answers the bytes needed, private driver data
    // included; a negative answer is a failure.
    const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
    if (size <= 0)
        return;
    std::vector<std::uint8_t> devmode(static_cast<std::size_t>(size));
    DocumentPropertiesW(nullptr, printer, name.data(), reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr,
                        DM_OUT_BUFFER);
}

std::unique_ptr<ApiContextExtension> MakeExtension(const PrinterContext& context) {
    // The non-throwing allocations let the enable go on when memory is short: a missing extension,
    // an empty snapshot or missing saved settings does not stop the context from being handed out.
    std::unique_ptr<ApiContextExtension> extension(new (std::nothrow) ApiContextExtension);
    if (extension == nullptr)
        return nullptr;
    try {
        // Sized for the newest level and not the current one, so a later change of level leaves
        // the size as it is.
        extension->snapshot.resize(IdentifierCountsAt(IdentifierSide::Status, kNewestApiLevel).high);
    } catch (const std::bad_alloc&) {
        extension->snapshot.clear();
    }
    extension->savedSettings.reset(new (std::nothrow) SettingsBuffer);
    if (extension->savedSettings != nullptr && context.settings != nullptr)
        *extension->savedSettings = *context.settings;
    extension->lastError = KELM_ERROR_NONE;
    return extension;
}

// The quality file of the first set with "y" before its extension, kept as the current quality
// settings' set, and that set's name.
void PrepareCurrentQualitySet(PrinterContext& context) {
    // The mark replaces the last character before the extension and is not inserted: "set0.dat" of
    // set 0 becomes "sety.dat" under the key of set 128.
    std::wstring file =
        ReadIniString(GetPrinterSectionName(context), FormatQualitySetKey(kFirstQualitySet).c_str(), L"",
                      kPathChars, GetSettingsIniPath(context));
    const std::size_t dot = file.rfind(L'.');
    // A name without a dot, or with its only dot in front, has no character to replace. The file
    // key is then left alone, while the name key below is still written.
    if (dot != std::wstring::npos && dot > 0) {
        file[dot - 1] = kQualityFileMark;
        WriteStoredListKey(context, FormatQualitySetKey(kCurrentQualitySet), file);
    }
    std::array<wchar_t, kActionTextChars> name{};
    LoadResourceString(context, kCurrentQualitySetNameString, name, false);
    WriteStoredListKey(context, FormatQualitySetKey(kCurrentQualitySet) + L"Name", name.data());
}

// The interface's own watermark: the first stored one without its text, kept uncounted.
void PrepareOwnWatermark(ApiContext& api) {
    if (IsCurrentStampStored(api))
        return;
    PrinterContext& context = *api.context;
    // Loading the stamp goes through the context's own items, so the snapshot brackets the work.
    // The save has to come before the pop, while the items still hold the stamp with its text
    // emptied.
    PushSettingsSnapshot(context);
    LoadStamp(context, 0);
    SetRowString(context, FindItemRow(context, Item::wdmWmCharName), L"");
    SaveStamp(context, kUncountedStamp);
    PopSettingsSnapshot(context, true);
}

// Clears the handles without closing them: they belong to the local owner in EnableContext, which
// closes the printer when it returns, and pointers left here would outlive it.
void RestoreContextPrinter(PrinterContext& context) {
    context.printer = nullptr;
    context.secondPrinter = nullptr;
}

// Each early return frees what was acquired so far, as the printer and the context sit in owning
// locals. Ownership leaves only with the final release, and DisableDriverContext takes it back.
ApiContext* EnableContext(const char* printerName) {
    std::wstring name = WidePrinterName(printerName);
    UniquePrinter printer;
    if (!OpenPrinterW(name.data(), printer.put(), nullptr) || !printer)
        return nullptr;
    AskSpoolerDevmode(printer.get(), name);
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer.get(), printer.get(), OpenMode::ApplicationInterface);
    if (context == nullptr)
        return nullptr;
    auto api = std::make_unique<ApiContext>();
    api->context = std::move(context);
    api->printerScopes = 1;  // the enable's own handle stands for every nested scope
    ResetShiftIfUnsupported(*api);
    // Kept for calls made after the enable, such as the Windows 9x field query, which names the
    // printer instead of using a handle.
    api->context->work.printerName = name;
    {
        GrantedLevelScope granted;
        api->extension = MakeExtension(*api->context);
    }
    SetEnvironmentBytes(*api->context);
    api::SetOsKind(*api->context);
    PrepareCurrentQualitySet(*api->context);
    PrepareOwnWatermark(*api);
    // Count and handles are reset together, so the context is handed out holding no printer; later
    // requests open their own ApiPrinterScope.
    api->printerScopes = 0;
    RestoreContextPrinter(*api->context);
    return api.release();
}

bool WithUserBidi(std::uint32_t flags) { return (flags & KELM_DEVMODE_USER_BIDI) != 0; }

// The caller asked for the printer's bidirectional results: the user's own when that user keeps
// them, then the state restored, with a quiet query of the printer when no valid results are kept.
void LoadUserBidiWhenAsked(PrinterContext& context, std::uint32_t flags) {
    if (!WithUserBidi(flags))
        return;
    if (IsUserBidiFlagOn(context))
        LoadUserBidiResults(context);
    RestoreBidiState(context, kQueryWithoutResults);
}

// The order matters: the model's defaults replace the settings first, and the platform values,
// device settings and job identity are then laid over them. Moving the first call down would lose
// those.
void TakeModelDefaults(ApiContext& api, std::uint32_t flags) {
    PrinterContext& context = *api.context;
    SetDefaultDevmode(context);
    ApplyPlatformDefaults(api);
    PrepareDevmodeForApi(api, flags);
    FreeFontTableItems(context);
    LoadDeviceSettingsAndBidi(context);
    LoadUserBidiWhenAsked(context, flags);
    LoadDeviceSettings(context.printer, DeviceSettingsKind::Document, context);
    LoadJobIdentity(api, JobControlKind::JobIdentityAndUserCode);
    SetLocaleIdFromUserLocale(context);
    // Set ahead of the revalidation, so the paper is checked along with the other settings.
    if (context.model.driverType == kExportDriver)
        SetItemValue(context, Item::dmPaperSize, context.work.firstRun.paper);
    RevalidateKeepingFinishing(api);
}

bool TakeStoredSettings(ApiContext& api, std::uint32_t flags) {
    PrinterContext& context = *api.context;
    FreeFontTableItems(context);
    // Built in a local first: when it fails, the context keeps its previous settings buffer and
    // the request ends with an error.
    std::unique_ptr<SettingsBuffer> stored = CreateContextDevmode(context, context.work.kind);
    if (stored == nullptr)
        return false;
    // The old buffer is destroyed here, so a pointer or span into its bytes must not be kept
    // across this line.
    context.settings = std::move(stored);
    LoadDeviceSettingsAndBidi(context);
    PrepareDevmodeForApi(api, flags);
    LoadUserBidiWhenAsked(context, flags);
    ResetShiftIfUnsupported(api);
    // With the margin function off, margin values that came with the stored settings are reset
    // before the revalidation.
    if (GetItemValue(context, Item::kdmFuncSelectMargin) == 0)
        ResetMarginSettings(api);
    LoadJobIdentity(api, JobControlKind::JobIdentityAndUserCode);
    // These two flags describe the present session and user, so they are written over whatever the
    // stored settings held.
    SetTerminalServerFlag(context, IsTerminalServer(context.printer) ? Value::KDMTSE_ON : Value::KDMTSE_OFF);
    SetAdminFlag(context, IsAdministrator() ? Value::KDMADMIN_ON : Value::KDMADMIN_OFF);
    RevalidateKeepingFinishing(api);
    return true;
}

void TakeCurrentSettings(ApiContext& api, std::uint32_t flags) {
    PrinterContext& context = *api.context;
    PrepareDevmodeForApi(api, flags);
    if (GetResolutionMode(api) == kResolutionByCode)
        ApplyResolutionTransact(api);
    // The fallback sets both directions and the code, then copies the items into the public
    // fields. The revalidation below takes in the current DEVMODE, and public fields still at the
    // old resolution would disagree with the items.
    if (NeedsResolutionFallback(api)) {
        SetItemValue(context, Item::kdmDstResolutionW, kFallbackDpi);
        SetItemValue(context, Item::kdmDstResolutionH, kFallbackDpi);
        SetItemValue(context, Item::kdmDstResolutionBoth, kFallbackResolutionCode);
        SyncPublicFieldsFromItems(GetCurrentDevmode(context), context, RecoupleMode::UserInterface);
    }
    RevalidateKeepingFinishing(api);
    // Saved after the revalidation, so that set 128 receives the checked values. Both conditions
    // are needed: the user set switched on and the current set selected.
    if (GetItemValue(context, Item::kdmUseUserMacro) == 1 &&
        GetItemValue(context, Item::kdmUserPrintMacro) == KELM_CURRENT_QUALITY_SET)
        SaveQualitySetByIndex(context, kCurrentQualitySet);
}

// Windows 9x asks the spooler once for the DEVMODE fields before anything else; the answer is not
// used.
void AskFieldsOn9x(ApiContext& api) {
    if (!IsWindows9x())
        return;
    DeviceCapabilitiesW(api.context->work.printerName.c_str(), nullptr, DC_FIELDS, nullptr, nullptr);
}

// No buffer size is passed, so the caller's buffer must hold the full returned size. A null buffer
// asks for the size only, but the request has done all its work on the settings by then. The
// settings must exist, which the callers check.
std::int32_t HandOutDevmode(PrinterContext& context, DEVMODEW* devmode) {
    const std::size_t size = GetDevmodeSize();
    if (devmode != nullptr)
        std::memcpy(devmode, context.settings->bytes.data(), size);
    return static_cast<std::int32_t>(size);
}

std::int32_t Fail(ApiContext& api, std::int32_t code) {
    SetApiError(api, code);
    return KELM_FAILED;
}

// The first matching flag wins: 6 (stored and current) loads the stored settings, 3 the defaults.
// The printer is opened before the flags are tested, so a printer that cannot be opened is
// reported ahead of a bad flag.
std::int32_t GetDevmodeOf(ApiContext& api, std::uint32_t flags, DEVMODEW* devmode) {
    // Has to live to the end of the function, because the steps below use the context's printer
    // handle.
    ApiPrinterScope scope(api);
    if (!scope.IsOpen() || api.context->settings == nullptr)
        return Fail(api, KELM_ERROR_FAILED);
    AskFieldsOn9x(api);
    if ((flags & KELM_DEVMODE_DEFAULTS) != 0) {
        TakeModelDefaults(api, flags);
    } else if ((flags & KELM_DEVMODE_STORED) != 0) {
        if (!TakeStoredSettings(api, flags))
            return Fail(api, KELM_ERROR_FAILED);
    } else if ((flags & KELM_DEVMODE_CURRENT) != 0) {
        TakeCurrentSettings(api, flags);
    } else {
        return Fail(api, KELM_ERROR_FLAGS);
    }
    return HandOutDevmode(*api.context, devmode);
}

// The caller's DEVMODE is read as the bytes its size fields claim: it need not be aligned.
std::int32_t MergeCallerDevmode(ApiContext& api, DEVMODEW* devmode, std::span<const std::uint8_t> input) {
    ApiPrinterScope scope(api);
    if (!scope.IsOpen() || api.context->settings == nullptr)
        return Fail(api, KELM_ERROR_FAILED);
    AskFieldsOn9x(api);
    RevalidateKeepingFinishing(api, input);
    PrepareDevmodeForApi(api, KELM_DEVMODE_MERGE);
    ResetShiftIfUnsupported(api);
    if (GetItemValue(*api.context, Item::kdmFuncSelectMargin) == 0)
        ResetMarginSettings(api);
    LoadJobIdentity(api, JobControlKind::JobIdentityAndUserCode);
    RevalidateKeepingFinishing(api);
    return HandOutDevmode(*api.context, devmode);
}

// kdmUseUserMacro on with a stored quality set: that set's colour planes, nothing else of it.
void ApplyUserQualitySet(PrinterContext& context) {
    // Selections 32 to 39 map to indexes 0 to 7, so 34 applies index 2. The range test comes
    // before the subtraction, which would wrap for a smaller unsigned value.
    const std::uint32_t selection = GetItemValue(context, Item::kdmUserPrintMacro);
    if (GetItemValue(context, Item::kdmUseUserMacro) != 1 || selection < kFirstUserQualitySet ||
        selection > kLastUserQualitySet)
        return;
    constexpr std::array<ItemId, 4> kPlanes{Item::kdmPlaneUseCMYKCyan, Item::kdmPlaneUseCMYKMagenta,
                                            Item::kdmPlaneUseCMYKYellow, Item::kdmPlaneUseCMYKBlack};
    std::array<std::uint32_t, kPlanes.size()> planes{};
    PushSettingsSnapshot(context);
    ApplyQualitySetByIndex(context, static_cast<int>(selection - kFirstUserQualitySet));
    // The planes are read between applying the set and popping the snapshot: the pop undoes the
    // whole set, and these four values are then written back alone.
    for (std::size_t i = 0; i < kPlanes.size(); ++i)
        planes[i] = GetItemValue(context, kPlanes[i]);
    PopSettingsSnapshot(context, true);
    for (std::size_t i = 0; i < kPlanes.size(); ++i)
        SetItemValue(context, kPlanes[i], planes[i]);
}

// The private header as Windows 9x keeps it: two signatures with a zero word each, the driver
// ini name and the two version texts in 16 ANSI bytes each, then zero bytes.
void WriteWindows9xPrivateHeader(PrinterContext& context) {
    constexpr char kSignature[4] = {'K', 'E', 'L', 'M'};
    // Counted in bytes: 4 of signature and 4 of zero.
    constexpr std::size_t kSignatureWords = 8;
    constexpr std::size_t kTextBytes = 16;
    constexpr std::size_t kTrailingZeroBytes = 8 + 1 + 32 + 32;
    std::uint8_t* header = context.settings->bytes.data() + GetPublicDevmodeSize();
    std::size_t at = 0;
    for (int copy = 0; copy < 2; ++copy) {
        std::memcpy(header + at, kSignature, sizeof kSignature);
        std::memset(header + at + sizeof kSignature, 0, kSignatureWords - sizeof kSignature);
        at += kSignatureWords;
    }
    for (const wchar_t* text :
         {context.model.settingsIniName, context.model.versionText1, context.model.versionText2}) {
        // The conversion is given 15 of the 16 bytes, so the last one stays zero and ends the
        // text. A null text leaves all 16 bytes zero.
        std::array<char, kTextBytes> ansi{};
        if (text != nullptr)
            WideToAnsi(std::span<char>(ansi.data(), ansi.size() - 1), text);
        std::memcpy(header + at, ansi.data(), ansi.size());
        at += kTextBytes;
    }
    std::memset(header + at, 0, kTrailingZeroBytes);
}

// A finishing function's on/off item and the item with its position or type, which the
// revalidation keeps while the switch is ruled out.
struct FinishingPair {
    ItemId switchItem;
    ItemId positionItem;
};
constexpr std::array<FinishingPair, 4> kFinishingPairs{{
    {Item::kdmFuncSelectDuplex, Item::kdmDuplexType},
    {Item::kdmFuncSelectStaple, Item::kdmStapleType},
    {Item::kdmFuncSelectPunch, Item::kdmPunchType},
    {Item::kdmFuncSelectFold, Item::kdmFoldType},
}};

// Tests value 0 of the option linked to the switch; a switch without a linked option counts as not
// ruled out.
bool IsSwitchRuledOut(ApiContext& api, ItemId switchItem) {
    const OptionNode* option = FindLinkedOptionNode(api, switchItem);
    return option != nullptr && IsValueDisabled(*api.context, option, 0);
}

}  // namespace

// A grant above 3 leaves the current level alone until InitApiLevel raises it: with 8 in the ini
// and no earlier call, granted is 8 and current stays 3. A grant of 2 lowers both at once.
std::int32_t CheckApiLevel(const char* printerName) {
    if (IsEmptyName(printerName))
        return 0;
    std::int32_t level = ReadApiLevel(printerName);
    if (level == KELM_FAILED)
        level = kDefaultApiLevel;
    else
        level = std::clamp(level, 0, kNewestApiLevel);
    ApiLevelBlock& block = ApiLevels();
    block.granted = level;
    if (level <= kDefaultApiLevel)
        block.current = level;
    return level;
}

std::int32_t InitApiLevel(std::int32_t flag, const KELM_INIT_INFO* info) {
    // Without the record the level the program can handle is unknown: a level above the one it
    // was written for would hand it larger records and bitmaps than it allocated.
    if (flag == 0 || info == nullptr)
        return 0;
    ApiLevelBlock& block = ApiLevels();
    block.current = block.granted;
    // With 8 granted, a record of 5 gives 5 and a record of 12 gives 8. The comparison is
    // unsigned, so a huge record level cannot pass for a negative one; a checked grant is 0 to 10,
    // so its cast keeps the value.
    if (info->level < static_cast<std::uint32_t>(block.granted))
        block.current = static_cast<std::int32_t>(info->level);
    return 1;
}

ApiContext* EnableDriverContext(const char* printerName) {
    if (IsEmptyName(printerName))
        return nullptr;
    CheckApiLevel(printerName);
    {
        // The bitmaps are built from the current level, which may still be lower than the grant.
        // The scope raises it for the build and puts it back before the context is opened.
        GrantedLevelScope granted;
        BuildSupportedIdBitmaps();
    }
    return EnableContext(printerName);
}

void DisableDriverContext(ApiContext* api) {
    if (api == nullptr)
        return;
    // Takes back the pointer released by the enable; the caller must not use it again, not even
    // for a second disable.
    std::unique_ptr<ApiContext> owned(api);
    owned->extension.reset();
    ClosePrinterContext(std::move(owned->context));
    // Comes after the close, so that this context is covered too if closing it has parked it.
    ExpireParkedContexts(true);
}

std::int32_t GetApiDevmode(ApiContext* api, std::uint32_t flags, DEVMODEW* devmode) {
    // Without a context there is nowhere to record an error, so the return value is all the caller
    // gets.
    if (api == nullptr || api->context == nullptr)
        return KELM_FAILED;
    return GetDevmodeOf(*api, flags, devmode);
}

std::int32_t GetApiDevmodeEx(ApiContext* api, std::uint32_t flags, DEVMODEW* devmode, const DEVMODEW* input) {
    // One of these bits is enough to ignore the input: 9 (merge and defaults) gives the plain
    // defaults. Past this test the flags must be exactly the merge flag.
    if ((flags & kFlagsWithDevmode) != 0)
        return GetApiDevmode(api, flags, devmode);
    if (api == nullptr || api->context == nullptr)
        return KELM_FAILED;
    if (flags != KELM_DEVMODE_MERGE)
        return Fail(*api, KELM_ERROR_FLAGS);
    if (input == nullptr)
        return Fail(*api, KELM_ERROR_NO_RECORD);
    return MergeCallerDevmode(*api, devmode, ClaimedDevmodeBytes(input));
}

// The context goes back to the caller when the request fails as well. An error code set on the
// temporary driver context is gone with it, leaving the return value as the only report.
std::int32_t GetDefaultDevmodeOfContext(std::unique_ptr<PrinterContext>& context, DEVMODEW* devmode) {
    if (context == nullptr)
        return KELM_FAILED;
    ApiContext api;
    api.context = std::move(context);
    api.printerScopes = 1;  // the caller's handle serves the call
    const std::int32_t result = GetDevmodeOf(api, KELM_DEVMODE_DEFAULTS, devmode);
    context = std::move(api.context);
    return result;
}

void ApplyPlatformDefaults(ApiContext& api) {
    PrinterContext& context = *api.context;
    const bool windows9x = IsWindows9x();
    if (windows9x) {
        SetItemValue(context, Item::dmSpecVersion, kWindows9xSpecVersion);
        // The bit is added to the existing mask, so the fields already marked valid stay marked.
        SetItemValue(context, Item::dmFields, GetItemValue(context, Item::dmFields) | DM_MEDIATYPE);
    }
    api::SetOsKind(context);
    if (windows9x)
        WriteWindows9xPrivateHeader(context);
}

void PrepareDevmodeForApi(ApiContext& api, std::uint32_t flags) {
    PrinterContext& context = *api.context;
    SetItemValue(context, Item::kdmUIModeChange, 0);
    SetPresentUiModeTab(context);
    ClearPageRequests(context, kFreeSizeTableLoaded);
    // Current settings keep their preset and quality selection. A merge clears only the preset;
    // the stored settings also take the user set's planes at level 5, but not at level 6.
    if ((flags & KELM_DEVMODE_CURRENT) == 0) {
        SetItemValue(context, Item::kdmPresetNo, kNoPreset);
        if ((flags & KELM_DEVMODE_DEFAULTS) != 0) {
            SetItemValue(context, Item::kdmUseUserMacro, 0);
            SetItemValue(context, Item::kdmUserPrintMacro, 0);
        } else if ((flags & KELM_DEVMODE_STORED) != 0 && CurrentApiLevel() < kLevelWithoutStoredQualitySet) {
            ApplyUserQualitySet(context);
        }
    }
    // Runs last, so that the layout is worked out from the settings as changed above.
    UpdateLayout(api, kLayoutOutputPaper);
}

bool NeedsResolutionFallback(ApiContext& api) {
    PrinterContext& context = *api.context;
    if (GetItemValue(context, Item::kdmMachineID) != kFallbackModel)
        return false;
    // Both items must be non-zero for the larger class: the memory to compare with is then 160,
    // otherwise 32.
    const bool largeMemory = GetItemValue(context, Item::kdmOutOptionSupportCFUnit) != 0 &&
                             GetItemValue(context, Item::kdmOutputOptionTypeCFUnit) != 0;
    const std::uint32_t memoryClass = largeMemory ? kLargeMemoryClass : kSmallMemoryClass;
    if (!FitsPageSizeLimit(api))
        return true;
    // All four must hold. With duplex installed and on, memory 32 and resolution code 4 ask for
    // the fallback when the class is 32; memory 64 does not. The fallback sets code 3, so this
    // test is false afterwards.
    return IsDuplexUnitInstalled(context) && GetItemValue(context, Item::kdmFuncSelectDuplex) != 0 &&
           GetItemValue(context, Item::kdmPrinterMemory) == memoryClass &&
           GetItemValue(context, Item::kdmDstResolutionBoth) == kResolutionNeedingMemory;
}

// Saves what the take-in could disturb, runs it, then puts those values back. Without a caller's
// DEVMODE it takes in the context's own, which makes it a plain re-check; without settings it does
// nothing.
void RevalidateKeepingFinishing(ApiContext& api, std::span<const std::uint8_t> devmode) {
    PrinterContext& context = *api.context;
    if (context.settings == nullptr)
        return;
    struct Kept {
        bool ruledOut = false;
        std::uint32_t position = 0;
    };
    std::array<Kept, kFinishingPairs.size()> kept{};
    for (std::size_t i = 0; i < kFinishingPairs.size(); ++i) {
        kept[i].ruledOut = IsSwitchRuledOut(api, kFinishingPairs[i].switchItem);
        if (kept[i].ruledOut)
            kept[i].position = GetItemValue(context, kFinishingPairs[i].positionItem);
    }
    // Mode 1 is switched to 0 for the take-in and set again afterwards, whatever the take-in left
    // there.
    const bool perObject = GetItemValue(context, Item::kdmAdjustMode) == 1;
    if (perObject)
        SetItemValue(context, Item::kdmAdjustMode, 0);

    // The current DEVMODE lies in the buffer that the take-in writes to, so it is copied first;
    // reading and writing the same bytes would mix old and new values.
    std::vector<std::uint8_t> copy;
    std::span<const std::uint8_t> incoming;
    if (!devmode.empty()) {
        incoming = devmode;
    } else {
        const std::span<const std::uint8_t> current = GetCurrentDevmode(context);
        copy.assign(current.begin(), current.end());
        incoming = copy;
    }
    // A caller's DEVMODE need not be aligned: its fields are read by their bytes.
    constexpr std::uint32_t kCustomSizeFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
    const std::int16_t length = PublicField::PaperLength.Get(incoming);
    const std::int16_t width = PublicField::PaperWidth.Get(incoming);
    // The size must reach dmScale, the field right after the paper width, so that both lengths lie
    // within the given bytes. Both field bits and two non-zero lengths are needed; one alone is no
    // custom size.
    const bool customSize = incoming.size() >= offsetof(DEVMODEW, dmScale) &&
                            (PublicField::Fields.Get(incoming) & kCustomSizeFields) == kCustomSizeFields &&
                            length != 0 && width != 0;
    TakeDevmode(context, incoming, kRevalidateTakeIn);
    if (customSize) {
        // The size is written back after the take-in and the paper-size bit is cleared, so the
        // lengths decide the paper: field bits 0xE (size, length, width) become 0xC.
        const std::span<std::uint8_t> current = GetCurrentDevmode(context);
        PublicField::PaperLength.Set(current, length);
        PublicField::PaperWidth.Set(current, width);
        PublicField::Fields.Set(current,
                                (PublicField::Fields.Get(current) | kCustomSizeFields) & ~DM_PAPERSIZE);
    }

    if (perObject)
        SetItemValue(context, Item::kdmAdjustMode, 1);
    for (std::size_t i = 0; i < kFinishingPairs.size(); ++i) {
        // Tested again because the take-in may have changed the options: a position is put back
        // only if its switch was ruled out before and still is.
        if (kept[i].ruledOut && IsSwitchRuledOut(api, kFinishingPairs[i].switchItem))
            SetItemValue(context, kFinishingPairs[i].positionItem, kept[i].position);
    }
    const std::uint32_t outputPaper = GetItemValue(context, Item::kdmOutPaperSize);
    if (outputPaper == kFitOutputPaperA || outputPaper == kFitOutputPaperB)
        SetItemValue(context, Item::kdmOutPaperSize, kPlainOutputPaper);
    // Collation follows the sort function, overriding what the incoming DEVMODE said.
    SetItemValue(context, Item::dmCollate, GetItemValue(context, Item::kdmFuncSelectSort) != 0 ? 1 : 0);
}

}  // namespace kelm
