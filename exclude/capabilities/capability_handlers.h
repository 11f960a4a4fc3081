// The handlers of the capability rows. The general ones read what they answer about from the row
// (its item and argument); the others answer one identifier each.
#pragma once

#include <cstdint>

#include "capabilities/capability_table.h"

namespace kelm {

// Which end of a range a limit row answers (CapabilityRow::argument).
namespace LimitEnd {
// The values compare directly with the row's argument. The limit handlers test for Maximum and
// take anything else as the minimum.
enum : std::uint32_t { Maximum = 0, Minimum = 1 };
}
// Which end of which item of a pair of length items (CapabilityRow::argument).
namespace PairLimit {
// The numbering matters to capability_limits.cpp: 0 and 1 select the first pair, and whatever is
// left selects the second, with 3 handled as the default case.
enum : std::uint32_t { FirstMaximum = 0, FirstMinimum = 1, SecondMaximum = 2, SecondMinimum = 3 };
}

// A buffer of u32 or 8-bit entries as the handlers see a caller's buffer.
inline std::uint32_t* ValueBuffer(void* buffer) { return static_cast<std::uint32_t*>(buffer); }
// A null buffer stays null through these casts, so a call that only wants the count reaches the
// list functions as such.
inline std::int32_t* SignedValueBuffer(void* buffer) { return static_cast<std::int32_t*>(buffer); }
// Names are addressed as bytes; entry i starts at i times the length of a name slot.
inline char* NameBuffer(void* buffer) { return static_cast<char*>(buffer); }

// Flags (capability_flags.cpp).
std::int32_t AnswerOne(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerItemAvailable(ApiContext& api, const CapabilityRow& row, void* buffer);
// Differs from AnswerItemAvailable in its test: this one needs value 0 to be selectable and not
// hidden.
std::int32_t AnswerItemSelectable(ApiContext& api, const CapabilityRow& row, void* buffer);
// Depends on the current settings, so the answer can change between calls on the same printer.
std::int32_t AnswerItemSet(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerColorMachine(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerLandscape(ApiContext& api, const CapabilityRow& row, void* buffer);
// Needs both a selectable item and a device that can collate.
std::int32_t AnswerCover(ApiContext& api, const CapabilityRow& row, void* buffer);
// Asks for KELM_CAP_PAPER_SOURCES through the dispatch, so that capability must not ask for this
// one in turn, or the two would call each other without end.
std::int32_t AnswerInsertedSheet(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerDuplex(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerImageShift(ApiContext& api, const CapabilityRow& row, void* buffer);
// Uses neither the context nor the row; the answer depends on an installed companion application
// alone.
std::int32_t AnswerMergeApplication(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerApiFlag2(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerTrackingId(ApiContext& api, const CapabilityRow& row, void* buffer);
// Not a plain flag: answers 0, 1 or 2 for the place where the choice is offered, so a caller must
// not test for 1 alone.
std::int32_t AnswerTonerSavePlace(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerColorMatching(ApiContext& api, const CapabilityRow& row, void* buffer);

// Lists (capability_lists.cpp).
std::int32_t AnswerCommandValues(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerCommandValueNames(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerEnabledValues(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerNamesByMap(ApiContext& api, const CapabilityRow& row, void* buffer);
// The enabled values of the row's item when the capability in the row's argument is offered.
std::int32_t AnswerChoicesBehind(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerPaperCodes(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerPaperNames(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerPaperSizes(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerJobTypes(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerScaleOffered(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerEmulations(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerResolutions(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerInsertedSheetKinds(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerFoldTypes(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerTonerSaveLevels(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerIntentNames(ApiContext& api, const CapabilityRow& row, void* buffer);

// Limits (capability_limits.cpp).
std::int32_t AnswerPaperExtent(ApiContext& api, const CapabilityRow& row, void* buffer);
// The number of copies is the answer itself; the buffer is left untouched.
std::int32_t AnswerMaxCopies(ApiContext& api, const CapabilityRow& row, void* buffer);
// Gives the pair twice, packed into the answer and, when there is a buffer, written there as a
// KELM_SCALE_PAIR.
std::int32_t AnswerScaleLimit(ApiContext& api, const CapabilityRow& row, void* buffer);
// The row's argument is a PairLimit value here, not a LimitEnd one. The answer is in tenths of a
// millimetre, so 10 mm reads as 100.
std::int32_t AnswerBindingMargin(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerShiftMargin(ApiContext& api, const CapabilityRow& row, void* buffer);
// 0 means separation sheets cannot be chosen; -1 means they can, but the row's item has no range.
std::int32_t AnswerSeparationCycle(ApiContext& api, const CapabilityRow& row, void* buffer);
// Answers an unsigned 16-bit half. Without a range it is 0xffff and not -1, so DispatchCapability
// treats it as a success and restores the last error.
std::int32_t AnswerRangeHalf(ApiContext& api, const CapabilityRow& row, void* buffer);

// Watermarks (capability_watermarks.cpp).
std::int32_t AnswerWatermarkKinds(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerWatermarkIds(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerWatermarkNames(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerTwoPlaneKinds(ApiContext& api, const CapabilityRow& row, void* buffer);

// Colour and quality (capability_colour.cpp).
std::int32_t AnswerColorModes(ApiContext& api, const CapabilityRow& row, void* buffer);
// Without a buffer it answers the count alone, which equals the number of entries a filling call
// stores.
std::int32_t AnswerQualitySets(ApiContext& api, const CapabilityRow& row, void* buffer);
std::int32_t AnswerQualitySetNames(ApiContext& api, const CapabilityRow& row, void* buffer);
// Lists the item's modes first and then one mode for each colour profile; AnswerMatchingModeNames
// keeps the same order.
std::int32_t AnswerMatchingModes(ApiContext& api, const CapabilityRow& row, void* buffer);
// Unlike AnswerMatchingModes, it can fail with -1 after part of the buffer has been written.
std::int32_t AnswerMatchingModeNames(ApiContext& api, const CapabilityRow& row, void* buffer);

}  // namespace kelm
