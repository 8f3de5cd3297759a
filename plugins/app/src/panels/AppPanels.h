#pragma once
// The application's panels: the five grob files of "Dat/GUI/Grobs/Instances/App/", loaded under
// the window manager ("Wexel.WindowManager"), which puts them on screen, and taken off it again at
// teardown. The modal alert that commands report their failures in is one of them.
#include <array>
#include <string>
#include <vector>

#include "BaseObject.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Mirevo::App {

class CAppPanels {
public:
  static constexpr const char* kFolder = "Dat/GUI/Grobs/Instances/App/";
  // In the order they are loaded, which is also their drawing order: the alert comes last, on top.
  static constexpr std::array<const char*, 5> kPanelNames = {"TopBar", "ModifierList", "GarmentView", "MakeUpView",
                                                               "Alert"};

  // The grob file of a panel: kFolder + name + ".Grob.qxx".
  static std::string FileOf(const char* name);

  CAppPanels();
  // Releases the references still held; taking the panels off the screen is Remove's.
  ~CAppPanels();
  CAppPanels(const CAppPanels&) = delete;
  CAppPanels& operator=(const CAppPanels&) = delete;

  // Loads the five panels as children of the window manager. A panel that fails to load raises a
  // CException naming its file; the panels loaded before it are removed again.
  void Load();
  // Removes every loaded panel from the window manager and releases it; nothing when none.
  void Remove();
  bool IsLoaded() const { return !m_panels.empty(); }

  // The loaded panel of that name, or null.
  Varnoth::Voxadel::IGrob* Find(const char* name) const;
  // Writes the panel's "LocalState.bVisible"; raises naming the panel when none is loaded so.
  void Show(const char* name, bool visible);
  bool IsShown(const char* name) const;

private:
  std::vector<Varnoth::AutoPtr<Varnoth::Voxadel::IGrob>> m_panels;
};

// ---- The modal alert ----
// Both work on the window manager's panel named "Alert", so that any behaviour reaches it without
// holding the panel set.

// Shows the alert modally with `text` as its description; false (and nothing shown) when no
// alert panel is on screen.
bool ShowAlert(const std::string& text);
// Whether the alert is open (shown and not yet closed by one of its buttons).
bool IsAlertOpen();

}  // namespace Mirevo::App
