// The mold copy and the strip rebuild. A copy gets sections and curves of its own but shares the
// source's strip objects, and snapshots them as they are; rebuilding re-derives every strip from
// its snapshot and the copy's current section points, so that whatever holds the strips (the
// source mold among them) sees the sections' edits.
#include <algorithm>
#include <utility>

#include "mold/Mold.h"
#include "mold/MoldObjects.h"
#include "strips/StripSnapshot.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

using u16 = std::uint16_t;
using Sections = std::vector<AutoPtr<ISection>>;

// ==== Copying ====

// The source section's curve at its current points, closed as the source's, with the base
// positions and loose offsets unchanged, switched on or off as the source's.
AutoPtr<ISection> CopySection(ISection& source, ILineCollection& lines) {
  AutoPtr<ISection> section = NewSection();
  AutoPtr<I3DCurve> curve = NewPolyline();
  AutoPtr<I3DCurve> sourceCurve = source.GetSectionLine();
  const u16 points = source.GetNumPoints();
  for (u16 j = 0; j < points; ++j) {
    CPoint3f offset;
    source.GetPointDirection(offset, j);
    section->AddBasePosition(source.GetBasePosition(j));
    section->AddLooseOffset(offset);
    curve->AddPoint(sourceCurve->GetPoint(j));
  }
  if (sourceCurve->IsClosed()) curve->Close();
  AttachSectionCurve(lines, *section, *curve, source.GetState());
  return section;
}

void CopySections(IMold& source, MoldContent& content) {
  const auto count = static_cast<u16>(source.GetNumSections());
  for (u16 i = 0; i < count; ++i) {
    content.sections.push_back(CopySection(*source.GetSection(i), *content.lines));
    content.symmetricSections.push_back(source.GetSymmetricSection(i));
  }
}

// The source's parts, numbered afresh from 0: a part ends wherever the source does not answer the
// section before as the previous one in its part. Only the next and previous section in a part
// read the numbers, and they answer on the copy as on the source.
void CopyParts(IMold& source, MoldContent& content) {
  u16 part = 0;
  for (std::size_t i = 0; i < content.sections.size(); ++i) {
    if (i > 0 && source.GetPreviousSection(static_cast<u16>(i)) != static_cast<int>(i) - 1) ++part;
    content.partNumbers.push_back(part);
  }
}

// The source's strips themselves, each entered on the sections its vertices lie on. A code naming
// no section of the mold (a vertex the cutter made) enters it nowhere.
void ShareStrips(IMold& source, MoldContent& content) {
  content.sectionStrips.assign(content.sections.size(), {});
  const ULong count = source.GetNumStrips();
  for (ULong k = 0; k < count; ++k) {
    IStrip& strip = *source.GetStrip(static_cast<u16>(k));
    content.strips.emplace_back(&strip);
    for (ULong j = 0; j < strip.GetNumVertices(); ++j) {
      const u16 section = CodeSection(strip.GetVertexCode(static_cast<u16>(j)));
      if (section < content.sections.size()) content.NoteSectionStrip(section, static_cast<u16>(k));
    }
  }
}

void TakeStripSnapshots(MoldContent& content) {
  content.stripSnapshots.reserve(content.strips.size());
  for (const AutoPtr<IStrip>& strip : content.strips) content.stripSnapshots.push_back(TakeStripGeometry(*strip));
}

// ==== Rebuilding ====

// The point that a code names, the lower one for a position between two points; false when the
// mold has no such section or the section no such point.
bool NamedSectionPoint(const Sections& sections, std::uint32_t code, CPoint3f& point) {
  const u16 index = CodeSection(code);
  if (index >= sections.size()) return false;
  ISection& section = *sections[index];
  const u16 position = CodePoint(code);
  if (position >= section.GetNumPoints()) return false;
  section.GetPoint(point, position);
  return true;
}

void ForEachStripOf(const MoldContent& content, std::size_t section, void (*action)(IStrip&)) {
  for (const u16 k : content.sectionStrips[section]) action(*content.strips[k]);
}

// Enabled unless it touches a switched-off section; changed when it touches a changed one that is on.
void MarkStrips(const MoldContent& content, const std::vector<bool>& changedSections) {
  for (const AutoPtr<IStrip>& strip : content.strips) {
    strip->SetVisible(true);
    strip->SetChanged(false);
  }
  for (std::size_t i = 0; i < content.sections.size(); ++i) {
    if (!content.sections[i]->GetState()) {
      ForEachStripOf(content, i, [](IStrip& strip) { strip.SetVisible(false); });
    } else if (changedSections[i]) {
      ForEachStripOf(content, i, [](IStrip& strip) { strip.SetChanged(true); });
    }
  }
}

// The snapshot with its vertices on the section points their codes name; a vertex whose code names
// none keeps its snapshot position.
StripGeometry PlacedOnSections(const Sections& sections, const StripGeometry& snapshot) {
  StripGeometry placed = snapshot;
  for (std::size_t j = 0; j < placed.codes.size(); ++j) NamedSectionPoint(sections, placed.codes[j], placed.positions[j]);
  return placed;
}

// A vertex whose code names no section point is left where it is.
// Changed sections given: only the vertices on those move.
void MoveVertices(const Sections& sections, IStrip& strip, const StripGeometry& snapshot,
                  const std::vector<bool>* changedSections = nullptr) {
  const std::size_t count = std::min<std::size_t>(snapshot.codes.size(), strip.GetNumVertices());
  CPoint3f point;
  for (std::size_t j = 0; j < count; ++j) {
    const u16 section = CodeSection(snapshot.codes[j]);
    if (changedSections != nullptr && (section >= changedSections->size() || !(*changedSections)[section])) continue;
    if (NamedSectionPoint(sections, snapshot.codes[j], point)) strip.SetVertexPosition(static_cast<u16>(j), point);
  }
}

// A disabled strip is emptied; one that was cut or emptied is made whole again from its snapshot;
// any other only follows the sections.
// Changed only (the changed sections given): only vertices on changed sections move; the others
// already sit on their sections' points.
void RefreshStrip(const Sections& sections, IStrip& strip, const StripGeometry& snapshot,
                  const std::vector<bool>* changedOnly) {
  if (!strip.IsVisible()) {
    strip.SetNumVertices(0);
    strip.SetNumTriangles(0);
  } else if (strip.IsCut() || strip.GetNumVertices() == 0) {
    WriteStripGeometry(strip, PlacedOnSections(sections, snapshot), ChangedFlag::Kept);
  } else if (changedOnly == nullptr || strip.IsChanged()) {
    MoveVertices(sections, strip, snapshot, changedOnly);
  }
}

}  // namespace

// The collection is connected and the per-section lists sized when the mold takes the content, as
// after a load.
void CMold::CopyFrom(IMold* source) {
  MoldContent content;
  content.lines = NewLineCollection();
  CopySections(*source, content);
  CopyParts(*source, content);
  ShareStrips(*source, content);
  FinishLines(*content.lines);
  TakeStripSnapshots(content);
  TakeContent(std::move(content));
}

// Only a copy has snapshots; a loaded mold's strips are left as they are.
void CMold::Rebuild(bool changedOnly) {
  if (m_content.stripSnapshots.size() != m_content.strips.size()) return;
  MarkStrips(m_content, m_changedSections);
  for (std::size_t k = 0; k < m_content.strips.size(); ++k) {
    RefreshStrip(m_content.sections, *m_content.strips[k], m_content.stripSnapshots[k],
                 changedOnly ? &m_changedSections : nullptr);
  }
}

}  // namespace Mirevo
