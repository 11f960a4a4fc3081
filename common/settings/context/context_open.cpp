#include "settings/context/context_open.h"

#include <utility>

#include "model/cache/option_database_loader.h"
#include "model/extensions/page_extension_dispatch.h"
#include "platform/driver_mutex.h"
#include "platform/spooler.h"
#include "platform/spooler_reads.h"
#include "settings/bidi/bidi_state.h"
#include "settings/context/conversion_flag.h"
#include "settings/context/parked_contexts.h"
#include "settings/context/saved_settings.h"
#include "settings/environment/names.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/provisioning/provisioning.h"
#include "settings/resources/display_language.h"
#include "settings/takein/devmode_takein.h"

namespace kelm {
namespace {

// Kinds from this one on have no option database and no settings.
constexpr std::uint16_t kFirstKindWithoutSettings = 4;
// The kind of a full open, which always loads the stored device settings.
constexpr std::uint16_t kFullKind = 0;
// Set-up and conversion kind that never asks for the driver's name.
constexpr std::uint16_t kKindWithoutDriverName = 2;

std::uint32_t EffectiveMode(std::uint32_t mode) {
    if (ConversionInProgress())
        mode |= OpenMode::ConversionOrEvent;
    return mode == OpenMode::Rendering ? OpenMode::RenderingStored : mode;
}

// The option database and the settings of a kind that has them. Both load under the driver
// mutex; one hold for the two waits for it once.
bool LoadContextSettings(PrinterContext& context, std::uint16_t openFlags) {
    const std::uint16_t kind = context.work.kind;
    const DriverMutexHold hold(&context);
    context.options = LoadOptionDatabase(context);
    if (context.options == nullptr)
        return false;
    context.settings = CreateContextDevmode(context, kind);
    if (context.settings == nullptr)
        return false;
    if (kind == kFullKind || (openFlags & OpenFlag::ForceDeviceLoad) != 0)
        LoadDeviceSettingsAndBidi(context);
    return true;
}

}  // namespace

std::unique_ptr<PrinterContext> OpenPrinterContext(PrinterHandle printer, PrinterHandle secondPrinter,
                                                   std::uint32_t mode) {
    return CreatePrinterContext(printer, secondPrinter, 0, mode);
}

std::unique_ptr<PrinterContext> OpenPrinterContextEx(PrinterHandle printer, PrinterHandle secondPrinter,
                                                     std::uint16_t openFlags, std::uint32_t mode) {
    return CreatePrinterContext(printer, secondPrinter, openFlags, mode);
}

std::unique_ptr<PrinterContext> CreatePrinterContext(PrinterHandle printer, PrinterHandle secondPrinter,
                                                     std::uint16_t openFlags, std::uint32_t mode) {
    mode = EffectiveMode(mode);
    const SpoolerReadScope reads;
    if (std::unique_ptr<PrinterContext> parked = TakeParkedPrinterContext(printer, openFlags, mode))
        return parked;
    // The printer's information names its driver and holds its stored DEVMODE. Settings made
    // without it would be the defaults of another section: a spooler that cannot answer fails
    // the open. The answer is kept for the rest of the open, whose reads of it cannot fail then.
    if ((openFlags & OpenFlag::KindMask) < kFirstKindWithoutSettings &&
        !GetPrinterInfo<PRINTER_INFO_2W>(printer))
        return nullptr;

    auto context = std::make_unique<PrinterContext>();
    context->printer = printer;
    context->secondPrinter = secondPrinter;
    PrepareContextTables(*context, openFlags, mode);
    context->work.openFlags = openFlags;
    const std::uint16_t kind = context->work.kind;
    if (kind != kKindWithoutDriverName && kind < kFirstKindWithoutSettings)
        GetDriverName(*context);
    LoadPageExtensions(*context);
    if (kind < kFirstKindWithoutSettings) {
        if (!LoadContextSettings(*context, openFlags))
            return nullptr;
        if (kind == kFullKind)
            HandOverProvisionedJobData(*context);
        SaveSettingsCopy(*context);
    }
    CacheContextLanguageCode(*context);
    context->work.openComplete = true;
    return context;
}

void ClosePrinterContext(std::unique_ptr<PrinterContext> context) {
    DestroyPrinterContext(std::move(context), 0);
}

void ClosePrinterContextEx(std::unique_ptr<PrinterContext> context, std::uint16_t closeFlags) {
    DestroyPrinterContext(std::move(context), closeFlags);
}

void DestroyPrinterContext(std::unique_ptr<PrinterContext> context, std::uint16_t closeFlags) {
    // A context owns all it holds, so the one that parking hands back goes with this scope.
    ParkPrinterContext(std::move(context), closeFlags);
}

}  // namespace kelm
