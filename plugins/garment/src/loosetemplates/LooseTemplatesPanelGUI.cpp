// The loose templates panel on the screen: its grobs (the preview viewport, the list box and the
// reload button) loaded once from their file and shown in the window manager, the listed templates
// as the list box's items, and what the list box and the reload button tell.
#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/ViewportCamera.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "loosetemplates/LooseTemplatesPanel.h"
#include "modifiers/GrobLookup.h"
#include "modifiers/ModifierPanel.h"

namespace Mirevo {

using namespace Varnoth;
using Voxadel::IGrob;
using Voxadel::IGrobContainer;

namespace {

constexpr const char* kPanelFile = "Dat/GUI/Grobs/Instances/Viewports/LoosePluginViewport2.Grob.qxx";
constexpr const char* kPanelName = "LoosePluginViewport2";
constexpr const char* kViewportContainer = "LoosePluginViewport2Container";
constexpr const char* kListBox = "HormasListBox";
constexpr const char* kReloadButton = "reloadButton";
constexpr const char* kWindowManager = "Wexel.WindowManager";
constexpr const char* kItemFile = "Dat/GUI/Grobs/Instances/CheckText.grob.qxx";
constexpr const char* kItemName = "item";
constexpr Long kItemWidth = 120;
constexpr const char* kSelectedItem = "ListData.iSelectedItem";
constexpr const char* kSelectionChanged = "SelectionChanged";
constexpr const char* kReleased = "geReleasedButton";
constexpr ULong kMessagePriority = 500;

// The preview's camera.
constexpr float kFieldOfView = 30.0f;
constexpr float kNearPlane = 10.0f;
constexpr float kFarPlane = 100.0f;

// The first direct child whose "sName" is exactly `name`, or null.
IGrob* ChildNamed(IGrobContainer* parent, const char* name) {
  for (ULong i = 0; parent != nullptr && i < parent->GetNumSubGrobs(); ++i) {
    IGrob* child = parent->GetSubGrob(i);
    if (child != nullptr && NameOf(*child) == name) return child;
  }
  return nullptr;
}

IGrob* RequiredChild(IGrobContainer* parent, const char* name) {
  IGrob* child = ChildNamed(parent, name);
  if (child == nullptr) Raise(Format("The loose templates panel %s has no \"%s\".", kPanelFile, name));
  return child;
}

IGrobContainer* WindowManagerContainer() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  IGrob* manager = config.ExistProperty(kWindowManager) ? As<IGrob>(config.GetPropertyObject(kWindowManager)) : nullptr;
  IGrobContainer* container = As<IGrobContainer>(manager);
  if (container == nullptr) Raise("The loose templates panel needs the GUI's window manager (\"Wexel.WindowManager\").");
  return container;
}

}  // namespace

CLooseTemplatesPanel::IGrob* CLooseTemplatesPanel::GetPanelGrob() const { return m_panel.Grob(); }

// ==== The grobs ====

void CLooseTemplatesPanel::BuildGrobs() {
  if (m_grobManager == nullptr) Raise(Format("The loose templates panel can't load %s: no grob manager runs.", kPanelFile));
  m_windowManager = WindowManagerContainer();
  if (!m_panel.IsLoaded()) m_panel.Load(*m_grobManager, kPanelFile, kPanelName);
  IGrobContainer* panel = As<IGrobContainer>(m_panel.Grob());
  SetUpPreview(RequiredChild(panel, kViewportContainer));
  m_listBox = RequiredChild(panel, kListBox);
  m_reloadButton = RequiredChild(panel, kReloadButton);
  // The list box tells its parent, the panel, of a new selection.
  m_relay = new CBehaviorRelay(*this);
  m_relay->Release();  // the creation's reference
  m_panel.Attach(m_relay);
  ListenToReloadButton(true);
  m_guiCreated = true;
}

void CLooseTemplatesPanel::SetUpPreview(IGrob* viewportContainer) {
  IGrobContainer* container = As<IGrobContainer>(viewportContainer);
  m_viewport = container != nullptr && container->GetNumSubGrobs() > 0 ? As<IViewport>(container->GetSubGrob(0)) : nullptr;
  if (m_viewport == nullptr) Raise(Format("The loose templates panel %s has no viewport in \"%s\".", kPanelFile, kViewportContainer));
  m_sceneRoot = m_viewport->GetSceneRoot();
  if (CViewportCamera* camera = m_viewport->GetCamera()) {
    camera->SetProjectionType(Math::Conic);
    camera->SetFov(kFieldOfView);
    camera->SetNearPlane(kNearPlane);
    camera->SetFarPlane(kFarPlane);
  }
  m_viewport->SetViewportMode(eModeOrbit);
  m_viewport->SetSecondaryMode(eModeOrbit);
}

void CLooseTemplatesPanel::ListenToReloadButton(bool listen) {
  auto* notifier = As<Core::INotifier>(m_reloadButton);
  if (notifier == nullptr) return;
  auto* listener = static_cast<Core::INotifyListener*>(this);
  ULong handle = 0;
  const bool connected = notifier->IsConnected(kReleased, listener, handle);
  if (listen && !connected) {
    notifier->AddListener(kReleased, listener, static_cast<Core::INotifier::ListenerPriority>(kMessagePriority));
  } else if (!listen && connected) {
    notifier->RemoveListener(handle);
  }
}

void CLooseTemplatesPanel::Show() {
  if (!m_guiCreated) BuildGrobs();
  m_windowManager->AddSubGrob(m_panel.Grob());
  ListMoldTemplates();
  FillList();
  m_listBox->SetProperty(kSelectedItem, static_cast<Long>(m_currentIndex >= 0 ? m_currentIndex : 0));
  // A template made current before the panel was shown has not been put into the preview yet.
  ShowCurrentInPreview();
}

void CLooseTemplatesPanel::Hide() {
  if (m_windowManager != nullptr && m_panel.IsLoaded()) m_windowManager->RemoveSubGrob(m_panel.Grob());
}

void CLooseTemplatesPanel::ShowCurrentInPreview() {
  if (m_sceneRoot == nullptr) return;
  m_sceneRoot->SetContent(m_current != nullptr ? As<Render::IRenderSystemClient>(m_current->data) : nullptr);
  if (m_viewport != nullptr && m_current != nullptr) m_viewport->FrameScene(true);
}

// ==== The list box ====

// Item i of the list box is listed template i.
void CLooseTemplatesPanel::FillList() {
  if (m_listBox == nullptr || m_grobManager == nullptr) return;
  m_listBox->Invoke("ClearListMsg", static_cast<Long>(m_listBox->GetInstanceID()));
  for (LooseTemplate* loose : m_listed) {
    AutoPtr<IGrob> item;
    m_grobManager->LoadInstance(item, 0, kItemFile, kItemName, 0);
    item->SetProperty("sText", loose->name.c_str());
    item->SetProperty("iWidth", kItemWidth);
    m_listBox->Invoke("AddItemMsg", static_cast<Long>(item->GetInstanceID()));
  }
}

// A refilled list box shows the current template checked again.
void CLooseTemplatesPanel::SelectCurrentInList() {
  if (m_listBox != nullptr && m_currentIndex >= 0) m_listBox->SetProperty(kSelectedItem, static_cast<Long>(m_currentIndex));
}

void CLooseTemplatesPanel::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                          ULong& priority) {
  DescribePanelMessage(index == 0 ? kSelectionChanged : "", index, name, id, parameterComponent, priority);
}

// The parameter is the list box's instance id; its selection is the index of a listed template.
void CLooseTemplatesPanel::Invoke(ULong index, Long parameter) {
  if (index != 0 || m_grobManager == nullptr) return;
  IGrob* list = m_grobManager->GetGrobByInstanceID(static_cast<ULong>(parameter));
  if (list == nullptr) return;
  Long selected = -1;
  list->GetProperty(kSelectedItem, selected);
  if (selected >= 0) SelectTemplate(static_cast<ULong>(selected));
}

// ==== The reload button ====

// A failure of the relist (a folder that cannot be read among others) ends the relist only.
Core::INotifyListener::ListenerRetInfo CLooseTemplatesPanel::Notify(const FastString& slot, Core::INotifier* notifier,
                                                                    Core::CNotificationInfo* info) {
  if (!(slot == FastString(kReleased)) || info == nullptr || info->m_uiCID != Voxadel::CGrobEventNotificationInfo::CID ||
      notifier != As<Core::INotifier>(m_reloadButton)) {
    return eContinue;
  }
  try {
    ListMoldTemplates();
    FillList();
    SelectCurrentInList();
  } catch (const Core::CException& failure) {
    LogPanelFailure("loose templates panel", kReloadButton, failure.GetDescription());
  }
  return eContinue;
}

}  // namespace Mirevo
