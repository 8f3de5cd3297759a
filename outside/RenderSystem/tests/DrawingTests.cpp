// Settings, clearing, presenting and drawing clients with the states of their effect files,
// checked on the frame read back from an off-screen render system.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstring>

#include "Notifier.h"
#include "Kelm/SimpleBarEffect.h"
#include "RenderTestSupport.h"

using namespace RenderTesting;

namespace {

const Math::CPoint4f kBlue{0, 0, 1, 1};
const Math::CPoint4f kRed{1, 0, 0, 1};
const Math::CPoint4f kGreen{0, 1, 0, 1};

// The effect the statistics display writes, character for character.
constexpr const char* kSimpleBar = Varnoth::Kelm::kSimpleBarEffectText;

std::string PassEffect(const std::string& states) {
  return "technique T\n{\n  pass p0\n  {\n" + states + "\n  }\n}\n";
}

// Opaque vertex colours, drawn whatever their winding.
const char kVertexColourStates[] = "CullMode = None; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse;";

class DrawingTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    StartRenderSystem(64, 48);
  }
  AutoPtr<Render::IMaterialResource> Effect(const char* file, const std::string& text) {
    WriteFile(file, text);
    AutoPtr<Render::IMaterialResource> material = LoadMaterial(file);
    EXPECT_NE(material, nullptr) << file;
    return material;
  }
  AutoPtr<CQuadClient> Client(int vertexSize = 20) {
    AutoPtr<CQuadClient> client(new CQuadClient(*render, vertexSize));
    client->Release();
    return client;
  }
};

}  // namespace

TEST(RenderSettingsTest, ScriptMadeSettingsAreReadAndMissingOnesMadeWithDefaults) {
  struct Case {
    const char* name;
    std::function<void(Core::CConfigSystem&)> script;
    Long width, height;
    bool windowed;
  };
  const Case cases[] = {
      {"none", [](Core::CConfigSystem&) {}, 1024, 768, true},
      {"all", [](Core::CConfigSystem& c) {
         c.AddPropertyInt32("RenderSystem.iWidth", 320);
         c.AddPropertyInt32("RenderSystem.iHeight", 200);
         c.AddPropertyBool("RenderSystem.bWindowed", false);
       }, 320, 200, false},
      {"width only", [](Core::CConfigSystem& c) { c.AddPropertyInt32("RenderSystem.iWidth", 100); }, 100, 768, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    class Run : public RenderTest {
      void TestBody() override {}
    public:
      using RenderTest::Config;
      using RenderTest::Frame;
      using RenderTest::render;
      using RenderTest::SetUp;
      using RenderTest::StartRenderSystem;
      using RenderTest::TearDown;
    } run;
    run.SetUp();
    c.script(run.Config());
    run.StartRenderSystem();
    EXPECT_EQ(run.Config().GetPropertyInt32("RenderSystem.iWidth"), c.width);
    EXPECT_EQ(run.Config().GetPropertyInt32("RenderSystem.iHeight"), c.height);
    EXPECT_EQ(run.Config().GetPropertyBool("RenderSystem.bWindowed"), c.windowed);
    CFrameImage frame = run.Frame();
    EXPECT_EQ(frame.width, c.width);
    EXPECT_EQ(frame.height, c.height);
    run.TearDown();
  }
}

TEST_F(DrawingTest, ItPublishesItselfWithItsDriverAndTakesThatAwayAtShutdown) {
  for (const char* key : {"RenderSystem.renderSystem", "Kelm.renderSystem"})
    EXPECT_EQ(Config().GetProperty(key).GetInterface(Render::IRenderSystem::iid),
              static_cast<Render::IRenderSystem*>(render.Get())) << key;
  EXPECT_EQ(Config().GetPropertyString("RenderSystem.sAdapter"), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  EXPECT_EQ(Config().GetPropertyString("RenderSystem.sDriverVersion"), reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  EXPECT_EQ(render->GetStatus(), 0);
  // Another instance asked while this one draws answers without a probe that would take the context.
  AutoPtr<Render::IRenderSystem> other(AutoPtr<ICommon>(kernel.CreateObjectByCategory("RenderSystem")));
  EXPECT_EQ(other->GetStatus(), 0);
  ClearTo({0, 1, 0, 1});
  EXPECT_EQ(At(Frame(), 0, 0), (Rgb{0, 255, 0}));
  render->Shutdown();
  started = false;
  for (const char* key : {"RenderSystem.renderSystem", "Kelm.renderSystem", "RenderSystem.sAdapter", "RenderSystem.sDriverVersion"})
    EXPECT_FALSE(Config().ExistProperty(key)) << key;
  // The settings stay: the window layer reads them after the subsystems started.
  EXPECT_TRUE(Config().ExistProperty("RenderSystem.iWidth"));
}

TEST_F(DrawingTest, ARenderSystemNeverShutDownGoesWithTheSettingsThatHoldIt) {
  // The kernel's shutdown drops the published settings, the last holders: no settings left to touch.
  started = false;
  render = nullptr;
}

TEST_F(DrawingTest, TheFrameClearColourReadsBackAsItsBytes) {
  // The frame-clear colour given by its bits.
  auto bits = [](std::uint32_t word) {
    float value;
    std::memcpy(&value, &word, 4);
    return value;
  };
  ClearTo({bits(0x3E600000), bits(0x3E9E0008), bits(0x3EF60008), bits(0x3F800000)});
  render->Present();
  CFrameImage frame = Frame();
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {31, 20}}) EXPECT_EQ(At(frame, x, y), (Rgb{56, 79, 123}));
}

TEST_F(DrawingTest, ClearFlagsChooseTargetAndDepth) {
  // After red at depth 0.5 and a clear to green at depth 1 with the flags, a depth-tested blue
  // quad at depth 0.75 over the left half shows whether the depth was cleared.
  auto depthTested = Effect("Depth.fx", PassEffect("ZEnable = true; ZFunc = LessEqual; ZWriteEnable = true; " +
                                                    std::string(kVertexColourStates)));
  struct Case {
    ULong flags;
    Rgb right;  // untouched by the quad
    Rgb left;
  };
  const Case cases[] = {{1, {0, 255, 0}, {0, 255, 0}}, {2, {255, 0, 0}, {0, 0, 255}}, {3, {0, 255, 0}, {0, 0, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ClearTo(kRed, 0.5f);
    render->Clear(c.flags, &kGreen, 1.0f, 0);
    auto client = Client();
    client->SetMaterial(depthTested);
    client->AddColourQuad(-0.5f, -0.5f, 31.5f, 47.5f, 0xFF0000FF, 0.75f);
    render->RenderClient(client, nullptr, 1);
    CFrameImage frame = Frame();
    EXPECT_EQ(At(frame, 50, 20), c.right);
    EXPECT_EQ(At(frame, 10, 20), c.left);
  }
}

TEST_F(DrawingTest, SimpleBarDrawsPixelPlacedQuadsBlendedWithoutDepth) {
  auto bars = Effect("Dat/Shaders/SimpleBar.fx", kSimpleBar);
  // Depth 0 everywhere: a depth-tested quad would not show.
  ClearTo(kBlue, 0.0f);
  auto client = Client();
  client->SetMaterial(bars);
  // Edges at n - 0.5 lie on pixel edges: pixels 10 to 19.
  client->AddColourQuad(9.5f, 9.5f, 19.5f, 19.5f, 0xFF336699, 0.5f);
  client->AddColourQuad(29.5f, 9.5f, 39.5f, 19.5f, 0x80FF0000, 0.5f);
  client->AddColourQuad(9.5f, 29.5f, 19.5f, 39.5f, 0x00FFFFFF, 0.5f);
  render->RenderClient(client, nullptr, 1);
  CFrameImage frame = Frame();
  EXPECT_EQ(At(frame, 10, 10), (Rgb{0x33, 0x66, 0x99}));
  EXPECT_EQ(At(frame, 19, 19), (Rgb{0x33, 0x66, 0x99}));
  for (auto [x, y] : {std::pair{9, 10}, {10, 9}, {20, 19}, {19, 20}}) EXPECT_EQ(At(frame, x, y), (Rgb{0, 0, 255})) << x << "," << y;
  Rgb blended = At(frame, 35, 15);
  EXPECT_NEAR(blended.r, 128, 1);
  EXPECT_EQ(blended.g, 0);
  EXPECT_NEAR(blended.b, 127, 1);
  EXPECT_EQ(At(frame, 15, 35), (Rgb{0, 0, 255}));  // alpha 0 fails the alpha test
}

TEST_F(DrawingTest, PassStatesTable) {
  // Each effect draws a quad in the GUI's winding (counter-clockwise on the screen) over a red
  // background cleared at depth 0.5; the pixel inside tells what the states did.
  struct Case {
    const char* states;
    std::uint32_t argb;
    float z;
    Rgb inside;
  };
  const Case cases[] = {
      {"ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse;", 0xFF00FF00, 0.0f, {255, 0, 0}},  // culled by default
      {"CullMode = CW; ZEnable = false; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse;", 0xFF00FF00, 0.0f, {0, 255, 0}},
      {"CullMode = None; ZFunc = Greater; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse;", 0xFF00FF00, 0.25f, {255, 0, 0}},
      {"CullMode = None; ZFunc = Greater; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse;", 0xFF00FF00, 0.75f, {0, 255, 0}},
      {"CullMode = None; AlphaBlendEnable = true; SrcBlend = One; DestBlend = One; ColorOp[0] = SelectArg1; "
       "ColorArg1[0] = Diffuse;", 0xFF0000FF, 0.0f, {255, 0, 255}},
      {"CullMode = None; TextureFactor = 0xFF00FFFF; ColorOp[0] = Modulate; ColorArg1[0] = TFactor; "
       "ColorArg2[0] = Diffuse;", 0xFFFFFF00, 0.0f, {0, 255, 0}},
      {"CullMode = None; AlphaTestEnable = true; AlphaFunc = Less; AlphaRef = 0x80; ColorOp[0] = SelectArg1; "
       "ColorArg1[0] = Diffuse; AlphaOp[0] = SelectArg1; AlphaArg1[0] = Diffuse;", 0x80FFFFFF, 0.0f, {255, 0, 0}},
      {"CullMode = None; AlphaTestEnable = true; AlphaFunc = Less; AlphaRef = 0x81; ColorOp[0] = SelectArg1; "
       "ColorArg1[0] = Diffuse; AlphaOp[0] = SelectArg1; AlphaArg1[0] = Diffuse;", 0x80FFFFFF, 0.0f, {255, 255, 255}},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.states);
    std::string file = "State" + std::to_string(index++) + ".fx";
    auto material = Effect(file.c_str(), PassEffect(c.states));
    ClearTo(kRed, 0.5f);
    auto client = Client();
    client->SetMaterial(material);
    client->AddColourQuad(9.5f, 9.5f, 19.5f, 19.5f, c.argb, c.z);
    render->RenderClient(client, nullptr, 1);
    EXPECT_EQ(At(Frame(), 15, 15), c.inside);
  }
}

TEST_F(DrawingTest, AColourFactorOutsideADwordIsClampedIntoIt) {
  struct Case {
    const char* parameters;
    const char* factor;
    Rgb inside;
  };
  const Case cases[] = {
      {"", "1e30", {255, 255, 255}},
      {"", "-5", {0, 0, 0}},
      {"float f = 5e9;", "<f>", {255, 255, 255}},
      {"int i = -1;", "<i>", {0, 0, 0}},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    std::string file = "Factor" + std::to_string(index++) + ".fx";
    auto material = Effect(file.c_str(), c.parameters + PassEffect(std::string("CullMode = None; TextureFactor = ") + c.factor +
                                                                   "; ColorOp[0] = SelectArg1; ColorArg1[0] = TFactor;"));
    ClearTo(kRed);
    auto client = Client();
    client->SetMaterial(material);
    client->AddColourQuad(9.5f, 9.5f, 19.5f, 19.5f, 0xFF00FF00);
    render->RenderClient(client, nullptr, 1);
    EXPECT_EQ(At(Frame(), 15, 15), c.inside);
  }
}

TEST_F(DrawingTest, AShiftedFullScreenQuadCoversEveryPixel) {
  WriteFile("Dat/Shaders/GUISolid.fx", "");
  CopyData("Dat/Shaders/GUISolid.fx");
  auto solid = LoadMaterial("Dat/Shaders/GUISolid.fx");
  solid->GetParameters()->SetParameterValue("uiColor", 0xFF336699);
  ClearTo(kRed);
  auto client = Client();
  client->SetMaterial(solid);
  client->AddColourQuad(-0.5f, -0.5f, 63.5f, 47.5f, 0, 1.0f);
  render->RenderClient(client, nullptr, 1);
  CFrameImage frame = Frame();
  int wrong = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) wrong += At(frame, x, y) != Rgb{0x33, 0x66, 0x99};
  EXPECT_EQ(wrong, 0);
}

TEST_F(DrawingTest, SubObjectsDrawInOrderAfterTheirParent) {
  auto plain = Effect("Plain.fx", PassEffect(kVertexColourStates));
  auto parent = Client();
  auto first = Client();
  auto second = Client();
  for (CQuadClient* client : {parent.Get(), first.Get(), second.Get()}) client->SetMaterial(plain);
  parent->AddColourQuad(-0.5f, -0.5f, 63.5f, 47.5f, 0xFFFF0000);
  first->AddColourQuad(-0.5f, -0.5f, 31.5f, 47.5f, 0xFF00FF00);
  second->AddColourQuad(15.5f, -0.5f, 47.5f, 47.5f, 0xFF0000FF);
  parent->subObjects = {first, second};
  ClearTo({0, 0, 0, 1});
  render->RenderClient(parent, nullptr, 1);
  CFrameImage frame = Frame();
  EXPECT_EQ(At(frame, 5, 5), (Rgb{0, 255, 0}));
  EXPECT_EQ(At(frame, 20, 5), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(frame, 60, 5), (Rgb{255, 0, 0}));
  // A client inside itself is an error, not a stack overflow.
  first->subObjects = {first};
  EXPECT_NE(ErrorOf([&] { render->RenderClient(first, nullptr, 1); }).find("nest deeper"), std::string::npos);
}

TEST_F(DrawingTest, EachPassOfAnEffectDrawsOnce) {
  auto twoPasses = Effect("TwoPasses.fx",
                          "technique T { pass a { CullMode = None; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse; }\n"
                          " pass b { CullMode = None; AlphaBlendEnable = true; SrcBlend = One; DestBlend = One;\n"
                          " ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse; } }");
  auto client = Client();
  client->SetMaterial(twoPasses);
  client->AddColourQuad(9.5f, 9.5f, 19.5f, 19.5f, 0xFF404040);
  ClearTo({0, 0, 0, 1});
  render->RenderClient(client, nullptr, 1);
  EXPECT_EQ(client->renderCalls, 2);
  EXPECT_EQ(At(Frame(), 15, 15), (Rgb{0x80, 0x80, 0x80}));  // the second pass added itself to the first
}

TEST_F(DrawingTest, ALockedRangeIsWhatTheNextDrawShows) {
  // Buffers filled once and changed only through a later lock of part of them.
  class StaticQuads : public CObject<CBaseObject, Render::IRenderSystemClient> {
  public:
    explicit StaticQuads(Render::IRenderSystem& render) {
      using namespace Render;
      render.CreateRenderBuffer(vertices, 8, {20, {{eUsagePositionT, 0, eFormatFloat4}, {eUsageColor, 0, eFormatColor}}}, false,
                                false, false);
      render.CreateRenderBuffer(indices, 12, {2, {{eUsageIndex, 0, eFormatIndex16}}}, false, false, false);
      render.CreateMultiRenderBuffer(streams);
      streams->SetStreamCount(1);
      streams->SetStream(0, vertices, 0, 0);
      streams->Finish();
      const std::uint16_t quads[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
      std::memcpy(indices->Lock(0, 12), quads, sizeof quads);
      indices->Unlock();
      Fill(0, 9.5f, 0xFF0000FF);
      Fill(1, 29.5f, 0xFF0000FF);
    }
    void Fill(ULong quad, float left, std::uint32_t argb) {
      ColourVertex corners[] = {{left, 9.5f, 0, 1, argb}, {left + 10, 9.5f, 0, 1, argb}, {left + 10, 19.5f, 0, 1, argb},
                                {left, 19.5f, 0, 1, argb}};
      std::memcpy(vertices->Lock(quad * 4, 4), corners, sizeof corners);
      vertices->Unlock();
    }
    const char* GetName() override { return "StaticQuads"; }
    Render::IMaterialResource* GetMaterial() override { return material; }
    Render::IMultiRenderBuffer* GetVertexBuffer() override { return streams; }
    Render::IRenderBuffer* GetIndexBuffer() override { return indices; }
    const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
    const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
    ULong GetNumSubObjects(ICommon*) override { return 0; }
    void GetSubObject(ULong, IRenderSystemClient*&, Math::CTransformf&) override {}
    void RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) override {
      rasterizer->DrawIndexedPrimitive(Render::eTriangleList, 0, 0, 8, 0, 4);
    }
    AutoPtr<Render::IRenderBuffer> vertices, indices;
    AutoPtr<Render::IMultiRenderBuffer> streams;
    AutoPtr<Render::IMaterialResource> material;
  };
  AutoPtr<StaticQuads> client(new StaticQuads(*render));
  client->Release();
  client->material = Effect("Plain.fx", PassEffect(kVertexColourStates));
  ClearTo({0, 0, 0, 1});
  render->RenderClient(client, nullptr, 1);
  render->Present();
  client->Fill(1, 29.5f, 0xFFFFFF00);
  ClearTo({0, 0, 0, 1});
  render->RenderClient(client, nullptr, 1);
  CFrameImage frame = Frame();
  EXPECT_EQ(At(frame, 15, 15), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(frame, 35, 15), (Rgb{255, 255, 0}));
}

TEST_F(DrawingTest, LocksStayInsideTheBufferAndComeOneAtATime) {
  AutoPtr<Render::IRenderBuffer> buffer;
  render->CreateRenderBuffer(buffer, 4, {20, {{Render::eUsagePositionT, 0, Render::eFormatFloat4}, {Render::eUsageColor, 0, Render::eFormatColor}}},
                             true, true, false);
  ASSERT_NE(buffer->Lock(0, 4), nullptr);
  EXPECT_EQ(buffer->Lock(0, 1), nullptr);  // already locked
  buffer->Unlock();
  struct Range {
    ULong first, count;
    bool given;
  };
  for (Range r : {Range{3, 1, true}, {4, 0, true}, {3, 2, false}, {5, 0, false}, {1, 0xFFFFFFFF, false}}) {
    void* memory = buffer->Lock(r.first, r.count);
    EXPECT_EQ(memory != nullptr, r.given) << r.first << "+" << r.count;
    if (memory != nullptr) buffer->Unlock();
  }
  EXPECT_NE(ErrorOf([&] { buffer->Unlock(); }).find("not locked"), std::string::npos);
}

TEST_F(DrawingTest, BuffersKeptAfterTheRenderSystemShutDownAreErrorsToUseAndQuietToRelease) {
  auto client = Client();
  client->AddColourQuad(0, 0, 10, 10, 0xFFFFFFFF);
  render->Shutdown();
  started = false;
  StartRenderSystem();  // a new context: the old names mean nothing in it
  EXPECT_NE(ErrorOf([&] { render->RenderClient(client, nullptr, 1); }).find("after its render system's context went"),
            std::string::npos);
  client = nullptr;
  auto fresh = Client();
  fresh->SetMaterial(Effect("Plain.fx", PassEffect(kVertexColourStates)));
  fresh->AddColourQuad(-0.5f, -0.5f, 63.5f, 47.5f, 0xFF00FF00);
  ClearTo(kRed);
  render->RenderClient(fresh, nullptr, 1);
  EXPECT_EQ(At(Frame(), 30, 30), (Rgb{0, 255, 0}));
}

TEST_F(DrawingTest, DrawsThatWouldReadOutsideTheBuffersAreErrors) {
  class BadDraw : public CQuadClient {
  public:
    using CQuadClient::CQuadClient;
    std::function<void(Render::IRenderSystemRasterizer*)> draw;
    void RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) override {
      CQuadClient::RenderPrimitives(rasterizer);
      draw(rasterizer);
    }
  };
  struct Case {
    const char* what;
    std::function<void(Render::IRenderSystemRasterizer*)> draw;
    const char* error;
  };
  const Case cases[] = {
      {"past the indices", [](auto* r) { r->DrawIndexedPrimitive(4, 0, 0, 4, 3, 130); }, "go past"},
      {"a base past the vertices", [](auto* r) { r->DrawIndexedPrimitive(4, 254, 0, 4, 0, 2); }, "names vertex"},
      {"a negative base", [](auto* r) { r->DrawIndexedPrimitive(4, -1, 0, 4, 0, 2); }, "names vertex"},
      {"a type past the triangle fan", [](auto* r) { r->DrawIndexedPrimitive(7, 0, 0, 4, 0, 2); }, "Primitive type 7"},
      {"a line strip one index past the indices", [](auto* r) { r->DrawIndexedPrimitive(3, 0, 0, 4, 0, 384); }, "go past"},
  };
  auto plain = Effect("Plain.fx", PassEffect(kVertexColourStates));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AutoPtr<BadDraw> client(new BadDraw(*render, 20));
    client->Release();
    client->SetMaterial(plain);
    client->AddColourQuad(0, 0, 10, 10, 0xFFFFFFFF);
    client->draw = c.draw;
    EXPECT_NE(ErrorOf([&] { render->RenderClient(client, nullptr, 1); }).find(c.error), std::string::npos);
  }
}

TEST_F(DrawingTest, ASettingsChangeResizesTheBackBufferAndTellsResetListeners) {
  struct ResetCounter : public Core::CBaseNotifyListener {
    const char* GetName() override { return "ResetCounter"; }
    ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo*) override {
      ++resets;
      return eContinue;
    }
    int resets = 0;
  };
  AutoPtr<ResetCounter> counter(new ResetCounter);
  counter->Release();
  auto* notifier = static_cast<Core::INotifier*>(render->GetInterface(Core::INotifier::iid));
  ASSERT_NE(notifier, nullptr);
  notifier->AddListener("ResetRS", counter, Core::INotifier::eDefaultPriority);
  render->Present();
  EXPECT_EQ(counter->resets, 0);
  Config().SetPropertyInt32("RenderSystem.iWidth", 80);
  render->Present();
  EXPECT_EQ(counter->resets, 1);
  ClearTo(kGreen);
  CFrameImage frame = Frame();
  EXPECT_EQ(frame.width, 80);
  EXPECT_EQ(At(frame, 79, 47), (Rgb{0, 255, 0}));
}
