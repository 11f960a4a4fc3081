#include "kelm/model.h"
#include "model/tables/generated_model.h"

namespace kelm {

const ModelDescriptor& GetModelDescriptor() { return kGeneratedModel; }

}  // namespace kelm
