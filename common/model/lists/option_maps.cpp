#include "model/lists/option_maps.h"

#include "kelm/model_ids.h"

namespace kelm {
namespace {

constexpr ItemCodePair kDeviceOptionMap[] = {
    {Item::kdmSourceOptionType31, 112},
    {Item::kdmSourceOptionTypeLCT1, 104},
    {Item::kdmOutputOption2TypeFin100, 21},
    {Item::kdmOutputOption2TypeFinMF, 38},
    {Item::kdmOutputOption2TypeCvrFeeder, 41},
    {Item::kdmSourceOptionTypeDuplex, 1},
    {Item::kdmOutputOptionTypeHDD, 3},
    {Item::kdmOutputOptionTypeFinBF, 22},
    {Item::kdmSourceOptionTypeExSize1, 111},
    {Item::kdmOutputOption2TypeFIN1NA, 132},
    {Item::kdmOutputOption2TypeFIN1EU, 133},
    {Item::kdmOutputOption2TypeFIN1NE, 134},
    {Item::kdmOutputOption2TypeFIN3NA, 132},
    {Item::kdmOutputOption2TypeFIN3EU, 133},
    {Item::kdmOutputOption2TypeFIN3NE, 134},
    {Item::kdmOutputOption2TypeFIN2NA, 137},
    {Item::kdmOutputOption2TypeFIN2EU, 138},
    {Item::kdmOutputOption2TypeFIN2NE, 12},
    {Item::kdmOutputOption2TypeFIN2NoPunch, 142},
    {Item::kdmOutputOption3TypeFoldingUnit, 113},
};

constexpr ItemCodePair kModelTrayFieldMap[] = {
    {Item::kdmTrayField0, 3}, {Item::kdmTrayField1, 4}, {Item::kdmTrayField2, 5}, {Item::kdmTrayField3, 6},
    {Item::kdmTrayField4, 7}, {Item::kdmTrayField5, 8}, {Item::kdmTrayField6, 9}, {Item::kdmTrayField29, 101},
};

constexpr ItemCodePair kModelTrayOrientMap[] = {
    {Item::kdmTrayOrient0, 3}, {Item::kdmTrayOrient1, 4},    {Item::kdmTrayOrient2, 5},
    {Item::kdmTrayOrient3, 6}, {Item::kdmTrayOrient4, 7},    {Item::kdmTrayOrient5, 8},
    {Item::kdmTrayOrient6, 9}, {Item::kdmTrayOrient29, 101},
};

constexpr ItemCodePair kModelTrayPaperMap[] = {
    {Item::kdmTray1Paper, 3}, {Item::kdmTray2Paper, 4},        {Item::kdmTray3Paper, 5},
    {Item::kdmTray4Paper, 6}, {Item::kdmTray5Paper, 7},        {Item::kdmTray6Paper, 8},
    {Item::kdmTray7Paper, 9}, {Item::kdmTray30PaperExt1, 101},
};

constexpr ItemCodePair kModelTrayMediaMap[] = {
    {Item::kdmTray1Media, 3}, {Item::kdmTray2Media, 4},        {Item::kdmTray3Media, 5},
    {Item::kdmTray4Media, 6}, {Item::kdmTray5Media, 7},        {Item::kdmTray6Media, 8},
    {Item::kdmTray7Media, 9}, {Item::kdmTray30MediaExt1, 101},
};

constexpr ItemCodePair kModelTrayLockMap[] = {
    {Item::kdmTrayLock0, 3}, {Item::kdmTrayLock1, 4}, {Item::kdmTrayLock2, 5}, {Item::kdmTrayLock3, 6},
    {Item::kdmTrayLock4, 7}, {Item::kdmTrayLock5, 8}, {Item::kdmTrayLock6, 9}, {Item::kdmTrayLock29, 101},
};

constexpr ValueCodePair kModelTraySourceMap[] = {
    {1, 3},   {3, 4},   {5, 12}, {2, 5}, {256, 6}, {261, 7},   {262, 8},
    {263, 9}, {11, 11}, {11, 7}, {4, 1}, {4, 2},   {286, 101},
};

constexpr ItemCodePair kGenericTrayFieldMap[] = {
    {Item::kdmTrayField0, 3},  {Item::kdmTrayField1, 4},  {Item::kdmTrayField1, 12},
    {Item::kdmTrayField2, 5},  {Item::kdmTrayField3, 6},  {Item::kdmTrayField5, 8},
    {Item::kdmTrayField6, 9},  {Item::kdmTrayField25, 7}, {Item::kdmTrayField25, 11},
    {Item::kdmTrayField27, 1}, {Item::kdmTrayField28, 2}, {Item::kdmTrayField29, 101},
};

constexpr ItemCodePair kGenericTrayOrientMap[] = {
    {Item::kdmTrayOrient0, 3},  {Item::kdmTrayOrient1, 4},  {Item::kdmTrayOrient1, 12},
    {Item::kdmTrayOrient2, 5},  {Item::kdmTrayOrient3, 6},  {Item::kdmTrayOrient5, 8},
    {Item::kdmTrayOrient6, 9},  {Item::kdmTrayOrient25, 7}, {Item::kdmTrayOrient25, 11},
    {Item::kdmTrayOrient27, 1}, {Item::kdmTrayOrient28, 2}, {Item::kdmTrayOrient29, 101},
};

constexpr ItemCodePair kGenericTrayPaperMap[] = {
    {Item::kdmTray1Paper, 3},        {Item::kdmTray2Paper, 4},       {Item::kdmTray2Paper, 12},
    {Item::kdmTray3Paper, 5},        {Item::kdmTray4Paper, 6},       {Item::kdmTray6Paper, 8},
    {Item::kdmTray7Paper, 9},        {Item::kdmTray26PaperLCT1, 7},  {Item::kdmTray26PaperLCT1, 11},
    {Item::kdmTray28PaperManual, 1}, {Item::kdmTray29PaperMulti, 2}, {Item::kdmTray30PaperExt1, 101},
};

constexpr ItemCodePair kGenericTrayMediaMap[] = {
    {Item::kdmTray1Media, 3},        {Item::kdmTray2Media, 4},       {Item::kdmTray2Media, 12},
    {Item::kdmTray3Media, 5},        {Item::kdmTray4Media, 6},       {Item::kdmTray6Media, 8},
    {Item::kdmTray7Media, 9},        {Item::kdmTray26MediaLCT1, 7},  {Item::kdmTray26MediaLCT1, 11},
    {Item::kdmTray28MediaManual, 1}, {Item::kdmTray29MediaMulti, 2}, {Item::kdmTray30MediaExt1, 101},
};

constexpr ItemCodePair kGenericTrayLockMap[] = {
    {Item::kdmTrayLock0, 3},   {Item::kdmTrayLock1, 4},  {Item::kdmTrayLock1, 12}, {Item::kdmTrayLock2, 5},
    {Item::kdmTrayLock3, 6},   {Item::kdmTrayLock5, 8},  {Item::kdmTrayLock6, 9},  {Item::kdmTrayLock25, 7},
    {Item::kdmTrayLock25, 11}, {Item::kdmTrayLock27, 1}, {Item::kdmTrayLock28, 2}, {Item::kdmTrayLock29, 101},
};

constexpr ValueCodePair kGenericTraySourceMap[] = {
    {1, 3},   {3, 4},   {5, 12}, {2, 5}, {256, 6}, {262, 8},
    {263, 9}, {11, 11}, {11, 7}, {4, 1}, {4, 2},   {286, 101},
};

constexpr ValueCodePair kPortraitPaperCodeMap[] = {
    {kNoPaperLoaded, 0},
    {1, 23},
    {3, 58},
    {5, 21},
    {6, 27},
    {7, 25},
    {512, 69},
    {66, 72},
    {8, 5},
    {9, 9},
    {11, 13},
    {269, 73},
    {12, 7},
    {13, 11},
    {518, 75},
    {14, 62},
    {28, 31},
    {31, 33},
    {37, 52},
    {43, 34},
    {82, 70},
    {70, 17},
    {88, 15},
    {513, 28},
    {514, 60},
    {20, 53},
    {27, 32},
    {517, 64},
    {93, 66},
    {2049, 1},
    {393, 2},
};

constexpr ValueCodePair kLandscapePaperCodeMap[] = {
    {kNoPaperLoaded, 0},
    {1, 22},
    {3, 57},
    {5, 20},
    {6, 26},
    {7, 24},
    {512, 56},
    {8, 4},
    {9, 8},
    {11, 12},
    {12, 6},
    {13, 10},
    {14, 61},
    {28, 81},
    {31, 82},
    {37, 80},
    {43, 78},
    {82, 71},
    {70, 16},
    {88, 14},
    {514, 59},
    {20, 79},
    {27, 83},
    {517, 63},
    {93, 65},
    {2049, 1},
    {393, 2},
};

constexpr ValueCodePair kDeviceMediaCodeMap[] = {
    {kNoPaperLoaded, 0},
    {1, 1},
    {2, 3},
    {257, 6},
    {258, 5},
    {260, 2},
    {262, 13},
    {263, 4},
    {264, 9},
    {265, 10},
    {266, 11},
    {267, 12},
    {268, 14},
    {269, 15},
    {270, 16},
    {271, 20},
    {513, 18},
    {515, 19},
    {272, 8},
    {3, 21},
    {264, 22},
    {279, 23},
    {263, 4},
    {274, 24},
    {517, 25},
    {280, 26},
    {281, 27},
    {282, 28},
    {283, 29},
    {284, 30},
    {285, 31},
    {286, 32},
    {287, 33},
    {288, 34},
};

}  // namespace

std::span<const ItemCodePair> GetDeviceOptionMap(std::uint8_t /*modelCode*/) { return kDeviceOptionMap; }

std::span<const ItemCodePair> GetModelTrayFieldMap() { return kModelTrayFieldMap; }
std::span<const ItemCodePair> GetModelTrayOrientMap() { return kModelTrayOrientMap; }
std::span<const ItemCodePair> GetModelTrayPaperMap() { return kModelTrayPaperMap; }
std::span<const ItemCodePair> GetModelTrayMediaMap() { return kModelTrayMediaMap; }
std::span<const ItemCodePair> GetModelTrayLockMap() { return kModelTrayLockMap; }
std::span<const ValueCodePair> GetModelTraySourceMap() { return kModelTraySourceMap; }

std::span<const ItemCodePair> GetGenericTrayFieldMap() { return kGenericTrayFieldMap; }
std::span<const ItemCodePair> GetGenericTrayOrientMap() { return kGenericTrayOrientMap; }
std::span<const ItemCodePair> GetGenericTrayPaperMap() { return kGenericTrayPaperMap; }
std::span<const ItemCodePair> GetGenericTrayMediaMap() { return kGenericTrayMediaMap; }
std::span<const ItemCodePair> GetGenericTrayLockMap() { return kGenericTrayLockMap; }
std::span<const ValueCodePair> GetGenericTraySourceMap() { return kGenericTraySourceMap; }

std::span<const ValueCodePair> GetPortraitPaperCodeMap() { return kPortraitPaperCodeMap; }
std::span<const ValueCodePair> GetLandscapePaperCodeMap() { return kLandscapePaperCodeMap; }
std::span<const ValueCodePair> GetDeviceMediaCodeMap() { return kDeviceMediaCodeMap; }

}  // namespace kelm
