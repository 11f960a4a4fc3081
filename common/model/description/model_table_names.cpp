#include "model/description/model_names.h"

namespace kelm::description {

const ModelNames& ModelTableNames() {
    static const ModelNames names(GetModelDescriptor());
    return names;
}

}  // namespace kelm::description
