#include "moldpipeline/MoldPipeline.h"

#include <cstring>

#include "Kernel.h"
#include "modifiers/ActionRecording.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kMoldClass = 309723;
constexpr ULong kSceneNodeClass = 692383;

}  // namespace

// ==== Construction ====

CMoldPipeline::CMoldPipeline() {
  m_workingMold = Core::CreateObjectByImplID(kMoldClass);
  m_evaluatedMold = Core::CreateObjectByImplID(kMoldClass);
  m_sceneNode = Core::CreateObjectByImplID(kSceneNodeClass);
  auto* shown = static_cast<Render::IRenderSystemClient*>(m_workingMold->GetInterface(Render::IRenderSystemClient::iid));
  m_sceneNode->SetContent(shown);
}

// The working mold may outlive the pipeline (whoever shows it holds it): it must not tell a
// pipeline that is gone.
CMoldPipeline::~CMoldPipeline() {
  m_snapshots.Clear();
  for (AutoPtr<IMoldModifier>& modifier : m_modifiers) modifier->Destroy();
  m_modifiers.clear();
  m_moldPath.clear();
  m_viewport = nullptr;
  m_panelContainer = nullptr;
  m_evaluatedMold = nullptr;
  WorkingMoldNotifier()->DisconnectObject(this);
  m_workingMold = nullptr;
  m_sceneNode = nullptr;
}

// ==== The mold ====

// A second mold keeps the list: every place of the chain starts from the new mold's shape. The
// pipeline is connected to the working mold once, however often it is loaded.
bool CMoldPipeline::SetMold(const char* path) {
  m_moldPath = path != nullptr ? path : "";
  if (!m_workingMold->Load(m_moldPath.c_str())) return false;
  m_evaluatedMold->CopyFrom(m_workingMold);
  WorkingMoldNotifier()->DisconnectObject(this);
  WorkingMoldNotifier()->ConnectObject(this);
  TakeEverySnapshot();
  return true;
}

void CMoldPipeline::TakeEverySnapshot() {
  m_snapshots.Resize(m_modifiers.size() + 1);
  for (std::size_t i = 0; i < m_snapshots.Count(); ++i) m_snapshots.Take(i, *m_evaluatedMold);
}

INotifyGenerator* CMoldPipeline::WorkingMoldNotifier() {
  return static_cast<INotifyGenerator*>(m_workingMold->GetInterface(INotifyGenerator::iid));
}

// ==== The modifiers ====

void CMoldPipeline::SetEnvironment(Voxadel::IGrob* panelContainer, IViewport* viewport) {
  m_panelContainer = panelContainer;
  m_viewport = viewport;
  for (AutoPtr<IMoldModifier>& modifier : m_modifiers) modifier->SetEnvironment(panelContainer, viewport);
}

// A modifier listed already is listed again and applied twice. Its first shape is the working
// mold's as it is now.
void CMoldPipeline::AddModifier(IMoldModifier* modifier) {
  m_modifiers.emplace_back(modifier);
  m_snapshots.Resize(m_modifiers.size() + 1);
  Wire(*modifier, FindActionManager());
  modifier->Create();
  m_snapshots.Take(m_modifiers.size(), *m_workingMold);
}

void CMoldPipeline::Wire(IMoldModifier& modifier, IActionManager* manager) {
  modifier.SetMold(m_workingMold);
  modifier.SetSceneNode(m_sceneNode);
  if (manager != nullptr) modifier.SetActionManager(manager);
}

int CMoldPipeline::IndexOfModifier(IModifier* modifier) {
  if (modifier == nullptr) return -1;
  ICommon* wanted = modifier->GetInterface(ICommon::iid);
  for (std::size_t i = 0; i < m_modifiers.size(); ++i) {
    if (m_modifiers[i]->GetInterface(ICommon::iid) == wanted) return static_cast<int>(i);
  }
  return -1;
}

// The working mold shows the shape after the modifier, with nothing changed yet. The modifier
// active before is not deactivated.
void CMoldPipeline::SetActiveModifier(IModifier* modifier) {
  const int index = IndexOfModifier(modifier);
  if (index < 0) return;
  m_snapshots.Restore(static_cast<std::size_t>(index) + 1, *m_workingMold);
  m_workingMold->ClearChangedSections();
  m_active = index;
  m_modifiers[static_cast<std::size_t>(index)]->Activate();
  m_workingMold->SetDirty(true);
}

// It stays the active one: a following "UpdateMesh" still evaluates.
void CMoldPipeline::DeactivateCurrent() {
  if (HasActive()) m_modifiers[static_cast<std::size_t>(m_active)]->Deactivate();
}

bool CMoldPipeline::IsModified() {
  for (AutoPtr<IMoldModifier>& modifier : m_modifiers) {
    if (modifier->IsModified()) return true;
  }
  return false;
}

// ==== Notifications ====

void CMoldPipeline::GetNotification(const char* name, CNotificationParameters*) {
  if (!HasActive() || name == nullptr) return;
  if (std::strcmp(name, "UpdateMesh") == 0) {
    if (m_autoUpdate) EvaluateChanged();
  } else if (std::strcmp(name, "_LINE_SELECT_") == 0 || std::strcmp(name, "ClearSelection") == 0) {
    m_modifiers[static_cast<std::size_t>(m_active)]->OnSelectionChanged();
  }
}

void CMoldPipeline::SetAutoUpdate(bool on) {
  if (on == m_autoUpdate) return;
  m_autoUpdate = on;
  if (on) EvaluateAll();
}

}  // namespace Mirevo
