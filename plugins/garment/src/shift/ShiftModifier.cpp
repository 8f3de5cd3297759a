/*
 * Moves mold sections along their normals, both as the user edits and when the pipeline evaluates.
 * An edit goes from ShiftSelected through ShiftSection, which adjusts the stored amount and moves
 * the working mold by the step alone. Evaluation goes through Apply or ApplyTo, which move
 * sections by their whole amounts, from the saved form or the per-section lists. All of them end
 * in MoveSection, which adds to the points as they stand.
 */
#include "shift/ShiftModifier.h"

#include "Math/PointOps.h"
#include "Mirevo/IMold.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

ICommon* CShiftModifier::GetInterface(Long id) {
  if (id == IShiftModifier::iid || id == IMoldModifier::iid || id == IModifier::iid) {
    return static_cast<IShiftModifier*>(this);
  }
  return Base::GetInterface(id);
}

void CShiftModifier::SetEnvironment(IGrob* panelContainer, IViewport* viewport) {
  m_panelContainer = panelContainer;
  m_viewport = viewport;
}

void CShiftModifier::Create() {
  if (m_mold == nullptr) return;
  m_sectionCount = m_mold->GetNumSections();
  // Sets the per-section amounts back to 0 but leaves a saved form in place.
  m_amounts.Reset(m_sectionCount);
}

// ==== Moving sections ====

void CShiftModifier::MoveSection(IMold& mold, u16 section, float amount) {
  AutoPtr<ISection> moved = mold.GetSection(section);
  // One offset serves the whole ring, so the section keeps its shape: an amount of 0.5 moves each
  // point 10 units along the normal.
  const CPoint3f offset = moved->GetNormal() * (amount * kUnitsPerAmount);
  for (u16 i = 0; i < moved->GetNumPoints(); ++i) {
    CPoint3f point;
    moved->GetPoint(point, i);
    point += offset;
    moved->SetPoint(i, point.x, point.y, point.z);
  }
}

// The saved form copies the amounts: once one changes it no longer holds, and it is dropped, so
// that evaluating and saving read the amounts themselves.
void CShiftModifier::ShiftSection(u16 section, float step) {
  const float amount = m_amounts.amounts[section] + step;
  // A step that leaves the range is refused whole, not cut to the limit: 0.9 plus 0.2 stays at
  // 0.9, and the zero step then moves the points by nothing.
  if (amount >= -1.0f && amount <= 1.0f) {
    m_amounts.amounts[section] = amount;
  } else {
    step = 0.0f;
  }
  if (step != 0.0f) m_amounts.ClearSaved();
  MoveSection(*m_mold, section, step);
}

void CShiftModifier::ShiftSelected(float step) {
  if (m_mold == nullptr) return;
  const u16 selected = m_mold->GetNumSelectedSections();
  if (selected == 0) return;
  m_state = true;
  m_modified = true;
  for (u16 i = 0; i < selected; ++i) ShiftSection(m_mold->GetSelectedSection(i), step);
  m_mold->SetDirty(true);
}

// ==== Evaluation ====

bool CShiftModifier::Apply(ICommon* target) {
  if (!m_state) return true;
  IMold* mold = target != nullptr ? static_cast<IMold*>(target->GetInterface(IMold::iid)) : m_mold;
  if (mold == nullptr) return true;
  if (m_amounts.HasSaved()) {
    MoveSavedSections(*mold, true);
  } else {
    for (ULong s = 0; s < m_sectionCount; ++s) {
      const u16 section = static_cast<u16>(s);
      // Moving a section that still carries its amount would add it a second time, so sections not
      // marked changed are passed over.
      if (m_amounts.shifted[s] && mold->IsSectionChanged(section)) MoveSection(*mold, section, m_amounts.amounts[s]);
    }
  }
  if (target == nullptr) mold->SetDirty(true);
  return true;
}

bool CShiftModifier::ApplyTo(IMold* mold) {
  if (mold == nullptr) return true;
  // The fitting comes before the state check, so the section count matches the mold even for a
  // modifier that was not used yet.
  FitToMold(*mold);
  if (!m_state) return true;
  // Moves the saved sections whatever the changed marks say; a loaded pipeline calls this on a
  // mold it has just loaded.
  MoveSavedSections(*mold, false);
  return true;
}

void CShiftModifier::MoveSavedSections(IMold& mold, bool onlyChanged) {
  for (std::size_t k = 0; k < m_amounts.savedSections.size(); ++k) {
    const u16 section = m_amounts.savedSections[k];
    if (onlyChanged && !(m_amounts.shifted[section] && mold.IsSectionChanged(section))) continue;
    MoveSection(mold, section, m_amounts.savedAmounts[k]);
  }
}

// ==== Selection ====

void CShiftModifier::OnSelectionChanged() {
  const u16 selected = m_mold != nullptr ? m_mold->GetNumSelectedSections() : 0;
  if (selected == 0) {
    ShowAmount(0.0f);
    return;
  }
  float sum = 0.0f;
  for (u16 i = 0; i < selected; ++i) sum += m_amounts.amounts[m_mold->GetSelectedSection(i)];
  const float mean = sum / static_cast<float>(selected);
  ShowAmount(mean);
  // Maps the amount range [-1, 1] onto the slider's [0, 1]: amounts 0.5 and -0.1 have the mean
  // 0.2, which puts the slider at 0.6.
  m_lastSliderValue = (mean + 1.0f) / 2.0f;
}

}  // namespace Mirevo
