// The viewport container loaded from grob files: its rectangle on the screen (its parent's contents
// origin and the window manager's scale), its clear colour in the frame read back, the render
// state it sets up for its contents and gives back afterwards (also when the contents raise), and
// what it answers as a GUI container.
#include <cstdint>
#include <ostream>
#include <vector>

#include "ErrorHandler.h"
#include "GUIQuadGrobs.h"
#include "Voxadel/BaseRenderSystemClient.h"
#include "containers/ViewportContainer.h"
#include "support/ErrorText.h"
#include "Wexel/IViewportContainer.h"

using namespace WexelTesting;

namespace {

// What the render system draws with: the viewport and the three transforms.
struct RenderState {
  ULong x = 0, y = 0, width = 0, height = 0;
  float minZ = 0, maxZ = 0;
  Math::CTransformf world, view;
  Math::CMatrix4f projection;
  bool operator==(const RenderState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RenderState& s) {
  return out << "viewport " << s.x << ", " << s.y << ", " << s.width << " x " << s.height << ", " << s.minZ << " to "
             << s.maxZ << "; world " << s.world.translation.x << ", view " << s.view.translation.x << ", projection "
             << s.projection[3][3];
}

RenderState StateOf(Render::IRenderSystem& render) {
  RenderState s;
  render.GetViewport(s.x, s.y, s.width, s.height, s.minZ, s.maxZ);
  render.GetWorldTransform(s.world);
  render.GetViewTransform(s.view);
  render.GetProjection(s.projection);
  return s;
}

void SetState(Render::IRenderSystem& render, const RenderState& s) {
  render.SetViewport(s.x, s.y, s.width, s.height, s.minZ, s.maxZ);
  render.SetWorldTransform(s.world);
  render.SetViewTransform(s.view);
  render.SetProjection(s.projection);
}

// Values whose every element differs, so that a mixed-up or missed element shows.
Math::CTransformf Counting(float from) {
  Math::CTransformf t;
  for (int i = 0; i < 9; ++i) t.basis[i / 3][i % 3] = from + static_cast<float>(i);
  t.translation = {from + 9, from + 10, from + 11};
  return t;
}

Math::CMatrix4f CountingMatrix(float from) {
  Math::CMatrix4f m;
  for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = from + static_cast<float>(i);
  return m;
}

std::string Text(const Math::CTransformf& t) {
  std::vector<float> values;
  for (int i = 0; i < 9; ++i) values.push_back(t.basis[i / 3][i % 3]);
  for (float v : {t.translation.x, t.translation.y, t.translation.z}) values.push_back(v);
  std::string text;
  for (float v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
  return text;
}

std::string Text(const Math::CMatrix4f& m) {
  std::string text;
  for (int i = 0; i < 16; ++i) text += (text.empty() ? "" : " ") + std::to_string(m[i / 4][i % 4]);
  return text;
}

const Math::CTransformf kView = Counting(10);
const Math::CMatrix4f kProjection = CountingMatrix(50);

// A viewport container's grob file: a GUI grob with its size, depth range, clear colour and camera,
// and a colour property of its own that the view does not use.
std::string ViewportGrob(const char* className, const Place& place, const char* clearColour) {
  return std::string("<Grob class=\"") + className + "\" name=\"View\">\n" + GUIGrobProperties(place) +
         R"(  <P n="ControlSize.fHScale" t="f" v=")" + Floats({place.width}) + R"("/>
  <P n="ControlSize.fVScale" t="f" v=")" + Floats({place.height}) + R"("/>
  <P n="Viewport.fMinZ" t="f" v="0.25"/>
  <P n="Viewport.fMaxZ" t="f" v="0.75"/>
  <P n="Viewport.p4ClearColor" t="p4" v=")" + clearColour + R"("/>
  <P n="Viewport.p4Tint" t="p4" v="1 1 0 1"/>
  <P n="Viewport.Camera.tViewMatrix" t="t" v=")" + Text(kView) + R"("/>
  <P n="Viewport.Camera.mProjMatrix" t="m" v=")" + Text(kProjection) + R"("/>
</Grob>)";
}

// Contents for a viewport container: draws nothing, notes the render state it is drawn in and may
// raise.
class CStateProbe : public Voxadel::CBaseRenderSystemClient {
public:
  const char* GetName() override { return "StateProbe"; }
  ULong GetNumSubObjects(ICommon*) override { return static_cast<ULong>(subObjects.size()); }
  void GetSubObject(ULong index, IRenderSystemClient*& client, Math::CTransformf&) override { client = subObjects[index]; }
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {
    if (render == nullptr) return;
    seen.push_back(StateOf(*render));
    if (raises) Raise("The probe cannot be drawn");
  }

  std::vector<IRenderSystemClient*> subObjects;
  Render::IRenderSystem* render = nullptr;
  std::vector<RenderState> seen;
  bool raises = false;
};

// A viewport container whose own render client holds the probe, as one holding a 3D grob would.
class CProbedViewport : public Wexel::CViewportContainer {
public:
  static constexpr ULong implID = 276521;
  static constexpr const char* className = "WexelTest::CProbedViewport";

  CProbedViewport() {
    contents = Make<CStateProbe>();
    probe = Make<CStateProbe>();
    contents->subObjects = {probe};
  }
  ICommon* GetInterface(Long id) override {
    if (id == Render::IRenderSystemClient::iid) return static_cast<Render::IRenderSystemClient*>(contents.Get());
    return CViewportContainer::GetInterface(id);
  }

  AutoPtr<CStateProbe> contents, probe;
};

class ViewportContainerTest : public GUIRenderTest {
protected:
  AutoPtr<Voxadel::IGrob> LoadView(const char* className, const Place& place, const char* clearColour = "0 0 1 1") {
    AutoPtr<Voxadel::IGrob> view = LoadGrob("View", ViewportGrob(className, place, clearColour));
    EXPECT_NE(view, nullptr);
    return view;
  }
  // The frame part, drawn as the render system draws the container.
  static AutoPtr<Wexel::IGUIContainer2> FrameOf(Voxadel::IGrob* view) { return AutoPtr<ICommon>(view); }
};

}  // namespace

TEST_F(ViewportContainerTest, ItIsMadeByItsClassNameAndAnswersItsThreeInterfaces) {
  AutoPtr<Voxadel::IGrob> view = LoadView("Wexel::CViewportContainer", {100, 50, 320, 240});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetImplID(), 276520u);
  EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(view.Get())->GetName(), "ViewportContainer");
  for (Long iid : {Wexel::IGUIContainer2::iid, Wexel::IGUIContainer::iid, Wexel::IViewportContainer::iid}) {
    ICommon* part = view->GetInterface(iid);
    ASSERT_NE(part, nullptr) << iid;
    EXPECT_EQ(part->GetInterface(Voxadel::IGrob::iid), view.Get()) << iid;
  }
  EXPECT_NE(view->GetInterface(Voxadel::IGrobContainer::iid), nullptr);
}

// The example of a view at (100, 50), 320 × 240, in a panel whose contents start at (10, 20), on a
// screen of 1280 × 1024 for a base of 1024 × 768; the vertical ratio is 1024 / 768, which prints as
// 1.333333.
TEST_F(ViewportContainerTest, ItsViewportIsItsRectangleFromItsParentsContentsScaledToTheScreen) {
  struct Case {
    const char* what;
    Place place;
    bool inPanel;
    float horizontal, vertical;
    ULong x, y, width, height;
  };
  const Case cases[] = {
      {"the example", {100, 50, 320, 240}, true, 1.25f, 1024.0f / 768.0f, 137, 93, 400, 320},
      {"as laid out", {100, 50, 320, 240}, false, 1, 1, 100, 50, 320, 240},
      {"fractions truncated", {100, 50, 320, 240}, false, 0.999f, 0.999f, 99, 49, 319, 239},
      {"left of and above the screen: the part on it", {-50, -30, 320, 240}, true, 1, 1, 0, 0, 280, 230},
  };
  AutoPtr<CFixturePanel> panel = Make<CFixturePanel>();
  panel->origin = {10, 20, 0};
  JoinWorld();
  const RenderState before{1, 2, 3, 4, 0.1f, 0.9f, Counting(100), Counting(200), CountingMatrix(300)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    windowManager->horizontalScale = c.horizontal;
    windowManager->verticalScale = c.vertical;
    AutoPtr<Voxadel::IGrob> view = LoadView("Wexel::CViewportContainer", c.place);
    if (c.inPanel) panel->AddSubGrob(view);
    SetState(*render, before);
    AutoPtr<Wexel::IGUIContainer2> frame = FrameOf(view);
    frame->BeginRender();
    EXPECT_EQ(StateOf(*render), (RenderState{c.x, c.y, c.width, c.height, 0.25f, 0.75f, Math::CTransformf::Identity(),
                                             kView, kProjection}));
    frame->EndRender();
    EXPECT_EQ(StateOf(*render), before);
    if (c.inPanel) panel->RemoveSubGrob(view);
  }
}

// Drawn as the render system draws the container: its rectangle in its clear colour, the frame
// around it untouched; a new clear colour shows in the next frame, another property changes nothing.
TEST_F(ViewportContainerTest, ItsClearColourFillsItsRectangleAndFollowsTheProperty) {
  AutoPtr<Voxadel::IGrob> view = LoadView("Wexel::CViewportContainer", {100, 50, 320, 240}, "0 0 1 1");
  AutoPtr<Wexel::IGUIContainer2> frame = FrameOf(view);
  struct Step {
    const char* what;
    const char* property;
    Math::CPoint4f value;
    std::uint8_t r, g, b;
  };
  const Step steps[] = {
      {"as loaded", nullptr, {}, 0, 0, 0xFF},
      {"a new clear colour", "Viewport.p4ClearColor", {0, 1, 0, 1}, 0, 0xFF, 0},
      {"another colour property", "Viewport.p4Tint", {1, 0, 1, 1}, 0, 0xFF, 0},
  };
  const Math::CPoint4f red{1, 0, 0, 1};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.property != nullptr) view->SetProperty(step.property, step.value);
    render->Clear(Render::IRenderSystem::eClearTarget, &red, 1.0f, 0);
    render->RenderClient(frame, nullptr, 1);
    render->Present();
    Render::CFrameImage image = ReadFrame(("ViewportClear" + std::to_string(&step - steps) + ".png").c_str());
    for (auto [x, y] : {std::pair{100, 50}, {419, 50}, {100, 289}, {419, 289}, {260, 170}}) {
      const std::uint8_t* p = image.Pixel(x, y);
      EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{step.r, step.g, step.b})) << x << ", " << y;
    }
    for (auto [x, y] : {std::pair{99, 170}, {420, 170}, {260, 49}, {260, 290}}) {
      const std::uint8_t* p = image.Pixel(x, y);
      EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{0xFF, 0, 0})) << x << ", " << y;
    }
  }
}

// The contents see the container's viewport and camera; what was set before comes back after them,
// also when drawing them raised.
TEST_F(ViewportContainerTest, TheRenderStateComesBackAfterTheContentsAlsoWhenTheyRaise) {
  Core::RegisterClass<CProbedViewport>(kernel);
  AutoPtr<Voxadel::IGrob> view = LoadView(CProbedViewport::className, {100, 50, 320, 240});
  auto* probed = dynamic_cast<CProbedViewport*>(view.Get());
  ASSERT_NE(probed, nullptr);
  probed->probe->render = render;
  const RenderState before{1, 2, 3, 4, 0.1f, 0.9f, Counting(100), Counting(200), CountingMatrix(300)};
  const RenderState inside{100, 50, 320, 240, 0.25f, 0.75f, Math::CTransformf::Identity(), kView, kProjection};
  for (bool raises : {false, true}) {
    SCOPED_TRACE(raises ? "raising contents" : "contents");
    probed->probe->raises = raises;
    probed->probe->seen.clear();
    SetState(*render, before);
    const std::string error = ErrorOf([&] { render->RenderClient(FrameOf(view), nullptr, 1); });
    EXPECT_EQ(error.find("cannot be drawn") != std::string::npos, raises) << error;
    EXPECT_EQ(probed->probe->seen, std::vector<RenderState>{inside});
    EXPECT_EQ(StateOf(*render), before);
  }
}

TEST_F(ViewportContainerTest, AsAGUIContainerItIsOneGrobPlacedFromItsParentsContents) {
  AutoPtr<CFixturePanel> panel = Make<CFixturePanel>();
  panel->origin = {10, 20, 0};
  AutoPtr<Voxadel::IGrob> view = LoadView("Wexel::CViewportContainer", {100, 50, 320, 240});
  panel->AddSubGrob(view);
  AutoPtr<Wexel::IGUIContainer> container(view);
  ASSERT_NE(container, nullptr);
  for (auto [x, y] : {std::pair{0.0f, 0.0f}, {160.0f, 120.0f}, {-5.0f, 1000.0f}}) EXPECT_EQ(container->HitTest(x, y), view.Get());
  Math::CPoint3f position, contents;
  EXPECT_EQ(container->GetPosition(position), (Math::CPoint3f{110, 70, 0}));
  EXPECT_EQ(container->GetContentsPosition(contents), (Math::CPoint3f{110, 70, 0}));
  EXPECT_FALSE(container->HasContentsArea());
  Wexel::ReprHdls handles = Wexel::GetHandles(view);
  EXPECT_NE(handles.position, 0u);
  container->GetSubGrobHandles(handles, 0);
  EXPECT_EQ(handles.position, 0u);
  EXPECT_EQ(handles.width, 0u);
  EXPECT_EQ(handles.visible, 0u);
}
