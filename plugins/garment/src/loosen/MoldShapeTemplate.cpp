/*
 * Gathers a mold's current section points into the sections structure and hands it to the file
 * writer, whose result it returns. Unlike a capture in CLoosenMoldData, it takes each position
 * directly from GetPoint.
 */
#include "loosen/MoldShapeTemplate.h"

#include "Mirevo/IMold.h"
#include "loosen/LoosenDataFile.h"

namespace Mirevo {

namespace {

ILoosenMoldData::PointList CurrentPoints(ISection& section) {
  ILoosenMoldData::PointList points(section.GetNumPoints());
  for (std::size_t j = 0; j < points.size(); ++j) section.GetPoint(points[j], static_cast<std::uint16_t>(j));
  return points;
}

}  // namespace

bool WriteMoldShapeTemplate(IMold& mold, const char* path) {
  // The file counts sections in 16 bits.
  const auto count = static_cast<std::uint16_t>(mold.GetNumSections());
  LoosenSections sections;
  // Both lists get their full length up front, so a section that is off still has its entry, with
  // an empty list.
  sections.hasData.assign(count, false);
  sections.points.assign(count, {});
  for (std::uint16_t s = 0; s < count; ++s) {
    Varnoth::AutoPtr<ISection> section = mold.GetSection(s);
    sections.hasData[s] = section->GetState();
    if (sections.hasData[s]) sections.points[s] = CurrentPoints(*section);
  }
  return WriteLoosenDataFile(path, sections);
}

}  // namespace Mirevo
