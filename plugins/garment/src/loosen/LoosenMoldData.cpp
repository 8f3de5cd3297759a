/*
 * Fills the per-section point lists of a loosen data object, either from the attached mold or from
 * a file, and copies the mold's strip topology for the preview. CaptureFromMold and Load both go
 * through SetNumSections first, so the has-data bits, selection bits and point lists have matching
 * lengths before they are indexed. SetMold has to come before CaptureFromMold, which reads through
 * the stored mold pointer.
 */
#include "loosen/LoosenMoldData.h"

#include <algorithm>
#include <utility>

#include "Mirevo/IMold.h"
#include "Mirevo/IStrip.h"

namespace Mirevo {

bool CLoosenMoldData::CaptureFromMold() {
  const auto count = static_cast<u16>(m_mold->GetNumSections());
  SetNumSections(count);
  for (u16 i = 0; i < count; ++i) {
    Varnoth::AutoPtr<ISection> section = m_mold->GetSection(i);
    PointList& points = m_sections.points[i];
    const u16 pointCount = section->GetNumPoints();
    points.resize(pointCount);
    for (u16 j = 0; j < pointCount; ++j) {
      const CPoint3f base = section->GetBasePosition(j);
      CPoint3f offset;
      section->GetPointDirection(offset, j);
      // The stored target is absolute: base (1, 2, 3) with direction (0, 0.5, 0) gives (1, 2.5,
      // 3).
      points[j] = {base.x + offset.x, base.y + offset.y, base.z + offset.z};
    }
  }
  return true;
}

bool CLoosenMoldData::Load(const char* path) {
  // Reading into a local first leaves the members untouched when the file fails.
  LoosenSections read;
  if (ReadLoosenDataFile(path, read) != LoosenFileRead::eRead) return false;
  const auto count = static_cast<u16>(read.hasData.size());
  SetNumSections(count);
  for (u16 i = 0; i < count; ++i) {
    m_sections.hasData[i] = read.hasData[i];
    // A section without data keeps the list it had.
    if (read.hasData[i]) m_sections.points[i] = std::move(read.points[i]);
  }
  return true;
}

void CLoosenMoldData::Save(const char* path) { WriteLoosenDataFile(path, m_sections); }

// Marks every section as having data and drops the selection, but the points of surviving sections
// stay: going from 3 to 5 keeps the first three lists and adds two empty ones.
void CLoosenMoldData::SetNumSections(u16 count) {
  m_sectionCount = count;
  m_sections.hasData.assign(count, true);
  m_selected.assign(count, false);
  m_sections.points.resize(count);
}

void CLoosenMoldData::SetSectionPoints(u16 section, const PointList& points) {
  m_sections.hasData[section] = true;
  m_sections.points[section] = points;
}

void CLoosenMoldData::ClearSelectedSections() { std::fill(m_selected.begin(), m_selected.end(), false); }

void CLoosenMoldData::SetMold(IMold* mold) {
  if (mold == nullptr) return;
  m_mold = mold;
  m_moldAttached = true;
  // The topology is a snapshot; later changes to the mold's strips show here only after another
  // SetMold.
  CopyTopology(*mold);
}

void CLoosenMoldData::CopyTopology(IMold& mold) {
  m_stripTriangles.resize(mold.GetNumStrips());
  for (std::size_t s = 0; s < m_stripTriangles.size(); ++s) {
    IStrip& strip = *mold.GetStrip(static_cast<u16>(s));
    std::vector<StripTriangle>& triangles = m_stripTriangles[s];
    triangles.clear();
    for (Varnoth::ULong t = 0; t < strip.GetNumTriangles(); ++t) triangles.push_back(strip.GetTriangle(static_cast<u16>(t)));
  }
  m_sectionStrips.resize(mold.GetNumSections());
  for (std::size_t i = 0; i < m_sectionStrips.size(); ++i) {
    const auto section = static_cast<u16>(i);
    std::vector<u16>& strips = m_sectionStrips[i];
    strips.clear();
    for (Varnoth::ULong k = 0; k < mold.GetNumSectionStrips(section); ++k) strips.push_back(mold.GetSectionStrip(section, k));
  }
}

}  // namespace Mirevo
