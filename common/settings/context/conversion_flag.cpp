#include "settings/context/conversion_flag.h"

namespace kelm {
namespace {

thread_local bool conversionInProgress = false;

}  // namespace

bool ConversionInProgress() { return conversionInProgress; }

ConversionInProgressScope::ConversionInProgressScope() : previous_(conversionInProgress) {
    conversionInProgress = true;
}

ConversionInProgressScope::~ConversionInProgressScope() { conversionInProgress = previous_; }

}  // namespace kelm
