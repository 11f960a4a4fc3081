/*
 * Builds the GDI structures a driver is handed and leads from a clip or brush structure back to
 * the wrapper that owns it. Those wrappers fill their embedded structure first and register its
 * address last; Find searches by that address, and the destructor takes the entry out. Table and
 * realisation pointers lead into vectors of the wrapper, so they hold only while it lives. Unique
 * numbers are given out under EngineLock.
 */
#include "engine_objects.h"

#include "engine_lock.h"
#include "object_registry.h"

#include <algorithm>
#include <map>

namespace kelm::test::engine {
namespace {

bool Contains(const RECTL& outer, const RECTL& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The unique id of a clip by its shape: a rectangle's edges, or an outline's rule and points with
// the bounds it is cut to.
ULONG UniqueOfClip(const std::vector<LONG>& shape) {
    // One lock spans the search and the insertion, so that two threads with the same new shape get
    // one number. Nothing is ever removed, which is what makes size() + 1 a fresh number.
    const EngineLock lock;
    static std::map<std::vector<LONG>, ULONG> known;
    const auto found = known.find(shape);
    if (found != known.end())
        return found->second;
    const ULONG unique = static_cast<ULONG>(known.size()) + 1;
    known.emplace(shape, unique);
    return unique;
}

// Stands where an outline's shape has its rule, and so keeps rectangle keys apart from outline
// keys as long as no rule has this value.
constexpr LONG kRectangleShape = -1;

std::vector<LONG> ShapeOf(const SceneClipPath& outline) {
    std::vector<LONG> shape{static_cast<LONG>(outline.rule)};
    for (const PathCommand& command : outline.path.commands) {
        shape.push_back(static_cast<LONG>(command.verb));
        for (const POINTL& point : command.points)
            shape.insert(shape.end(), {point.x, point.y});
    }
    return shape;
}

RECTL Intersect(const RECTL& a, const RECTL& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

}  // namespace

EngineClip::EngineClip(const RECTL& clip, const RECTL& drawing) {
    object_.iUniq = UniqueOfClip({kRectangleShape, clip.left, clip.top, clip.right, clip.bottom});
    object_.rclBounds = clip;
    // Equal edges count as inside: a clip of 0..100 is trivial for a drawing of 0..100, but
    // DC_RECT for one of 0..101.
    object_.iDComplexity = Contains(clip, drawing) ? DC_TRIVIAL : DC_RECT;
    object_.iFComplexity = FC_RECT;
    object_.iMode = TC_RECTANGLES;
    ObjectRegistry<CLIPOBJ, EngineClip>::Add(&object_, this);
}

EngineClip::EngineClip(const RECTL& surface, SceneClipPath outline) : outline_(std::move(outline)) {
    object_.rclBounds = Intersect(surface, outline_->path.Bounds());
    std::vector<LONG> shape = ShapeOf(*outline_);
    const RECTL& b = object_.rclBounds;
    // The cut bounds belong to the key: one outline cut differently by two surfaces must not share
    // a number.
    shape.insert(shape.end(), {b.left, b.top, b.right, b.bottom});
    object_.iUniq = UniqueOfClip(shape);
    object_.iDComplexity = DC_COMPLEX;
    object_.iFComplexity = FC_COMPLEX;
    object_.iMode = TC_RECTANGLES;
    ObjectRegistry<CLIPOBJ, EngineClip>::Add(&object_, this);
}

EngineClip::~EngineClip() { ObjectRegistry<CLIPOBJ, EngineClip>::Remove(&object_); }

EngineClip* EngineClip::Find(const CLIPOBJ* object) {
    return ObjectRegistry<CLIPOBJ, EngineClip>::Find(object);
}

Translation::Translation(ULONG sourceType, ULONG destinationType, std::vector<ULONG> table, bool trivial)
    : table_(std::move(table)) {
    static ULONG nextUnique = 1;
    {
        const EngineLock lock;
        object_.iUniq = nextUnique++;
    }
    // Trivial wins over a table: the flag is then XO_TRIVIAL, though cEntries and pulXlate still
    // describe any table that was passed.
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
    // Rounded up to whole units, so that the block has a BlockUnit's alignment. A further call
    // replaces the block and ends the use of earlier pointers; a size of 0 leaves pvRbrush null.
    const std::size_t units = (size + sizeof(BlockUnit) - 1) / sizeof(BlockUnit);
    realisation_.assign(units, BlockUnit{});
    object_.pvRbrush = realisation_.empty() ? nullptr : realisation_.data();
    return object_.pvRbrush;
}

}  // namespace kelm::test::engine
