// A context on the shipped description whose DEVMODE holds the repaired defaults, and the
// DEVMODEW records that tests merge into it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/public_fields.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/text_fields.h"
#include "option_db_builder.h"
#include "settings/merge/public_fields.h"
#include "shipped_description.h"
#include "test_library_traits.h"

namespace kelm::test {

inline std::span<const std::uint8_t> BytesOf(const DEVMODEW& devmode) {
    return {reinterpret_cast<const std::uint8_t*>(&devmode), sizeof devmode};
}

// The public part of the context's DEVMODE as the system declares it.
inline DEVMODEW PublicPart(const PrinterContext& context) {
    DEVMODEW devmode{};
    std::memcpy(&devmode, GetCurrentDevmode(context).data(), sizeof devmode);
    return devmode;
}

// A context over `database` with the public fields repaired from zero, as a default DEVMODE is.
inline PrinterContext RepairedContext(const OptionDatabase* database) {
    PrinterContext context = MakeContextWith(database);
    RepairPublicFields(context);
    return context;
}

inline PrinterContext ShippedContext() { return RepairedContext(&Database()); }

// An incoming DEVMODE that names only the given fields.
inline DEVMODEW Incoming(std::uint32_t fields) {
    DEVMODEW devmode{};
    devmode.dmSize = sizeof devmode;
    devmode.dmSpecVersion = DM_SPECVERSION;
    devmode.dmFields = fields;
    return devmode;
}

inline void Merge(PrinterContext& context, const DEVMODEW& incoming) {
    MergePublicFields(GetCurrentDevmode(context), BytesOf(incoming), context);
}

// The page extension of a test: it notes every event and answers resolution requests with
// `replacement` when that is set.
struct MergeEventLog {
    std::vector<std::uint32_t> events;
    std::vector<std::int32_t> requestedResolutions;
    std::optional<std::int32_t> replacement;

    bool Saw(std::uint32_t event) const {
        for (std::uint32_t seen : events) {
            if (seen == event)
                return true;
        }
        return false;
    }
};

inline MergeEventLog* activeEventLog = nullptr;

inline bool NoteMergeEvent(PrinterContext&, std::uint32_t event, void* argument, void*) {
    activeEventLog->events.push_back(event);
    if (event != MergeEvent::ReplaceResolution)
        return false;
    auto* request = static_cast<ResolutionRequest*>(argument);
    activeEventLog->requestedResolutions.push_back(request->value);
    if (!activeEventLog->replacement)
        return false;
    request->value = *activeEventLog->replacement;
    return true;
}

inline constexpr PageExtensionRow kLoggingRow{.event = NoteMergeEvent};

// For its scope the library has the logging extension, given to `context`, and `traits`' other
// fields.
class ScopedEventLog {
public:
    explicit ScopedEventLog(PrinterContext& context, LibraryTraits traits = {})
        : traits_(WithLoggingRow(traits)), scope_(traits_) {
        activeEventLog = &log;
        LoadPageExtensions(context);
    }
    ~ScopedEventLog() { activeEventLog = nullptr; }

    MergeEventLog log;

private:
    static LibraryTraits WithLoggingRow(LibraryTraits traits) {
        traits.pageExtensions = {&kLoggingRow, 1};
        return traits;
    }

    LibraryTraits traits_;
    ScopedLibraryTraits scope_;
};

}  // namespace kelm::test
