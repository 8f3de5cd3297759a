// Panels under the window manager loaded from its shipped file, as the application's plug-ins put
// them there: through the window manager's load-a-child operation, or through the grob manager
// naming the window manager as parent. Either way the panel is drawn, is found by the window
// manager's hit test, and leaves through its RemoveSubGrob.
#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ShippedGUITest.h"

using namespace WexelTesting;

namespace {

using Rgb = std::array<int, 3>;

const Rgb kBlack{0, 0, 0}, kPanel{204, 51, 51}, kButton{0, 153, 0};

// At (700, 450), 200 x 150, with a button at (20, 30) in it, 40 x 30.
const char kPanelFile[] = R"(<Grob class="Wexel::CPanelContainer" name="Corner">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="p3Position" t="p3" v="700 450 0"/>
  <P n="fWidth" t="f" v="200"/><P n="fHeight" t="f" v="150"/>
  <Object n="soRepresentation" class="Wexel::CGUIRenderObject"><P n="p4Color" t="p4" v="0.8 0.2 0.2 1"/></Object>
  <Sub>
    <Grob name="Button">
      <Use component="GUIGrob.GrobComponent.qxx"/>
      <P n="p3Position" t="p3" v="20 30 0"/>
      <P n="ControlSize.fHScale" t="f" v="40"/><P n="ControlSize.fVScale" t="f" v="30"/>
      <Object n="ControlForms.soRepresentationNormal" kind="527894" class="Voxadel::CQuadRepresentation">
        <Object n="soShader0" kind="702" v="Dat/Shaders/GUISolid.fx"><P n="uiColor" t="ui" v="0xFF009900"/></Object>
      </Object>
    </Grob>
  </Sub>
</Grob>
)";

}  // namespace

class WindowManagerPanels : public ShippedGUITest {
protected:
  // One frame of the GUI on black, read back.
  Render::CFrameImage DrawGUI(const std::string& png) {
    render->Clear(Render::IRenderSystem::eClearTarget, &kClear, 1.0f, 0);
    render->RenderClient(static_cast<Render::IRenderSystemClient*>(
                             windowManagerGrob->GetInterface(Render::IRenderSystemClient::iid)),
                         nullptr, 1);
    return ReadFrame(png.c_str());
  }
  static Rgb At(const Render::CFrameImage& frame, int x, int y) {
    const std::uint8_t* p = frame.Pixel(x, y);
    return {p[0], p[1], p[2]};
  }

  const Math::CPoint4f kClear{0, 0, 0, 1};
};

TEST_F(WindowManagerPanels, APanelLoadedEitherWayIsDrawnHitTestedAndLeavesThroughRemoveSubGrob) {
  struct Route {
    const char* what;  // also names the screenshots
    std::function<ULong(Voxadel::IGrob& windowManager)> load;  // the panel's instance id
  };
  const Route routes[] = {
      {"LoadAChild", [](Voxadel::IGrob& windowManager) { return windowManager.LoadChildInstance("Dat/Corner.Grob.qxx", "", 0); }},
      {"GrobManager", [this](Voxadel::IGrob& windowManager) {
         AutoPtr<Voxadel::IGrob> panel;
         manager->LoadInstance(panel, windowManager.GetInstanceID(), "Dat/Corner.Grob.qxx", "", 0);
         return panel->GetInstanceID();
       }},
  };
  Write("Dat/Corner.Grob.qxx", kPanelFile);
  LoadWindowManager();
  const ULong alone = WindowManagerContainer().GetNumSubGrobs();
  for (const Route& route : routes) {
    SCOPED_TRACE(route.what);
    AutoPtr<Voxadel::IGrob> panel = manager->GetGrobByInstanceID(route.load(*windowManagerGrob));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), &WindowManagerContainer());
    EXPECT_EQ(WindowManagerContainer().GetNumSubGrobs(), alone + 1);
    Voxadel::IGrob* button = Child(panel, 0);

    const Render::CFrameImage drawn = DrawGUI(std::string("PanelBy") + route.what + ".png");
    EXPECT_EQ(At(drawn, 700, 450), kPanel);
    EXPECT_EQ(At(drawn, 899, 599), kPanel);
    EXPECT_EQ(At(drawn, 720, 480), kButton);
    EXPECT_EQ(At(drawn, 759, 509), kButton);
    EXPECT_EQ(At(drawn, 699, 450), kBlack);
    EXPECT_EQ(At(drawn, 900, 599), kBlack);

    EXPECT_EQ(WindowManagerGUI().HitTest(740, 495), button);
    EXPECT_EQ(WindowManagerGUI().HitTest(850, 550), panel.Get());
    EXPECT_EQ(WindowManagerGUI().HitTest(650, 550), nullptr);

    WindowManagerContainer().RemoveSubGrob(panel);
    EXPECT_EQ(panel->GetParent(), nullptr);
    EXPECT_EQ(WindowManagerContainer().GetNumSubGrobs(), alone);
    EXPECT_EQ(WindowManagerGUI().HitTest(740, 495), nullptr);
    const Render::CFrameImage removed = DrawGUI(std::string("PanelRemovedBy") + route.what + ".png");
    EXPECT_EQ(At(removed, 700, 450), kBlack);
    EXPECT_EQ(At(removed, 740, 495), kBlack);
  }
}
