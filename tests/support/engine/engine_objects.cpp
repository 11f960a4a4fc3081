#include "engine_objects.h"

#include "object_registry.h"

#include <map>
#include <tuple>

namespace kelm::test::engine {
namespace {

bool Contains(const RECTL& outer, const RECTL& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

ULONG UniqueOfClip(const RECTL& clip) {
    static std::map<std::tuple<LONG, LONG, LONG, LONG>, ULONG> known;
    const auto key = std::make_tuple(clip.left, clip.top, clip.right, clip.bottom);
    const auto found = known.find(key);
    if (found != known.end())
        return found->second;
    const ULONG unique = static_cast<ULONG>(known.size()) + 1;
    known.emplace(key, unique);
    return unique;
}

}  // namespace

EngineClip::EngineClip(const RECTL& clip, const RECTL& drawing) {
    object_.iUniq = UniqueOfClip(clip);
    object_.rclBounds = clip;
    object_.iDComplexity = Contains(clip, drawing) ? DC_TRIVIAL : DC_RECT;
    object_.iFComplexity = FC_RECT;
    object_.iMode = TC_RECTANGLES;
}

Translation::Translation(ULONG sourceType, ULONG destinationType, std::vector<ULONG> table, bool trivial)
    : table_(std::move(table)) {
    static ULONG nextUnique = 1;
    object_.iUniq = nextUnique++;
    object_.flXlate = trivial ? XO_TRIVIAL : (table_.empty() ? 0 : XO_TABLE);
    object_.iSrcType = static_cast<USHORT>(sourceType);
    object_.iDstType = static_cast<USHORT>(destinationType);
    object_.cEntries = static_cast<ULONG>(table_.size());
    object_.pulXlate = table_.empty() ? nullptr : table_.data();
}

EngineBrush::EngineBrush(ULONG solidColour) {
    object_.iSolidColor = solidColour;
    ObjectRegistry<BRUSHOBJ, EngineBrush>::Add(&object_, this);
}

EngineBrush::~EngineBrush() { ObjectRegistry<BRUSHOBJ, EngineBrush>::Remove(&object_); }

EngineBrush* EngineBrush::Find(const BRUSHOBJ* object) {
    return ObjectRegistry<BRUSHOBJ, EngineBrush>::Find(object);
}

void* EngineBrush::AllocateRealisation(ULONG size) {
    const std::size_t units = (size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    realisation_.assign(units, std::max_align_t{});
    object_.pvRbrush = realisation_.empty() ? nullptr : realisation_.data();
    return object_.pvRbrush;
}

}  // namespace kelm::test::engine
