#include "settings/context/conversion_flag.h"

#include "platform/thread_slot.h"

namespace kelm {
namespace {

ThreadSlot<bool> conversionInProgress;

}  // namespace

bool ConversionInProgress() { return conversionInProgress.get(); }

ConversionInProgressScope::ConversionInProgressScope() : previous_(conversionInProgress.get()) {
    conversionInProgress.set(true);
}

ConversionInProgressScope::~ConversionInProgressScope() { conversionInProgress.set(previous_); }

}  // namespace kelm
