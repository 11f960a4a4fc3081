// The click regions of the printer pictures: which tray of the paper-source and output-tray
// combos a part of the picture stands for, under which options, and how the finisher options
// move it. Rectangles are in the picture's pixels. A cover feeder or a folding unit stands between
// the body and the finisher, so with either fitted every finisher's trays lie further left, as
// the picture's layers for that fitting draw them.
#include <array>

#include "engine/control_lookup.h"
#include "kelm/model_ids.h"

namespace kelm::ui {
namespace {

using namespace Item;

constexpr ItemId kCoverFeeder = kdmOutputOption2TypeCvrFeeder;
constexpr ItemId kFoldingUnit = kdmOutputOption3TypeFoldingUnit;

constexpr std::array<PictureShift, 0> kNoShift{};
constexpr std::array kShiftTop{PictureShift{kCoverFeeder, -8, 0}, PictureShift{kFoldingUnit, -13, 0}};
constexpr std::array kShiftSaddle{PictureShift{kCoverFeeder, -6, 0}};
constexpr std::array kShiftLower{PictureShift{kCoverFeeder, -6, 0}, PictureShift{kFoldingUnit, -13, 0}};
constexpr std::array kShiftBooklet{PictureShift{kCoverFeeder, -1, 0}, PictureShift{kFoldingUnit, -3, 0}};

constexpr RECT kTopTray{50, 29, 68, 46};
constexpr RECT kLowerTray{33, 46, 55, 71};

constexpr std::array kSourceTrayRegions{
    PictureRegion{{140, 30, 164, 46}, kdmSourceOptionType31, 837, 0, 0, kNoShift},
    PictureRegion{{89, 73, 117, 84}, 0, 2, 0, 0, kNoShift},
    PictureRegion{{89, 84, 117, 93}, 0, 3, 0, 0, kNoShift},
    PictureRegion{{89, 93, 117, 102}, 0, 5, 0, 0, kNoShift},
    PictureRegion{{135, 45, 152, 62}, kdmSourceOptionTypeLCT1, 865, 0, 0, kNoShift},
    PictureRegion{{135, 62, 152, 79}, kdmSourceOptionTypeLCT1, 866, 0, 0, kNoShift},
    PictureRegion{{135, 79, 152, 102}, kdmSourceOptionTypeLCT1, 839, 0, 0, kNoShift},
};

// The five regions of a finisher with a saddle unit: the top tray, the three stacker positions
// and, without a booklet finisher, the lower tray.
constexpr std::array<PictureRegion, 5> FinisherRegions(ItemId finisher, ItemId saddle) {
    return {
        PictureRegion{kTopTray, finisher, 27, 0, 0, kShiftTop},
        PictureRegion{{43, 28, 60, 47}, saddle, 430, 0, 0, kShiftSaddle},
        PictureRegion{{43, 47, 60, 66}, saddle, 266, 0, 0, kShiftSaddle},
        PictureRegion{{43, 66, 60, 88}, saddle, 267, 0, 0, kShiftSaddle},
        PictureRegion{kLowerTray, finisher, 26, kdmOutputOptionTypeFinBF, 0, kShiftLower},
    };
}

constexpr std::array<PictureRegion, 2> PlainFinisherRegions(ItemId finisher) {
    return {
        PictureRegion{kTopTray, finisher, 27, 0, 0, kShiftTop},
        PictureRegion{kLowerTray, finisher, 26, 0, 0, kShiftLower},
    };
}

template <std::size_t... Sizes>
constexpr auto Join(const std::array<PictureRegion, Sizes>&... parts) {
    std::array<PictureRegion, (Sizes + ...)> all{};
    std::size_t next = 0;
    ((std::ranges::copy(parts, all.begin() + next), next += parts.size()), ...);
    return all;
}

constexpr std::array<PictureRegion, 1> kBookletRegion{
    PictureRegion{{3, 62, 30, 83}, kdmOutputOptionTypeFinBF, 843, 0, 0, kShiftBooklet}};

constexpr auto kOutputTrayRegions = Join(
    FinisherRegions(kdmOutputOption2TypeFIN3NA, kdmOutputOption2TypeFIN1NA),
    FinisherRegions(kdmOutputOption2TypeFIN3EU, kdmOutputOption2TypeFIN1EU),
    FinisherRegions(kdmOutputOption2TypeFIN3NE, kdmOutputOption2TypeFIN1NE),
    FinisherRegions(kdmOutputOption2TypeFIN3NoPunch, kdmOutputOption2TypeFIN1NoPunch), kBookletRegion,
    PlainFinisherRegions(kdmOutputOption2TypeFIN2NA), PlainFinisherRegions(kdmOutputOption2TypeFIN2EU),
    PlainFinisherRegions(kdmOutputOption2TypeFIN2NE), PlainFinisherRegions(kdmOutputOption2TypeFIN2NoPunch));
static_assert(kOutputTrayRegions.size() == 29);

}  // namespace

std::span<const PictureRegion> GetSourceTrayPictureRegions() { return kSourceTrayRegions; }

std::span<const PictureRegion> GetOutputTrayPictureRegions() { return kOutputTrayRegions; }

}  // namespace kelm::ui
