#include "api/colour_profile_query.h"

#include <algorithm>
#include <limits>

#include "settings/colour_profiles/colour_profiles.h"
#include "settings/extensions/extension_modules.h"

namespace kelm {

std::uint32_t QueryColorProfiles(PrinterContext& context, std::uint32_t mode, ColorProfileQuery& query) {
    switch (static_cast<ColorProfileQueryMode>(mode)) {
        case ColorProfileQueryMode::Count:
            query.number = static_cast<std::uint32_t>(std::max(GetCmmCount(context), 0));
            return 1;
        case ColorProfileQueryMode::Name: {
            // A number past the int range still asks for a profile beyond the list, never for none.
            const auto index =
                static_cast<int>(std::min<std::uint32_t>(query.number, std::numeric_limits<int>::max()));
            LoadProfileName(context, index, query.name);
            return 1;
        }
    }
    return 0;
}

}  // namespace kelm
