// A loose template taken from the mold pipeline: the evaluated mold's section shapes written as
// loosen data into the mold folder's "LooseTemplates/".
#include <string>

#include "loosen/MoldShapeTemplate.h"
#include "moldpipeline/MoldPipeline.h"

namespace Mirevo {

// Switched-off sections are written without data; a file that cannot be written is logged.
void CMoldPipeline::SaveLooseTemplate(const char* name) {
  const std::string path = std::string(m_workingMold->GetFolder()) + "LooseTemplates/" + (name != nullptr ? name : "");
  WriteMoldShapeTemplate(*m_evaluatedMold, path.c_str());
}

}  // namespace Mirevo
