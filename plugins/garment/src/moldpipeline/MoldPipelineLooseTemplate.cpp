// A loose template taken from the mold pipeline: the evaluated mold's section shapes written as
// loosen data into the mold folder's "LooseTemplates/".
#include <string>

#include "Kernel.h"
#include "Mirevo/ILoosenMoldData.h"
#include "moldpipeline/MoldPipeline.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kLoosenMoldDataClass = 230713;

ILoosenMoldData::PointList SectionPoints(ISection& section) {
  ILoosenMoldData::PointList points(section.GetNumPoints());
  for (std::size_t j = 0; j < points.size(); ++j) section.GetPoint(points[j], static_cast<std::uint16_t>(j));
  return points;
}

}  // namespace

// Switched-off sections are written without data.
void CMoldPipeline::SaveLooseTemplate(const char* name) {
  IMold& evaluated = *m_evaluatedMold;
  const auto count = static_cast<std::uint16_t>(evaluated.GetNumSections());
  AutoPtr<ILoosenMoldData> data(Core::CreateObjectByImplID(kLoosenMoldDataClass));
  if (data == nullptr) Raise("The loose template needs the loosen mold data (class 230713)");
  data->SetNumSections(count);
  for (std::uint16_t s = 0; s < count; ++s) {
    AutoPtr<ISection> section = evaluated.GetSection(s);
    const bool on = section->GetState();
    data->SetHasData(s, on);
    if (on) data->SetSectionPoints(s, SectionPoints(*section));
  }
  const std::string path = std::string(m_workingMold->GetFolder()) + "LooseTemplates/" + (name != nullptr ? name : "");
  data->Save(path.c_str());
}

}  // namespace Mirevo
