#pragma once
// Choosing widgets (a selection group, a list) in a panel "Owner" under a window manager whose
// behaviour routes the window's mouse, so that clicks arrive as the window layer sends them. The
// owner records what the widgets tell their parent, and the events they throw are attached to
// recorder messages of it ("On..."), so that one list shows both in order. Items are made from
// the shipped check-text file.
#include <algorithm>
#include <string>
#include <vector>

#include "ButtonFixtures.h"

namespace WexelTesting {

constexpr const char* kCheckTextFile = "Dat/GUI/Grobs/Instances/CheckText.grob.qxx";
// Rows of check-text items stand this far apart.
constexpr int kRowHeight = 17;

// An item built on the shipped check-text file, at row `row` of its container.
inline std::string CheckTextItem(const std::string& name, int row, const std::string& more = "") {
  return "<Grob template=\"" + std::string(kCheckTextFile) + "\" name=\"" + name + "\">\n" +
         "  <P n=\"p3Position\" t=\"p3\" v=\"0 " + std::to_string(row * kRowHeight) + " 0\"/>\n" +
         "  <P n=\"sText\" t=\"s\" v=\"" + name + "\"/>\n" + more + "</Grob>\n";
}

inline std::string BoolProperty(const char* name, bool value) {
  return std::string("  <P n=\"") + name + "\" t=\"b\" v=\"" + (value ? "true" : "false") + "\"/>\n";
}

inline std::string LongProperty(const char* name, Long value) {
  return std::string("  <P n=\"") + name + "\" t=\"i\" v=\"" + std::to_string(value) + "\"/>\n";
}

// What the owner hears from below: the parent messages of groups and lists, and their events.
inline const std::vector<std::string> kOwnerMessages = {"SelectionChanged", "DblClicked", "OnSelectionChanged",
                                                        "OnDoubleClickedItem"};
inline std::string ChoosingEventAttachments() {
  return "  <Attach event=\"geSelectionChanged\" target=\"..\" message=\"OnSelectionChanged\"/>\n"
         "  <Attach event=\"geDoubleClikedItem\" target=\"..\" message=\"OnDoubleClickedItem\"/>\n";
}

class ChoosingTest : public WindowManagerTest {
protected:
  using Mouse = Kelm::CMouseMsgNotificationInfo;

  // The owner's place in the window.
  static constexpr int kOwnerX = 100;
  static constexpr int kOwnerY = 100;

  void TearDown() override {
    Unload();
    WindowManagerTest::TearDown();
  }

  // "Owner" at (100, 100), 400 x 300, holding `children`, under a routing window manager.
  void LoadOwner(const std::vector<std::string>& children) {
    Write(kWindowManagerFile, WindowManagerFile(WindowManagerKind::eRouting));
    LoadWindowManager();
    if (HasFatalFailure()) return;
    std::string text = "<Grob class=\"Wexel::CPanelContainer\" name=\"Owner\">\n" + std::string(kGUIComponent) +
                       "  <P n=\"p3Position\" t=\"p3\" v=\"" + std::to_string(kOwnerX) + " " + std::to_string(kOwnerY) +
                       " 0\"/>\n  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"400\"/>\n"
                       "  <P n=\"ControlSize.fVScale\" t=\"f\" v=\"300\"/>\n"
                       "  <Object n=\"soEventProcessor\" class=\"Wexel::CEventProcessor\"/>\n  <Sub>\n";
    for (const std::string& child : children) text += child;
    owner = LoadUnder("Owner", text + "  </Sub>\n</Grob>\n");
    ASSERT_NE(owner, nullptr);
    owner->AddProcessor(Make<CRecorder>(heard, kOwnerMessages));
  }

  // Everything gone, ready for the next case of a table.
  void Unload() {
    owner = nullptr;
    Destroy(windowManagerGrob);
    heard.clear();
    logger.lines.clear();
  }

  // The grob at a path of "sName"s below the owner ("Files/List/Item2"); null when there is none.
  Voxadel::IGrob* Find(const std::string& path) const {
    Voxadel::IGrob* grob = owner;
    for (size_t start = 0; grob != nullptr && start <= path.size();) {
      const size_t end = std::min(path.find('/', start), path.size());
      const std::string name = path.substr(start, end - start);
      Voxadel::IGrobContainer* container = ContainerOf(grob);
      Voxadel::IGrob* found = nullptr;
      for (ULong i = 0; container != nullptr && found == nullptr && i < container->GetNumSubGrobs(); ++i) {
        if (container->GetSubGrob(i)->GetInstanceName() == name) found = container->GetSubGrob(i);
      }
      grob = found;
      start = end + 1;
    }
    return grob;
  }

  // The window's mouse as the window layer sends it, in window pixels (base units at this size).
  void SendMouse(Long type, Long x, Long y, float wheel = 0.0f) {
    windowMouse.type = type;
    windowMouse.x = x;
    windowMouse.y = y;
    windowMouse.wheel = wheel;
    kelm->Send(windowMouse);
  }
  void ClickAt(Long x, Long y) {
    SendMouse(Mouse::eMouseMove, x, y);
    SendMouse(Mouse::eLButtonDown, x, y);
    SendMouse(Mouse::eLButtonUp, x, y);
  }
  // As the window layer reports a double click: a click, then the second press as a double click.
  void DoubleClickAt(Long x, Long y) {
    ClickAt(x, y);
    SendMouse(Mouse::eLButtonDblClk, x, y);
    SendMouse(Mouse::eLButtonUp, x, y);
  }

  // What the owner heard; a parameter that names a grob is shown by its "sName".
  Lines Heard() const {
    Lines lines;
    for (const HeardMessage& entry : heard) {
      Voxadel::IGrob* named = entry.parameter > 0 ? manager->GetGrobByInstanceID(ULong(entry.parameter)) : nullptr;
      lines.push_back(entry.message + " " + (named != nullptr ? named->GetInstanceName() : std::to_string(entry.parameter)));
    }
    return lines;
  }

  // The log lines that hold `text`.
  int LoggedLinesWith(const std::string& text) const {
    int count = 0;
    for (const std::string& line : logger.lines) count += line.find(text) != std::string::npos;
    return count;
  }

  static Long Id(Voxadel::IGrob* grob) { return grob != nullptr ? Long(grob->GetInstanceID()) : 0; }

  AutoPtr<Voxadel::IGrob> owner;
  std::vector<HeardMessage> heard;
  Kelm::CMouseMsgNotificationInfo windowMouse;  // the window layer refills its one record
};

}  // namespace WexelTesting
