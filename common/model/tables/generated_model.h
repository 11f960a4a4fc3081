// The model database as the generator writes it from driverset/model/ (model_tables.cpp in the
// build's generated folder). Only GetModelDescriptor() hands it out.
#pragma once

#include "kelm/model.h"

namespace kelm {

extern const ModelDescriptor kGeneratedModel;

}  // namespace kelm
