// The colour adjustment of background pictures and the preview's palette on palette displays.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "preview/pictures.h"

namespace kelm::ui {
namespace {

constexpr int kNeutral = kNoAdjustment;
constexpr int kChannelMax = 255;
constexpr int kScale = 128;  // unit of the lightness and saturation factors

int Level(const PreviewState& preview, PreviewAdjust which) {
    return preview.adjust[static_cast<std::size_t>(which)];
}

// Stretches a value of 0-255 away from (amount > 0) or towards (amount < 0) the middle.
int Stretch(int value, int amount) {
    // Both ends stay put, 0 at 0 and 255 at 255: an amount of 75 takes 50 to 79 and 200 to 232,
    // one of -75 takes them to 20 and 167. A negative value, as a colour difference can be, takes
    // the first branch and is scaled in proportion.
    return value <= kScale ? value * (amount + kScale) / kScale
                           : ((kScale - amount) * value + amount * kChannelMax) / kScale;
}

// A level of 0-100 as a stretch amount of -75 to 75.
int StretchAmount(int level) { return (3 * level - 3 * kNeutral) / 2; }

// The palette of the previews: one for the process, filled entry by entry while a background
// picture is drawn.
constexpr std::size_t kPaletteSize = 256;
constexpr WORD kPaletteVersion = 0x300;
// NotAsked is kept apart from No so that a failed GetDC stores no answer and the next call asks
// again.
enum class PaletteAnswer : std::uint8_t { NotAsked, Yes, No };
PaletteAnswer paletteAnswer = PaletteAnswer::NotAsked;
std::array<PALETTEENTRY, kPaletteSize> paletteEntries{};

// A colour that a true-colour display shows as it is and a palette display does not.
constexpr COLORREF kPaletteProbe = RGB(0x33, 0x33, 0xff);

}  // namespace

COLORREF AdjustPreviewColour(PrinterContext& context, COLORREF colour, bool grey) {
    const PreviewState& preview = Sheet(context).preview;
    // With all six levels at 50 the colour comes back untouched, and `grey` is not looked at.
    if (std::all_of(preview.adjust.begin(), preview.adjust.end(),
                    [](auto level) { return level == kNeutral; }))
        return colour;
    int red = GetRValue(colour);
    int green = GetGValue(colour);
    int blue = GetBValue(colour);
    int luma = (30 * red + 59 * green + 11 * blue) / 100;

    const int lightness = Level(preview, PreviewAdjust::Lightness);
    const int saturation = Level(preview, PreviewAdjust::Saturation);
    if (lightness != kNeutral || saturation != kNeutral) {
        // The differences are taken before lightness moves the luma, so saturation scales the
        // original ones.
        int redDifference = red - luma;
        int blueDifference = blue - luma;
        if (lightness != kNeutral)
            luma = Stretch(luma, StretchAmount(lightness));
        if (saturation != kNeutral) {
            redDifference = Stretch(redDifference, StretchAmount(saturation));
            blueDifference = Stretch(blueDifference, StretchAmount(saturation));
        }
        // Green follows from the luma formula solved for green. Pure red at saturation 51 has luma
        // 76 and differences 179 and -76, giving 76 - 91 + 14 = -1, which is raised to 0.
        green = std::max(0, luma - redDifference * 30 / 59 - blueDifference * 11 / 59);
        red = std::max(0, luma + redDifference);
        blue = std::max(0, luma + blueDifference);
    }
    // Grey takes the luma after lightness and skips the red, green and blue levels; contrast still
    // applies.
    if (grey) {
        red = green = blue = luma;
    } else {
        red += Level(preview, PreviewAdjust::Red) - kNeutral;
        green += Level(preview, PreviewAdjust::Green) - kNeutral;
        blue += Level(preview, PreviewAdjust::Blue) - kNeutral;
    }
    const int contrast = Level(preview, PreviewAdjust::Contrast);
    if (contrast != kNeutral) {
        // The line turns about 128: at contrast 100 the factor is 356 and the shift 150, so 128
        // gives 178 - 150 + 100 = 128, while 255 gives 304.
        const int factor = 2 * contrast + 156;
        const int shift = contrast + 50;
        for (int* channel : {&red, &green, &blue})
            *channel = factor * *channel / 256 - shift + 100;
    }
    // Without the clamp the cast to BYTE would wrap, 304 becoming 48.
    auto clamp = [](int channel) { return static_cast<BYTE>(std::clamp(channel, 0, kChannelMax)); };
    return RGB(clamp(red), clamp(green), clamp(blue));
}

bool IsPaletteDisplay() {
    if (paletteAnswer == PaletteAnswer::NotAsked) {
        HDC screen = GetDC(nullptr);
        if (screen == nullptr)
            return false;
        paletteAnswer =
            GetNearestColor(screen, kPaletteProbe) != kPaletteProbe ? PaletteAnswer::Yes : PaletteAnswer::No;
        ReleaseDC(nullptr, screen);
    }
    return paletteAnswer == PaletteAnswer::Yes;
}

HPALETTE UpdatePreviewPalette(HDC dc, int index, COLORREF colour) {
    if (!IsPaletteDisplay())
        return nullptr;
    // An index of 0 or more only records a colour and ignores `dc`; a negative one builds the
    // palette from what is recorded, entries left by earlier pictures included.
    if (index >= 0) {
        if (static_cast<std::size_t>(index) < kPaletteSize)
            paletteEntries[index] = {GetRValue(colour), GetGValue(colour), GetBValue(colour), 0};
        return nullptr;
    }
    if (dc == nullptr)
        return nullptr;
    std::vector<std::byte> storage(sizeof(LOGPALETTE) + kPaletteSize * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = kPaletteVersion;
    logical->palNumEntries = kPaletteSize;
    std::copy(paletteEntries.begin(), paletteEntries.end(), logical->palPalEntry);
    HPALETTE palette = CreatePalette(logical);
    if (palette == nullptr)
        return nullptr;
    // The caller selects the returned palette back and deletes the one that comes out, which is
    // the one created here.
    HPALETTE replaced = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    return replaced;
}

}  // namespace kelm::ui
