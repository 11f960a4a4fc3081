// The sample print's command line.
#include "print_options.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace kelm::print {
namespace {

// This bound also lets ParseCopies narrow its int to 16 bits without loss. The usage text spells
// the limit out separately.
constexpr std::int16_t kMaxCopies = 999;

template <class Value>
struct Choice {
    // Views a string literal in the tables below, so it stays valid for the whole run.
    std::string_view name;
    Value value;
};

// The names are matched without case but reported in the spelling given here. PrintUsage lists
// them by hand, so a new paper has to be added there too.
constexpr std::array<Choice<std::int16_t>, 6> kPapers{{
    {"A4", DMPAPER_A4},
    {"A3", DMPAPER_A3},
    {"A5", DMPAPER_A5},
    {"B5", DMPAPER_B5},
    {"Letter", DMPAPER_LETTER},
    {"Legal", DMPAPER_LEGAL},
}};

constexpr std::array<Choice<std::int16_t>, 2> kOrientations{{
    {"portrait", DMORIENT_PORTRAIT},
    {"landscape", DMORIENT_LANDSCAPE},
}};

constexpr std::array<Choice<std::int16_t>, 3> kDuplexModes{{
    {"none", DMDUP_SIMPLEX},
    {"long", DMDUP_VERTICAL},
    {"short", DMDUP_HORIZONTAL},
}};

// Lengths must agree as well, so "A" does not match "A4". The casts are needed because
// std::tolower is undefined for negative char values.
bool SameWithoutCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The result points into the table passed in, so that table must outlive it; null means that no
// name matched.
template <class Value, std::size_t Count>
const Choice<Value>* FindChoice(const std::array<Choice<Value>, Count>& choices, std::string_view name) {
    const auto found = std::ranges::find_if(
        choices, [&](const Choice<Value>& choice) { return SameWithoutCase(choice.name, name); });
    return found == choices.end() ? nullptr : &*found;
}

std::optional<std::int16_t> ParseCopies(std::string_view text) {
    int copies = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), copies);
    // The end test refuses trailing text such as "3x", and the error test refuses empty text and
    // numbers too large for int. "1000" parses but fails the upper bound, and "0" and "-1" fail
    // the lower one.
    if (error != std::errc{} || end != text.data() + text.size() || copies < 1 || copies > kMaxCopies)
        return std::nullopt;
    return static_cast<std::int16_t>(copies);
}

}  // namespace

ParsedOptions ParsePrintOptions(std::span<const std::string_view> arguments) {
    PrintOptions options{.paperSize = DMPAPER_A4,
                         .orientation = DMORIENT_PORTRAIT,
                         .duplex = DMDUP_SIMPLEX,
                         .copies = 1,
                         .raster = false,
                         .paperName = "A4"};
    // The index also steps over each value taken. An option given twice keeps its last value, and
    // the first fault ends the parse.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        if (option == "--raster") {
            options.raster = true;
            continue;
        }
        // Option names, unlike their values, must match in case. Unknown names are refused before
        // the check for a value, so an unknown last argument is reported as unknown.
        const bool takesValue =
            option == "--paper" || option == "--orientation" || option == "--duplex" || option == "--copies";
        if (!takesValue)
            return {std::nullopt, "unknown option " + std::string(option)};
        if (i + 1 == arguments.size())
            return {std::nullopt, std::string(option) + " needs a value"};
        // The next argument is the value whatever it looks like: "--paper --raster" fails with
        // "bad value for --paper: --raster".
        const std::string_view value = arguments[++i];
        const auto badValue = [&] {
            return ParsedOptions{std::nullopt,
                                 "bad value for " + std::string(option) + ": " + std::string(value)};
        };
        if (option == "--paper") {
            const Choice<std::int16_t>* paper = FindChoice(kPapers, value);
            if (paper == nullptr)
                return badValue();
            options.paperSize = paper->value;
            // The table's spelling is stored, so "letter" is reported as "Letter".
            options.paperName = paper->name;
        } else if (option == "--orientation") {
            const Choice<std::int16_t>* orientation = FindChoice(kOrientations, value);
            if (orientation == nullptr)
                return badValue();
            options.orientation = orientation->value;
        } else if (option == "--duplex") {
            const Choice<std::int16_t>* duplex = FindChoice(kDuplexModes, value);
            if (duplex == nullptr)
                return badValue();
            options.duplex = duplex->value;
        } else {
            // Only --copies is left here, because takesValue let four names through and three are
            // handled above. A name added there needs its own branch, or it would be read as a
            // copy count.
            const std::optional<std::int16_t> copies = ParseCopies(value);
            if (!copies)
                return badValue();
            options.copies = *copies;
        }
    }
    return {std::move(options), {}};
}

std::string_view PrintUsage() {
    return "options: --paper A4|A3|A5|B5|Letter|Legal  --orientation portrait|landscape\n"
           "         --duplex none|long|short  --copies N (1-999)  --raster\n";
}

}  // namespace kelm::print
