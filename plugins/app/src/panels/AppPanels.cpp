#include "panels/AppPanels.h"

#include "ErrorHandler.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "panels/PanelLookup.h"

namespace Mirevo::App {

using namespace Varnoth;
using Voxadel::IGrob;

namespace {

constexpr const char* kVisible = "LocalState.bVisible";
constexpr const char* kDisabled = "LocalState.bDisabled";
constexpr const char* kAlertPanel = "Alert";
constexpr const char* kAlertWidget = "AlertWindow";
constexpr const char* kAlertText = "AlertWindowData.sAlertText";

// The alert box inside the window manager's alert panel, or null.
IGrob* AlertWidget() { return ChildNamed(ChildNamed(WindowManagerGrob(), kAlertPanel), kAlertWidget); }

bool ReadBool(IGrob* grob, const char* property, bool absent) {
  bool value = absent;
  if (grob != nullptr && !grob->GetProperty(property, value)) return absent;
  return value;
}

}  // namespace

std::string CAppPanels::FileOf(const char* name) { return std::string(kFolder) + name + ".Grob.qxx"; }

CAppPanels::CAppPanels() = default;

CAppPanels::~CAppPanels() = default;

void CAppPanels::Load() {
  if (IsLoaded()) Raise("The application's panels are loaded already.");
  IGrob* windowManager = WindowManagerGrob();
  Voxadel::IGrobManager* grobManager = Voxadel::RunningGrobManager();
  if (windowManager == nullptr || grobManager == nullptr) {
    Raise("The application's panels need the window manager (\"Wexel.WindowManager\") and the grob manager.");
  }
  try {
    for (const char* name : kPanelNames) {
      const std::string file = FileOf(name);
      AutoPtr<IGrob> panel;
      grobManager->LoadInstance(panel, windowManager->GetInstanceID(), file.c_str(), name, 0);
      if (panel == nullptr) Raise(Format("The panel file \"%s\" did not load.", file.c_str()));
      m_panels.push_back(panel);
    }
  } catch (const Core::CException&) {
    Remove();  // all five or none
    throw;
  }
}

// The last loaded leaves first, so the drawing order of the others never changes meanwhile.
void CAppPanels::Remove() {
  while (!m_panels.empty()) {
    AutoPtr<IGrob> panel = m_panels.back();
    m_panels.pop_back();
    if (Voxadel::IGrobContainer* parent = panel->GetParent()) parent->RemoveSubGrob(panel.Get());
  }
}

IGrob* CAppPanels::Find(const char* name) const {
  for (const AutoPtr<IGrob>& panel : m_panels) {
    if (panel->GetInstanceName() == name) return panel.Get();
  }
  return nullptr;
}

void CAppPanels::Show(const char* name, bool visible) {
  IGrob* panel = Find(name);
  if (panel == nullptr) Raise(Format("The application has no panel \"%s\".", name));
  panel->SetProperty(kVisible, visible);
}

bool CAppPanels::IsShown(const char* name) const { return ReadBool(Find(name), kVisible, false); }

// ---- The modal alert ----------------------------------------------------------------------------

// The text first, so that the alert never shows the previous one; it then takes input again and
// holds the mouse until one of its buttons closes it.
bool ShowAlert(const std::string& text) {
  IGrob* alert = AlertWidget();
  if (alert == nullptr) return false;
  AutoPtr<IGrob> held(alert);
  alert->SetProperty(kAlertText, text.c_str());
  alert->SetProperty(kDisabled, false);
  alert->SetProperty(kVisible, true);
  if (!IsAlertOpen()) return false;
  if (alert->ExistMessage("DoModalMsg")) alert->Invoke("DoModalMsg", static_cast<Long>(alert->GetInstanceID()));
  return true;
}

bool IsAlertOpen() {
  IGrob* alert = AlertWidget();
  return alert != nullptr && ReadBool(alert, kVisible, false) && !ReadBool(alert, kDisabled, true);
}

}  // namespace Mirevo::App
