#pragma once
// Widgets built on their shipped files, placed in a panel that fills the screen under the window
// manager whose behaviour routes the window's mouse: clicks arrive as the window layer sends them
// and reach the widget through the window manager's hit test and capture.
#include <string>

#include "RoutingTestSupport.h"

namespace WexelTesting {

class HeldWidgetTest : public RoutingTest {
protected:
  static constexpr const char* kWidgetFolder = "Dat/GUI/Grobs/Instances/Widgets/";

  void SetUp() override {
    RoutingTest::SetUp();
    if (HasFatalFailure()) return;
    holder = LoadUnder("Holder", R"(<Grob class="Wexel::CPanelContainer" name="Holder">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="ControlSize.fHScale" t="f" v="1024"/><P n="ControlSize.fVScale" t="f" v="768"/>
  <Object n="ControlForms.soRepresentationNormal" kind="527894" class="Voxadel::CQuadRepresentation">
    <Object n="soShader0" kind="702" v="Dat/Shaders/GUISolid.fx"><P n="uiColor" t="ui" v="0xFF333333"/></Object>
  </Object>
  <Object n="soEventProcessor" class="Wexel::CEventProcessor"/>
</Grob>
)");
    ASSERT_NE(holder, nullptr);
  }
  void TearDown() override {
    holder = nullptr;
    RoutingTest::TearDown();
  }

  // A grob file of the test's own loaded into the holder; the grob keeps its file's name.
  AutoPtr<Voxadel::IGrob> LoadIntoHolder(const std::string& text) {
    const std::string path = "Dat/Scene/Held" + std::to_string(++m_files) + ".Grob.qxx";
    Write(path, text);
    AutoPtr<Voxadel::IGrob> grob;
    manager->LoadInstance(grob, holder->GetInstanceID(), path.c_str(), "", 0);
    return grob;
  }
  // A widget built on its shipped file, named and placed as a panel does it; `more` goes inside.
  AutoPtr<Voxadel::IGrob> PlaceWidget(const std::string& file, const std::string& name, float x, float y,
                                      const std::string& more = "") {
    return LoadIntoHolder("<Grob template=\"" + std::string(kWidgetFolder) + file + "\" name=\"" + name + "\">\n" +
                          "  <P n=\"p3Position\" t=\"p3\" v=\"" + Floats({x, y, 0}) + "\"/>\n" + more + "</Grob>\n");
  }
  // Out of the holder, let go.
  void Remove(AutoPtr<Voxadel::IGrob>& grob) {
    if (grob != nullptr && grob->GetParent() != nullptr) grob->GetParent()->RemoveSubGrob(grob);
    grob = nullptr;
  }

  // The mouse moved onto the point, pressed and released there, as the window layer sends it.
  void Click(Long x, Long y) {
    MoveTo(x, y);
    SendMouse(Mouse::eLButtonDown, x, y);
    SendMouse(Mouse::eLButtonUp, x, y);
  }

  // The warnings logged since the test began that name `what`.
  int WarningsNaming(const std::string& what) const {
    int count = 0;
    for (const std::string& line : logger.lines) count += line.find(what) != std::string::npos ? 1 : 0;
    return count;
  }

  AutoPtr<Voxadel::IGrob> holder;

private:
  int m_files = 0;
};

}  // namespace WexelTesting
