// The per-printer record that every entry point opens and closes.
//
// It holds only what changes: the constant model tables are shared, and the context keeps the
// change marks and run-time flags of the item rows, its own copy of the model record, the current
// and saved settings, and the work area of the settings engine and of the user interface.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kelm/font_tables.h"
#include "kelm/model.h"
#include "kelm/page_extensions.h"
#include "kelm/settings_buffer.h"

namespace kelm {

using PrinterHandle = void*;  // a spooler printer handle (HANDLE)

struct OptionDatabase;  // the printer's compiled model description

// Bits of the open flags (16-bit); the low byte is the context kind.
namespace OpenFlag {
enum : std::uint16_t {
    KindMask = 0x00ff,
    NoLock = 0x0100,         // work without the driver mutex
    NoRightsCheck = 0x0200,  // the administrator test answers yes
    ForceDeviceLoad = 0x0400,
};
}

// Bits of the open mode (32-bit), chosen by the caller.
namespace OpenMode {
enum : std::uint32_t {
    Rendering = 0x10000,          // as passed by the rendering library; kept as RenderingStored
    DocumentStart = 0x20000,      // the rendering library rebuilds a job's settings at its start
    ConversionOrEvent = 0x40000,  // machine-wide work folders even on a terminal server
    CommandBlock = 0x100000,
    ApplicationInterface = 0x200000,
    DeviceCapabilities = 0x1000000,
    DocumentPropertiesNoUi = 0x2000000,
    RenderingStored = 0x20000000,
    PropertySheets = 0x80000000,
};
}

// Bits of the flags of the latest DEVMODE take-in (ContextWorkArea::takeInFlags).
// The low bits are the caller's DM_ mode bits; each caller ORs in a bit of its own.
namespace TakeInFlag {
enum : std::uint32_t {
    Copy = 0x2,               // DM_COPY
    Prompt = 0x4,             // DM_PROMPT: a document-properties call that prompts
    Modify = 0x8,             // DM_MODIFY: every caller but the document property sheets
    DeviceEnabled = 0x10000,  // the rendering library enables a device
    DocumentStart = 0x20000,  // the rendering library starts a document
    ApplicationInterface = 0x200000,
    DeviceCapabilities = 0x1000000,
    DocumentProperties = 0x2000000,  // the take-in runs even without Modify
    DeviceSheets = 0x4000000,        // the device property sheets and the DEVMODE conversion
    JobCheck = 0x8000000,
    // Fix-ups after a settings file was loaded: its resolution stays as it is.
    SettingsFileFixUps = 0x10000000,
    WithoutSheet = 0x20000000,    // document properties without a sheet
    SharedSettings = 0x40000000,  // a shared-settings request was valid: rejected zoom values are clamped
    // Callers whose take-in reads the stored document settings again, and those whose take-in
    // runs every option's actions.
    ReloadsStoredSettings = Prompt | DocumentStart | ApplicationInterface | DeviceSheets | JobCheck,
    RunsOptionActions = ReloadsStoredSettings | DeviceCapabilities | SettingsFileFixUps,
};
}

// Change state and run-time flags of one item row, kept per context.
struct ItemState {
    std::uint16_t flags = 0;         // ItemStateFlag bits
    std::uint32_t runtimeFlags = 0;  // ItemRuntimeFlag bits
};

namespace ItemStateFlag {
enum : std::uint16_t {
    ChangeMask = 0x0003,
    Changed = 0x0001,
    StoredUnderKeyName = 0x0100,  // kept in the settings ini under its key name (page extensions' choice)
};
}

namespace ItemRuntimeFlag {
enum : std::uint32_t {
    PresetValueMap = 0x00000001,   // the item takes the preset lists' value map (user interface)
    PageRequestMask = 0x011f0000,  // posted as page requests when the item is written
    DisplayInUnits = 0x80000000,   // show the value in millimetres or inches
};
}

inline constexpr std::size_t kPathChars = 260;
inline constexpr std::size_t kActionTextChars = 1025;
inline constexpr std::size_t kEvaluatorStackSize = 256;

// The value stack of the rule evaluator. Evaluations of one context share it, and each leaves the
// depth as it found it.
struct EvaluatorStack {
    std::array<std::uint32_t, kEvaluatorStackSize> values{};
    std::uint16_t depth = 0;
};

// One designated page: a page printed on another tray, as a copy or blank, or a break.
struct DesignatedPageEntry {
    std::uint16_t page = 0;  // 0 ends the list
    std::uint16_t tray = 0;  // a wdmChapterTray value
    std::uint8_t kind = 0;   // wdmChapterKind: 0 copy, 1 break, 2 break all
    std::uint8_t print = 0;  // wdmChapterPrint: 0 off, 1 on, 2 duplex
};

// The settings as they were when a dialog opened, for Cancel to put back. Each dialog level keeps
// its own copy of the designated pages, so that cancelling a nested dialog undoes that level only.
struct SettingsSnapshot {
    SettingsBuffer settings;
    FontTables fonts;
    std::uint32_t pageRequests = 0;
    std::vector<DesignatedPageEntry> designatedPages;
};

// A row of the custom-size table; lengths in 1/1200 inch.
struct CustomSizeRow {
    std::wstring userName;  // wdmFreeSizeName
    std::uint32_t width = 0;
    std::uint32_t length = 0;
    std::uint16_t tray = 0;         // a dmDefaultSource code
    std::uint16_t orientation = 0;  // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE
    // Rows 0-9: the size's resource name as the paper lists show it, plain and after the suffix
    // rules; rows 10 and 11: their resource name after the suffix rules in the first.
    std::wstring displayName{};
    std::wstring suffixedName{};
};

// The colour-matching items remembered when a user sub-dialog opened, for Cancel to put back.
struct ColorMatchingSnapshot {
    std::array<std::uint8_t, 4> values{};  // kdmColorMatchingMode, wdmColorMatchingText/Line/Image
    std::uint8_t mask = 0;                 // bit 1 << n guards values[n]
};

// The first-run values of a printer as provisioned or computed.
struct FirstRunRecord {
    bool userCodeOn = false;
    bool userCodeFixed = false;
    std::wstring userCode;  // at most 8 characters
    std::uint16_t language = 0;
    std::uint16_t paper = 0;
    std::uint16_t unit = 0;
    std::uint16_t localeClass = 0;
};

inline constexpr std::size_t kPresetCacheSlots = 16;

// Rows 0-9 the ten stored custom sizes, 10 the user size, 11 the print size.
inline constexpr std::size_t kCustomSizeTableRows = 12;

// A library module loaded for a context and freed with it. The loader hands over the function that
// frees the module, so that this record needs no system header.
struct ModuleRelease {
    void (*release)(void* module) = nullptr;
    void operator()(void* module) const {
        if (release != nullptr)
            release(module);
    }
};
using LoadedModule = std::unique_ptr<void, ModuleRelease>;

struct JobControlInterface;  // kelm/job_control_interface.h

namespace ui {
struct SheetWork;  // the user-interface library's pages, controls and windows of an open sheet
}

// The job-control library as bound for one context (settings/job_control/job_control_client.h);
// all null while unbound. The context's close leaves it as it is: a library context still open
// keeps the library loaded.
struct JobControlBinding {
    void* module = nullptr;                // the loaded library (HMODULE)
    void* handle = nullptr;                // the library's context for this printer
    JobControlInterface* table = nullptr;  // what JCGetInterface gave
    void (*disposeInterface)() = nullptr;  // JCDisposeInterface, in its generic form
    std::uint16_t version = 0;             // the interface version the library granted
};

// State of the settings engine kept with the context.
struct ContextWorkArea {
    bool settingsChanged = false;
    std::uint32_t pageRequests = 0;
    // One snapshot of the settings for each open dialog, the newest last.
    std::vector<SettingsSnapshot> snapshots;
    // The font-substitution table that the settings held before the font page replaced it; kept
    // until the snapshot taken before the change is popped.
    std::optional<std::vector<FontSubstitutionRow>> stashedFontTable;
    EvaluatorStack evaluator;
    std::array<CustomSizeRow, kCustomSizeTableRows> customSizes{};
    // The designated pages: wdmChapterMax + 1 entries once first used, else empty.
    std::vector<DesignatedPageEntry> designatedPages;
    // The library's page-extension rows, in table order.
    std::vector<PageExtensionInstance> pageExtensions;
    std::uint32_t settingsFileResult = 0;  // 0 done, 1 header refused, else a system error code
    std::uint16_t openFlags = 0;           // OpenFlag bits and kind, as the open passed them
    std::uint16_t kind = 0;                // low byte of the open flags
    std::uint32_t mode = 0;                // open mode
    std::uint32_t takeInFlags = 0;         // TakeInFlag bits of the latest DEVMODE take-in
    bool useMutex = true;                  // open flag NoLock was clear
    bool checkRights = true;               // open flag NoRightsCheck was clear
    bool openComplete = false;             // every part of the open was built; only such are parked
    std::array<wchar_t, kActionTextChars> actionText{};

    // Names and paths handed out by the path functions; valid while the context lives.
    std::wstring printerName;
    std::wstring driverName;
    std::wstring modelName;
    std::wstring settingsIniPath;
    std::wstring installListPath;
    std::wstring driverDirectory;
    std::wstring installerIniPath;

    // The display language's two-letter code, which also names the ini sections of language-level
    // lists and settings files; empty until the open sets it.
    std::wstring languageCode;
    // The language resource library and the language-neutral bitmap library, loaded on first use.
    LoadedModule languageLibrary;
    LoadedModule bitmapLibrary;

    JobControlBinding jobControl;
    // The latest provisioning set or cleared the printer's user code.
    bool provisionedUserCode = false;

    // The preset-class and stamp-class values of presets 0-15 as last applied or stored; empty
    // when the preset has none cached.
    std::array<std::vector<std::uint8_t>, kPresetCacheSlots> presetCache;
    ColorMatchingSnapshot colorMatching;
    FirstRunRecord firstRun;
    bool chapterSettingsLoaded = false;   // the designated-page device settings were loaded
    std::uint32_t savedChapterCount = 0;  // wdmChapterNum before the latest delete

    // Only the user-interface library makes this; the core only drops it when a context is parked.
    std::shared_ptr<ui::SheetWork> userInterface;
};

struct PrinterContext {
    PrinterHandle printer = nullptr;
    PrinterHandle secondPrinter = nullptr;
    std::uint16_t currentPage = 0;  // dialog id of the page on screen
    const ModelDescriptor* tables = nullptr;
    ModelRecord model{};
    std::vector<ItemState> itemStates;         // one per row of tables->items
    std::unique_ptr<SettingsBuffer> settings;  // null for kinds 4 and above
    FontTables fonts;                          // the font tables of the current settings
    std::unique_ptr<SettingsBuffer> saved;     // the settings as opened or last committed
    FontTables savedFonts;                     // the font tables of the saved copy
    const OptionDatabase* options = nullptr;
    ContextWorkArea work;
};

// Gives a context its model tables, a copy of the model record, fresh item states and, unless
// its kind has none, zero-filled current and saved settings buffers.
void PrepareContextTables(PrinterContext& context, std::uint16_t openFlags, std::uint32_t mode);

}  // namespace kelm
