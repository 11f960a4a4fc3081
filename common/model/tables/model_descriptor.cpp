#include "kelm/model.h"
#include "model/tables/generated_model.h"
#include "model/tables/model_tables.h"

namespace kelm {

const ModelDescriptor& GetModelDescriptor() { return kGeneratedModel; }

std::span<const ResolutionRow> GetResolutionTable() { return kGeneratedModel.resolutions; }
std::span<const LanguageRow> GetLanguageTable() { return kGeneratedModel.languages; }
std::span<const BuiltInValueList> GetBuiltInValueLists() { return kGeneratedModel.builtInValues; }
std::span<const ControlSizeRow> GetControlSizeTable() { return kGeneratedModel.controlSizes; }
std::span<const PictureControlRow> GetPictureControlTable() { return kGeneratedModel.pictures; }

}  // namespace kelm
