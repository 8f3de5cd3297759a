// The fabric pipeline's evaluations: what the working fabric and the mold pipeline announce, the
// modifiers applied in list order to the evaluated fabric, and a loaded list applied once.
#include <algorithm>
#include <cstring>

#include "fabricpipeline/FabricPipeline.h"
#include "fabricpipeline/StripCopy.h"
#include "modifiers/ActionRecording.h"

namespace Mirevo {

using namespace Varnoth;

// Without modifiers there is nothing to apply, and nothing is rebuilt either. Without fabrics
// (BuildFabric not yet called) there is nothing to evaluate.
void CFabricPipeline::GetNotification(const char* name, CNotificationParameters*) {
  if (m_modifiers.empty() || name == nullptr || m_evalFabric == nullptr) return;
  if (std::strcmp(name, "UpdateMesh") == 0) {
    if (m_autoUpdate) TakeWorkingEdits();
  } else if (std::strcmp(name, "UpdateFabricPipeline") == 0) {
    if (m_autoUpdate) ReapplyAfterMold();
  } else if (std::strcmp(name, "ForceEvaluate") == 0) {
    EvaluateAll();
  }
}

// The working strips become the mold's; the active modifier and those after it then work on them
// as an evaluation would.
void CFabricPipeline::TakeWorkingEdits() {
  const IFabric::u16 count = std::min(m_workFabric->GetNumElements(), m_evalFabric->GetNumElements());
  for (IFabric::u16 i = 0; i < count; ++i) CopyStripBack(*m_workFabric->GetElement(i), *m_evalFabric->GetElement(i));
  m_evalFabric->UpdateMesh();
  if (m_active >= 0) ApplyFrom(static_cast<std::size_t>(m_active), *m_evalFabric);
}

// The mesh is rebuilt from the mold's new strips before any modifier reads it (its faces name the
// strips' triangles), and what the modifiers then write into it is kept: it is only committed.
void CFabricPipeline::ReapplyAfterMold() {
  m_evalFabric->UpdateMesh();
  ApplyFrom(0, *m_evalFabric);
  m_evalFabric->CommitMesh();
}

void CFabricPipeline::EvaluateAll() {
  m_evalFabric->UpdateMesh();
  EvaluateFrom(0, *m_evalFabric);
  m_evalFabric->CommitMesh();
}

bool CFabricPipeline::ApplyFrom(std::size_t start, IFabric& fabric) {
  for (std::size_t k = start; k < m_modifiers.size(); ++k) {
    if (!m_modifiers[k]->Apply(&fabric)) return false;
  }
  return true;
}

void CFabricPipeline::EvaluateFrom(std::size_t start, IFabric& fabric) {
  for (std::size_t k = start; k < m_modifiers.size(); ++k) {
    IFabricModifier& modifier = *m_modifiers[k];
    modifier.PreApply(&fabric);
    if (!modifier.Apply(&fabric)) return;
    modifier.PostApply(&fabric);
  }
}

// Saved modifiers are applied before anyone gave them a panel or a viewport; each keeps what it
// applied (PostApply) for its first activation.
void CFabricPipeline::RestoreLoadedModifiers() {
  if (m_workFabric == nullptr) return;
  IActionManager* manager = FindActionManager();
  m_evalFabric->UpdateMesh();
  for (AutoPtr<IFabricModifier>& modifier : m_modifiers) {
    Wire(*modifier, manager);
    modifier->PreApply(m_evalFabric);
    modifier->Apply(m_evalFabric.Get());
    modifier->PostApply(m_evalFabric);
  }
}

}  // namespace Mirevo
