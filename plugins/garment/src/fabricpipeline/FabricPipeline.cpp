#include "fabricpipeline/FabricPipeline.h"

#include "Kernel.h"
#include "Mirevo/IMold.h"
#include "Render/IRenderSystemClient.h"
#include "fabricpipeline/StripCopy.h"
#include "modifiers/ActionRecording.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kFabricClass = 657319;
constexpr ULong kStripClass = 894745;
constexpr ULong kSceneNodeClass = 692383;

INotifyGenerator* NotifierOf(IFabric& fabric) {
  return static_cast<INotifyGenerator*>(fabric.GetInterface(INotifyGenerator::iid));
}

}  // namespace

// ==== Construction ====

CFabricPipeline::CFabricPipeline() { m_sceneNode = Core::CreateObjectByImplID(kSceneNodeClass); }

CFabricPipeline::~CFabricPipeline() {
  for (AutoPtr<IFabricModifier>& modifier : m_modifiers) modifier->Destroy();
  m_modifiers.clear();
  m_activated.clear();
  m_viewport = nullptr;
  m_panelContainer = nullptr;
  LetGoOfWorkingFabric();
  m_stripCopies.clear();
  m_sceneNode = nullptr;
  m_workFabric = nullptr;
  m_evalFabric = nullptr;
}

void CFabricPipeline::LetGoOfWorkingFabric() {
  if (m_workFabric == nullptr) return;
  DisconnectFromWorkingFabric();
  m_workFabric->SetNumElements(0);
}

// ==== The fabrics ====

// A pipeline that listened to its old working fabric listens to the new one. The listed modifiers
// are handed the new working fabric: the one they were given is gone.
void CFabricPipeline::BuildFabric(IMold* mold) {
  if (mold == nullptr) Raise("The fabric pipeline cannot build its fabric without a mold");
  const bool wasConnected = m_connected;
  LetGoOfWorkingFabric();

  m_evalFabric = AutoPtr<IFabric>(Core::CreateObjectByImplID(kFabricClass));
  const auto count = static_cast<IFabric::u16>(mold->GetNumStrips());
  m_evalFabric->SetNumElements(count);
  for (IFabric::u16 i = 0; i < count; ++i) m_evalFabric->SetElement(i, mold->GetStrip(i));

  m_workFabric = AutoPtr<IFabric>(Core::CreateObjectByImplID(kFabricClass));
  m_workFabric->SetNumElements(count);
  CopyStrips();
  m_sceneNode->SetContent(static_cast<Render::IRenderSystemClient*>(m_workFabric->GetInterface(Render::IRenderSystemClient::iid)));
  if (wasConnected) ConnectToWorkingFabric();

  if (m_restorePending) {
    RestoreLoadedModifiers();
    m_restorePending = false;
  } else {
    for (AutoPtr<IFabricModifier>& modifier : m_modifiers) modifier->SetFabric(m_workFabric);
  }
}

void CFabricPipeline::CopyStrips() {
  const IFabric::u16 count = m_evalFabric->GetNumElements();
  m_stripCopies.clear();
  m_stripCopies.resize(count);
  for (IFabric::u16 i = 0; i < count; ++i) {
    m_stripCopies[i] = AutoPtr<IStrip>(Core::CreateObjectByImplID(kStripClass));
    CopyStripForWork(*m_evalFabric->GetElement(i), *m_stripCopies[i]);
    m_workFabric->SetElement(i, m_stripCopies[i]);
  }
}

void CFabricPipeline::ConnectToWorkingFabric() {
  if (m_connected || m_workFabric == nullptr) return;
  NotifierOf(*m_workFabric)->ConnectObject(this);
  m_connected = true;
}

void CFabricPipeline::DisconnectFromWorkingFabric() {
  if (!m_connected) return;
  if (m_workFabric != nullptr) NotifierOf(*m_workFabric)->DisconnectObject(this);
  m_connected = false;
}

// ==== The modifiers ====

void CFabricPipeline::SetEnvironment(Voxadel::IGrob* panelContainer, IViewport* viewport) {
  m_panelContainer = panelContainer;
  m_viewport = viewport;
  for (AutoPtr<IFabricModifier>& modifier : m_modifiers) modifier->SetEnvironment(panelContainer, viewport);
}

// Not created, activated, applied or given the environment: the host does those.
void CFabricPipeline::AddModifier(IFabricModifier* modifier) {
  if (modifier == nullptr) Raise("The fabric pipeline was given no modifier to add");
  m_modifiers.emplace_back(modifier);
  m_activated.push_back(false);
  Wire(*modifier, FindActionManager());
}

void CFabricPipeline::Wire(IFabricModifier& modifier, IActionManager* manager) {
  modifier.SetFabric(m_workFabric);
  modifier.SetSceneNode(m_sceneNode);
  if (manager != nullptr) modifier.SetActionManager(manager);
}

std::size_t CFabricPipeline::IndexOfModifier(IFabricModifier* modifier) {
  if (modifier == nullptr) return m_modifiers.size();
  ICommon* wanted = modifier->GetInterface(ICommon::iid);
  for (std::size_t i = 0; i < m_modifiers.size(); ++i) {
    if (m_modifiers[i]->GetInterface(ICommon::iid) == wanted) return i;
  }
  return m_modifiers.size();
}

// The modifier active before is not deactivated: the host ends or deactivates it first. One made
// active again before another was does nothing.
void CFabricPipeline::SetActiveModifier(IFabricModifier* modifier) {
  const std::size_t index = IndexOfModifier(modifier);
  if (index == m_modifiers.size() || static_cast<int>(index) == m_active) return;
  if (m_workFabric == nullptr) Raise("The fabric pipeline has no fabric to edit: BuildFabric comes first");
  m_workFabric->ClearCutFlags();
  m_active = static_cast<int>(index);
  m_activated[index] = true;
  m_modifiers[index]->Activate();
  if (m_autoUpdate) ConnectToWorkingFabric();
}

// The modifiers after the active one work on the working fabric as they would in an evaluation,
// without it telling anyone.
void CFabricPipeline::EndActiveModifier(ICommon*) {
  if (!HasActive()) return;
  m_modifiers[static_cast<std::size_t>(m_active)]->Deactivate();
  m_workFabric->SetQuiet(true);
  EvaluateFrom(static_cast<std::size_t>(m_active) + 1, *m_workFabric);
  m_workFabric->SetQuiet(false);
  DisconnectFromWorkingFabric();
  m_active = -1;
}

// It stays the active one, so that it is not activated again until another was.
void CFabricPipeline::DeactivateCurrent() {
  if (!HasActive()) return;
  m_modifiers[static_cast<std::size_t>(m_active)]->Deactivate();
  DisconnectFromWorkingFabric();
}

void CFabricPipeline::SetAutoUpdate(bool on) {
  m_autoUpdate = on;
  if (m_active == -1) return;
  if (on) {
    ConnectToWorkingFabric();
  } else {
    DisconnectFromWorkingFabric();
  }
}

bool CFabricPipeline::HasChanges() {
  for (AutoPtr<IFabricModifier>& modifier : m_modifiers) {
    if (modifier->HasChanges()) return true;
  }
  return false;
}

}  // namespace Mirevo
