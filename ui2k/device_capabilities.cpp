#include "device_capabilities.h"

#include <winspool.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "caller_devmode.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/public_fields.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "platform/spooler.h"
#include "printer_by_name.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/context/context_open.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/paper/custom_size_table.h"
#include "settings/resources/resource_libraries.h"
#include "settings/setup/user_upgrade.h"
#include "settings/takein/devmode_takein.h"

namespace kelm::ui {
namespace {

constexpr DWORD kFailed = 0xffffffff;

constexpr ItemId kTrayCount = 32;  // kdmTrayField0-31, and the paper items from kdmTray1Paper on
constexpr std::uint32_t kTakeInFlags = TakeInFlag::DeviceCapabilities | TakeInFlag::Modify;

constexpr std::size_t kPersonalityChars = 32;
constexpr wchar_t kPersonality[] = L"KELM";
constexpr wchar_t kPagesPerMinuteKey[] = L"PPM";
constexpr DWORD kFrontFuncSubstitutesFonts = 0x1;

DWORD FromList(std::int32_t answer) { return static_cast<DWORD>(answer); }

const ModelRecord& Model() { return *GetModelDescriptor().model; }

// Answers from the settings of a context opened for the call.

DWORD AnswerFields(PrinterContext& context, void*) {
    return PublicField::Fields.Get(GetCurrentDevmode(context));
}

DWORD AnswerPapers(PrinterContext& context, void* output) {
    return FromList(ListPaperCodes(context, static_cast<std::uint16_t*>(output), Item::dmPaperSize));
}

DWORD AnswerPaperSizes(PrinterContext& context, void* output) {
    return FromList(ListPaperSizes(context, static_cast<PaperSizePoint*>(output), Item::dmPaperSize));
}

DWORD AnswerBins(PrinterContext& context, void* output) {
    return FromList(ListBinCodes(context, static_cast<std::uint16_t*>(output), Item::dmDefaultSource));
}

DWORD AnswerBinNames(PrinterContext& context, void* output) {
    return FromList(
        ListBinNames(context, static_cast<wchar_t*>(output), kBinNameChars, Item::dmDefaultSource));
}

DWORD AnswerPaperNames(PrinterContext& context, void* output) {
    return FromList(
        ListPaperNames(context, static_cast<wchar_t*>(output), kPaperNameChars, Item::dmPaperSize));
}

DWORD AnswerResolutions(PrinterContext& context, void* output) {
    return FromList(ListResolutions(context, static_cast<ResolutionPair*>(output)));
}

DWORD AnswerTrueType(PrinterContext& context, void*) {
    const bool substitutes = (GetItemValue(context, Item::kdmFrontFunc) & kFrontFuncSubstitutesFonts) != 0;
    return substitutes ? DCTT_BITMAP | DCTT_SUBDEV : DCTT_BITMAP;
}

DWORD AnswerNothing(PrinterContext&, void*) { return kFailed; }

struct ReadyPaper {
    std::uint32_t code;
    std::uint32_t valueId;
};

// The papers of the fitted trays, each once, in tray order; named in slots of kPaperNameChars, a
// stored custom size by the name kept in the custom-size table.
DWORD AnswerMediaReady(PrinterContext& context, void* output) {
    std::vector<ReadyPaper> papers;
    for (ItemId tray = 0; tray < kTrayCount; ++tray) {
        if (GetItemValue(context, static_cast<ItemId>(Item::kdmTrayField0 + tray)) == 0)
            continue;
        const auto paperItem = static_cast<ItemId>(Item::kdmTray1Paper + tray);
        const std::uint32_t code = GetItemValue(context, paperItem);
        if (code == 0 || std::any_of(papers.begin(), papers.end(),
                                     [&](const ReadyPaper& paper) { return paper.code == code; }))
            continue;
        papers.push_back({code, GetItemValueId(context, paperItem)});
    }
    if (output != nullptr) {
        auto* names = static_cast<wchar_t*>(output);
        for (std::size_t index = 0; index < papers.size(); ++index) {
            const std::span<wchar_t> slot(names + index * kPaperNameChars, kPaperNameChars);
            std::fill(slot.begin(), slot.end(), L'\0');
            if (IsStoredFreeSizePaper(papers[index].code))
                CopyFreeSizeName(context, papers[index].code, slot);
            else
                LoadResourceString(context, papers[index].valueId, slot, true);
        }
    }
    return static_cast<DWORD>(papers.size());
}

DWORD AnswerCollate(PrinterContext& context, void*) { return CanCollate(context) ? 1 : 0; }

DWORD AnswerStaple(PrinterContext& context, void*) {
    return HasAllowedCommandValue(context, Item::kdmStapleType) ? 1 : 0;
}

// Answers from the printer without a context.

DWORD AnswerDuplex(HANDLE printer, void*) {
    const auto& items = GetModelDescriptor().items;
    const auto row = std::find_if(items.begin(), items.end(), [](const ItemRow& item) {
        return item.id == Item::kdmSourceOptionTypeDuplex;
    });
    if (row == items.end() || row->valueName == nullptr)
        return kFailed;
    std::uint32_t value = 0;
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, const_cast<wchar_t*>(row->valueName), &type, reinterpret_cast<BYTE*>(&value),
                        sizeof value, &needed) != ERROR_SUCCESS)
        return kFailed;
    return value != 0 ? 1 : 0;
}

// Pages per minute from the driver's section of the install list; 0 without memory for the names.
DWORD AnswerPrintRate(HANDLE printer, void*) {
    try {
        return ReadIniInt(CopyDriverName(printer, Model()), kPagesPerMinuteKey, 0,
                          CopyInstallListPath(printer, Model()));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The colour bit of the printer's stored DEVMODE, read within its own size fields.
DWORD AnswerColorDevice(HANDLE printer, void*) {
    const SpoolerInfo<PRINTER_INFO_2W> info = GetPrinterInfo<PRINTER_INFO_2W>(printer);
    if (!info || info->pDevMode == nullptr)
        return kFailed;
    const std::span<const std::uint8_t> stored = CallerDevmode(info->pDevMode);
    std::vector<std::uint8_t> copy(GetDevmodeSize());
    std::memcpy(copy.data(), stored.data(), std::min(stored.size(), copy.size()));
    return IsColorMachineDevmode(copy) ? 1 : 0;
}

// Answers of constants and of the model record.

DWORD AnswerMinExtent(void* output) {
    return GetMinPaperExtent(Model(), static_cast<PaperExtentPoint*>(output));
}
DWORD AnswerMaxExtent(void* output) {
    return GetMaxPaperExtent(Model(), static_cast<PaperExtentPoint*>(output));
}
DWORD AnswerPublicSize(void*) { return static_cast<WORD>(GetPublicDevmodeSize()); }
DWORD AnswerPrivateSize(void*) { return static_cast<WORD>(GetDevmodeSize() - GetPublicDevmodeSize()); }
DWORD AnswerSpecVersion(void*) { return Model().specVersion; }
DWORD AnswerDriverVersion(void*) { return Model().driverVersion; }
DWORD AnswerZero(void*) { return 0; }
DWORD AnswerOrientation(void*) { return GetOrientationAngle(Model()); }
DWORD AnswerCopies(void*) { return static_cast<DWORD>(static_cast<std::int16_t>(Model().maxCopies)); }
DWORD AnswerPrintRateUnit(void*) { return PRINTRATEUNIT_PPM; }

DWORD AnswerPersonality(void* output) {
    if (output != nullptr) {
        std::array<wchar_t, kPersonalityChars> slot{};
        std::copy(std::begin(kPersonality), std::end(kPersonality), slot.begin());
        std::memcpy(output, slot.data(), sizeof slot);
    }
    return 1;
}

using ContextAnswer = DWORD (*)(PrinterContext& context, void* output);
using PrinterAnswer = DWORD (*)(HANDLE printer, void* output);
using PlainAnswer = DWORD (*)(void* output);

// How one capability is answered; an index without a row answers kFailed without any work.
struct CapabilityRow {
    WORD capability;
    ContextAnswer withContext = nullptr;
    bool takesDevmode = true;  // with a context: the caller's DEVMODE is taken in first
    PrinterAnswer withPrinter = nullptr;
    PlainAnswer plain = nullptr;
};

constexpr CapabilityRow kCapabilities[] = {
    {.capability = DC_FIELDS, .withContext = AnswerFields},
    {.capability = DC_PAPERS, .withContext = AnswerPapers},
    {.capability = DC_PAPERSIZE, .withContext = AnswerPaperSizes},
    {.capability = DC_MINEXTENT, .plain = AnswerMinExtent},
    {.capability = DC_MAXEXTENT, .plain = AnswerMaxExtent},
    {.capability = DC_BINS, .withContext = AnswerBins},
    {.capability = DC_DUPLEX, .withPrinter = AnswerDuplex},
    {.capability = DC_SIZE, .plain = AnswerPublicSize},
    {.capability = DC_EXTRA, .plain = AnswerPrivateSize},
    {.capability = DC_VERSION, .plain = AnswerSpecVersion},
    {.capability = DC_DRIVER, .plain = AnswerDriverVersion},
    {.capability = DC_BINNAMES, .withContext = AnswerBinNames},
    {.capability = DC_ENUMRESOLUTIONS, .withContext = AnswerResolutions},
    {.capability = DC_FILEDEPENDENCIES, .plain = AnswerZero},
    {.capability = DC_TRUETYPE, .withContext = AnswerTrueType, .takesDevmode = false},
    {.capability = DC_PAPERNAMES, .withContext = AnswerPaperNames},
    {.capability = DC_ORIENTATION, .plain = AnswerOrientation},
    {.capability = DC_COPIES, .plain = AnswerCopies},
    {.capability = DC_BINADJUST, .withContext = AnswerNothing},
    {.capability = DC_EMF_COMPLIANT, .withContext = AnswerNothing},
    {.capability = DC_DATATYPE_PRODUCED, .withContext = AnswerNothing, .takesDevmode = false},
    {.capability = DC_COLLATE, .withContext = AnswerCollate},
    {.capability = DC_PERSONALITY, .plain = AnswerPersonality},
    {.capability = DC_PRINTRATE, .withPrinter = AnswerPrintRate},
    {.capability = DC_PRINTRATEUNIT, .plain = AnswerPrintRateUnit},
    {.capability = DC_MEDIAREADY, .withContext = AnswerMediaReady},
    {.capability = DC_STAPLE, .withContext = AnswerStaple},
    {.capability = DC_PRINTRATEPPM, .withPrinter = AnswerPrintRate},
    {.capability = DC_COLORDEVICE, .withPrinter = AnswerColorDevice},
    {.capability = DC_NUP, .plain = AnswerZero},
};

const CapabilityRow* FindCapability(WORD capability) {
    const auto row = std::find_if(std::begin(kCapabilities), std::end(kCapabilities),
                                  [&](const CapabilityRow& entry) { return entry.capability == capability; });
    return row == std::end(kCapabilities) ? nullptr : row;
}

// The DEVMODE is taken in before the answer is written: the output may be the DEVMODE's memory.
DWORD AnswerWithContext(const CapabilityRow& row, const CallPrinter& printer, void* output,
                        const DEVMODEW* devmode) {
    if (!CheckUserSettingsUpgrade(printer.get()))
        return kFailed;
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer.get(), printer.get(), OpenMode::DeviceCapabilities);
    if (context == nullptr)
        return kFailed;
    const std::uint16_t closeFlags = printer.ContextCloseFlags();
    if (row.takesDevmode && !TakeDevmode(*context, CallerDevmode(devmode), kTakeInFlags)) {
        ClosePrinterContextEx(std::move(context), closeFlags);
        return kFailed;
    }
    const DWORD answer = row.withContext(*context, output);
    ClosePrinterContextEx(std::move(context), closeFlags);
    return answer;
}

}  // namespace

DWORD AnswerDeviceCapabilities(HANDLE printer, const wchar_t* deviceName, WORD capability, void* output,
                               const DEVMODEW* devmode) {
    const CapabilityRow* row = FindCapability(capability);
    if (row == nullptr)
        return kFailed;
    if (row->plain != nullptr)
        return row->plain(output);
    const CallPrinter callPrinter(printer, deviceName);
    if (!callPrinter)
        return kFailed;
    if (row->withPrinter != nullptr)
        return row->withPrinter(callPrinter.get(), output);
    return AnswerWithContext(*row, callPrinter, output, devmode);
}

}  // namespace kelm::ui
