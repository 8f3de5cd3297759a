// The mold pipeline's evaluation: the chain of modifiers applied to the evaluated mold from the
// active modifier on, starting from the shape kept before it, the shared strips rebuilt from the
// result and the connected objects told.
#include <algorithm>

#include "moldpipeline/MoldPipeline.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// The sections both molds have: the evaluated mold is a copy of the working one.
std::size_t SharedSections(IMold& working, IMold& evaluated) {
  return std::min<std::size_t>(working.GetNumSections(), evaluated.GetNumSections());
}

}  // namespace

// While the user works only the sections they changed are restored and applied; the strips are
// all refreshed by the rebuild.
void CMoldPipeline::EvaluateChanged() {
  IMold& evaluated = *m_evaluatedMold;
  evaluated.ClearChangedSections();
  bool anyChanged = false;
  const std::size_t count = SharedSections(*m_workingMold, evaluated);
  for (std::size_t s = 0; s < count; ++s) {
    const auto section = static_cast<std::uint16_t>(s);
    if (!m_workingMold->IsSectionChanged(section)) continue;
    evaluated.SetSectionChanged(section, true);
    anyChanged = true;
  }
  if (!anyChanged) return;
  ApplyModifiers(true, static_cast<std::size_t>(m_active), evaluated);
  // Only the changed sections were restored and applied: the other strips stay as they are.
  evaluated.RebuildChangedStrips();
  SendNotification("UpdateFabricPipeline", nullptr);
}

// A modifier that stops the chain changes nothing of what follows: the strips are rebuilt and
// the fabric is told all the same.
void CMoldPipeline::EvaluateAll() {
  IMold& evaluated = *m_evaluatedMold;
  if (HasActive()) {
    const std::size_t count = SharedSections(*m_workingMold, evaluated);
    for (std::size_t s = 0; s < count; ++s) evaluated.SetSectionChanged(static_cast<std::uint16_t>(s), true);
    ApplyModifiers(false, static_cast<std::size_t>(m_active), evaluated);
  } else {
    m_snapshots.Restore(m_modifiers.size(), evaluated);
  }
  evaluated.RebuildStrips();
  SendNotification("ForceEvaluate", nullptr);
}

bool CMoldPipeline::ApplyModifiers(bool changedOnly, std::size_t start, IMold& mold) {
  if (changedOnly) {
    m_snapshots.RestoreChanged(start, mold);
  } else {
    m_snapshots.Restore(start, mold);
  }
  for (std::size_t i = start; i < m_modifiers.size(); ++i) {
    if (!m_modifiers[i]->Apply(&mold)) return false;
  }
  return true;
}

// Without an active modifier there is nothing to commit.
void CMoldPipeline::CommitActiveModifier() {
  if (!HasActive()) return;
  const bool changed = AnySectionChanged();
  if (changed) ApplyLaterModifiers();
  m_modifiers[static_cast<std::size_t>(m_active)]->Deactivate();
  m_active = -1;
  if (changed) EvaluateAll();
}

// The active modifier's result becomes the shape after it; each later modifier then works on the
// working mold, and the sections it marks changed are kept as the shape after it.
void CMoldPipeline::ApplyLaterModifiers() {
  const auto active = static_cast<std::size_t>(m_active);
  m_snapshots.Take(active + 1, *m_workingMold);
  for (std::size_t j = active + 1; j < m_modifiers.size(); ++j) {
    if (!m_modifiers[j]->Apply(nullptr)) return;
    m_snapshots.TakeChanged(j + 1, *m_workingMold);
  }
}

bool CMoldPipeline::AnySectionChanged() {
  const ULong count = m_workingMold->GetNumSections();
  for (ULong s = 0; s < count; ++s) {
    if (m_workingMold->IsSectionChanged(static_cast<std::uint16_t>(s))) return true;
  }
  return false;
}

}  // namespace Mirevo
