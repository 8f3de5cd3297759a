// Text grobs made from the shipped template and loaded from grob files: the record they hand their
// text object in screen pixels, the rebuild that a write or a reset of the render system causes,
// loading from a chunk file, text grobs without a font, and the text drawn by the real render system.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "GUIQuadGrobs.h"
#include "SerializationManager.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/IGUIText.h"
#include "fonts/TextObject.h"
#include "support/ErrorText.h"

using namespace WexelTesting;
using Manager = Core::CSerializationManager;

namespace {

constexpr ULong kFontSystem = 800538;
constexpr const char* kNormalHeight = "TextForms.RepresentationNormal.iHeight";
// The ratios of a 1280 × 1024 screen to the base size.
constexpr float kWide = 1280.0f / 1024.0f, kTall = 1024.0f / 768.0f;

// A text grob from the shipped template with the elements on top.
std::string TextGrob(const std::string& elements) {
  return "<Grob template=\"DefaultText.grobtemplate.qxx\" name=\"Text\">\n" + elements + "</Grob>";
}

// At (100, 60) with a box of 200 × 30 and a font of 12, all base units.
const std::string kExample = R"(  <P n="p3Position" t="p3" v="100 60 0.25"/>
  <P n="iWidth" t="i" v="200"/>
  <P n="iHeight" t="i" v="30"/>
  <P n="iSize" t="i" v="12"/>
  <P n="iJustify" t="i" v="5"/>
  <P n="bWordWrap" t="b" v="true"/>
  <P n="bMultiLine" t="b" v="true"/>
  <P n="fLineSpacing" t="f" v="1.5"/>
  <P n="sText" t="s" v="Hello"/>
  <P n="TextForms.RepresentationNormal.p4Color" t="p4" v="0.25 0.5 0.75 1"/>
)";

template <class I>
I* As(ICommon* object) {
  return object != nullptr ? static_cast<I*>(object->GetInterface(I::iid)) : nullptr;
}

Wexel::IGUIText* TextOf(Voxadel::IGrob* grob) { return As<Wexel::IGUIText>(grob); }
Render::IRenderSystemClient* ClientOf(Voxadel::IGrob* grob) { return As<Render::IRenderSystemClient>(grob); }

// What the render system finds under the text grob's client: its text object, or null.
Render::CTextObject* DrawnTextObject(Voxadel::IGrob* grob) {
  Render::IRenderSystemClient* client = ClientOf(grob);
  if (client->GetNumSubObjects(nullptr) == 0) return nullptr;
  Render::IRenderSystemClient* sub = nullptr;
  Math::CTransformf transform{};
  client->GetSubObject(0, sub, transform);
  return dynamic_cast<Render::CTextObject*>(sub);
}

using Vertices = std::vector<Render::CTextObject::CVertex>;

// The glyph quads a text object of the font makes of the string with the record.
Vertices Layout(Render::IFont* font, const char* text, const Render::CTextParams& params) {
  AutoPtr<Render::ITextObject> object;
  font->CreateTextObject(object);
  object->AddText(text, &params);
  return dynamic_cast<Render::CTextObject*>(object.Get())->GetVertices();
}

bool Same(const Vertices& a, const Vertices& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
    return p.x == q.x && p.y == q.y && p.z == q.z && p.w == q.w && p.colour == q.colour && p.u == q.u && p.v == q.v;
  });
}

bool Lit(const std::uint8_t* pixel) { return pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0; }

Math::CPoint4f ColourOf(const Render::CTextParams& params) {
  return {params.red, params.green, params.blue, params.alpha};
}

}  // namespace

class GUITextTest : public GUIRenderTest {
protected:
  void SetUp() override {
    GUIRenderTest::SetUp();
    JoinWorld();
  }
  void TearDown() override {
    if (resources != nullptr) PublishedResources() = static_cast<Kelm::IResourceManager*>(resources.Get());
    GUIRenderTest::TearDown();
  }
  ICommon*& PublishedResources() { return Config().GetProperty("Kelm.resourceManager").GetValue<ICommon*>(); }

  AutoPtr<Voxadel::IGrob> Text(const std::string& elements) { return LoadGrob("Text", TextGrob(elements)); }
  // The font the font system itself gives for the face and height.
  AutoPtr<Render::IFont> SystemFont(const char* face, Long height) {
    auto* fonts = As<Render::IFontResourceSystem>(resources->GetResourceSystem(kFontSystem));
    AutoPtr<Render::IFont> font;
    fonts->CreateFont(font, face, height, false, false, false, false, true);
    return font;
  }
  void Scale(float horizontal, float vertical) {
    windowManager->horizontalScale = horizontal;
    windowManager->verticalScale = vertical;
  }
};

// The position from the parent's contents origin, the box and the font height are scaled and
// truncated; everything else goes to the text object as the grob holds it.
TEST_F(GUITextTest, TheTextObjectGetsTheRecordInScreenPixelsFromTheParentsContentsPosition) {
  struct Case {
    const char* what;
    float horizontal, vertical;
    Long x, y, width, height, fontHeight;
  };
  const Case cases[] = {
      {"scaled to 1280 x 1024", kWide, kTall, 150, 120, 250, 40, 16},
      {"unscaled", 1, 1, 120, 90, 200, 30, 12},
  };
  AutoPtr<CFixturePanel> panel = Make<CFixturePanel>();
  panel->origin = {20, 30, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scale(c.horizontal, c.vertical);
    AutoPtr<Voxadel::IGrob> text = Text(kExample);
    ASSERT_NE(text, nullptr);
    panel->AddSubGrob(text);

    Render::CTextObject* drawn = DrawnTextObject(text);
    ASSERT_NE(drawn, nullptr);
    const Render::CTextParams& params = *TextOf(text)->GetTextParams();
    EXPECT_EQ(params.x, c.x);
    EXPECT_EQ(params.y, c.y);
    EXPECT_EQ(params.width, c.width);
    EXPECT_EQ(params.height, c.height);
    EXPECT_EQ(params.z, 0.25f);
    EXPECT_EQ(params.lineSpacing, 1.5f);
    EXPECT_EQ(params.justify, 5);
    EXPECT_EQ(params.multiLine, 1);
    EXPECT_EQ(params.wordWrap, 1);
    EXPECT_EQ(ColourOf(params), (Math::CPoint4f{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(Value<Long>(text, kNormalHeight), c.fontHeight);
    EXPECT_EQ(Value<Long>(text, "TextForms.RepresentationNormal.soFont.iHeight"), c.fontHeight);

    AutoPtr<Render::IFont> font = SystemFont("Arial", c.fontHeight);
    EXPECT_EQ(TextOf(text)->GetFont(), font.Get());
    EXPECT_TRUE(Same(drawn->GetVertices(), Layout(font, "Hello", params)));
  }
}

// The write itself rebuilds: a new text object from the active representation's font, drawing the
// grob's string in that representation's colour.
TEST_F(GUITextTest, AWriteOfTheTextOrOfTheActiveRepresentationRebuildsWithItsStringFontAndColour) {
  struct Case {
    const char* what;
    const char* property;
    const char* value;
    const char* face;
    Math::CPoint4f colour;
    const char* string;
  };
  const Case cases[] = {
      {"the text", "sText", "Changed", "Arial", {0.25f, 0.5f, 0.75f, 1}, "Changed"},
      {"the active representation", "sRepresentationActive", "RepresentationDown", "DejaVu Sans Mono", {1, 0, 0, 1},
       "Hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AutoPtr<Voxadel::IGrob> text = Text(kExample + R"(  <P n="iSize" t="i" v="14"/>
  <P n="TextForms.RepresentationDown.soFont.sName" t="s" v="DejaVu Sans Mono"/>
  <P n="TextForms.RepresentationDown.p4Color" t="p4" v="1 0 0 1"/>
)");
    ASSERT_NE(text, nullptr);
    AutoPtr<Render::ITextObject> before(DrawnTextObject(text));
    ASSERT_NE(before, nullptr);

    text->SetProperty(c.property, c.value);
    AutoPtr<Render::IFont> font = SystemFont(c.face, 14);
    EXPECT_EQ(TextOf(text)->GetFont(), font.Get());
    Render::CTextObject* drawn = DrawnTextObject(text);
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(static_cast<Render::ITextObject*>(drawn), before.Get());
    const Render::CTextParams& params = *TextOf(text)->GetTextParams();
    EXPECT_EQ(ColourOf(params), c.colour);
    EXPECT_TRUE(Same(drawn->GetVertices(), Layout(font, c.string, params)));
  }
}

// Reading the saved grob writes the properties its font object adds; none of those writes builds
// the text. The first frame does, with what was saved.
TEST_F(GUITextTest, LoadingFromAChunkFileBuildsNothingUntilTheFirstFrame) {
  MountWritable();
  AutoPtr<Voxadel::IGrob> panel = LoadGrob("Panel", R"(<Grob class="Voxadel::CBaseGrobContainerVector" name="Panel">
  <Use component="BaseGrob.GrobComponent.qxx"/>
  <Sub><Grob template="DefaultText.grobtemplate.qxx" name="Label"><P n="sText" t="s" v="Saved"/></Grob></Sub>
</Grob>)");
  ASSERT_NE(panel, nullptr);
  for (Manager::SerializeMode mode : {Manager::eModeBinary, Manager::eModeXML}) {
    SCOPED_TRACE(mode);
    {
      Manager writer;
      writer.SerializeBegin(vfs->CreateFile("Dat/Panel.sav", 34, kWritableFolder, Data().c_str(), "./"), mode,
                            Manager::eCheckTypes);
      SerializeHelper::SerializeObject(writer, panel, "Panel");
      writer.SerializeEnd();
    }
    Manager reader;
    reader.UnserializeBegin(vfs->OpenFile("Dat/Panel.sav", FileSystem::eFileRead));
    AutoPtr<Voxadel::IGrob> read;
    ASSERT_EQ(ErrorOf([&] { read = reader.Unserialize(nullptr); }), "<no error>");
    reader.UnserializeEnd();
    ASSERT_NE(read, nullptr);
    Voxadel::IGrob* label = Child(read, 0);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(TextOf(label), nullptr);
    EXPECT_TRUE(label->IsInitialised());
    EXPECT_EQ(TextOf(label)->GetFont(), nullptr);

    Render::CTextObject* drawn = DrawnTextObject(label);
    ASSERT_NE(drawn, nullptr);
    Render::IFont* font = TextOf(label)->GetFont();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(Same(drawn->GetVertices(), Layout(font, "Saved", *TextOf(label)->GetTextParams())));
  }
}

// Nothing to draw is no failure; the next property write tries again. Each grob is loaded before
// the GUI world exists, so that no rebuild during its load finds the template's font.
TEST_F(GUITextTest, WithoutAFontItDrawsNothingUntilAWriteFindsOne) {
  enum class Before { eNothing, eFontSystemGone, eNoWorld };
  struct Case {
    const char* what;
    const char* representation;
    Before before;
  };
  const Case cases[] = {
      {"no font property", "RepresentationBare", Before::eNothing},
      {"an empty font property", "RepresentationEmpty", Before::eNothing},
      {"an object that is no font object", "RepresentationOdd", Before::eNothing},
      {"a font object whose font system is gone", "RepresentationNormal", Before::eFontSystemGone},
      {"no GUI world", "RepresentationNormal", Before::eNoWorld},
  };
  const Math::CPoint4f black{0, 0, 0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LeaveWorld();
    AutoPtr<Voxadel::IGrob> text = Text(kExample + R"(  <P n="TextForms.RepresentationBare.p4Color" t="p4" v="1 1 1 1"/>
  <P n="TextForms.RepresentationEmpty.soFont" t="so" v=""/>
  <Object n="TextForms.RepresentationOdd.soFont" class="Wexel::CCollisioner"/>
  <P n="sRepresentationActive" t="s" v=")" + c.representation + R"("/>
)");
    ASSERT_NE(text, nullptr);
    if (c.before != Before::eNoWorld) JoinWorld();
    if (c.before == Before::eFontSystemGone) {
      ASSERT_NE(DrawnTextObject(text), nullptr);
      PublishedResources() = nullptr;
      text->SetProperty("sText", "Gone");
    }

    EXPECT_EQ(ClientOf(text)->GetNumSubObjects(nullptr), 0u);
    EXPECT_EQ(TextOf(text)->GetFont(), nullptr);
    render->Clear(Render::IRenderSystem::eClearTarget, &black, 1.0f, 0);
    EXPECT_EQ(ErrorOf([&] { render->RenderClient(ClientOf(text), nullptr, 1); }), "<no error>");
    Render::CFrameImage frame = render->ReadFrame();
    int lit = 0;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) lit += Lit(frame.Pixel(x, y));
    }
    EXPECT_EQ(lit, 0);

    PublishedResources() = static_cast<Kelm::IResourceManager*>(resources.Get());
    if (c.before == Before::eNoWorld) JoinWorld();
    text->SetProperty("sRepresentationActive", "RepresentationNormal");
    EXPECT_EQ(ClientOf(text)->GetNumSubObjects(nullptr), 1u);
  }
}

// The box of the scaled example, drawn through the render system: glyph pixels in the text's
// colour inside it, and not one lit pixel outside (the string is wider than the box).
TEST_F(GUITextTest, TheRenderSystemDrawsTheTextInItsColourInsideItsBoxOnly) {
  Scale(kWide, kTall);
  AutoPtr<CFixturePanel> panel = Make<CFixturePanel>();
  panel->origin = {20, 30, 0};
  AutoPtr<Voxadel::IGrob> text = Text(R"(  <P n="p3Position" t="p3" v="100 60 0"/>
  <P n="iWidth" t="i" v="200"/>
  <P n="iHeight" t="i" v="30"/>
  <P n="iSize" t="i" v="24"/>
  <P n="sText" t="s" v="HHHHHHHHHHHHHHHH"/>
  <P n="TextForms.RepresentationNormal.p4Color" t="p4" v="1 0 0 1"/>
)");
  ASSERT_NE(text, nullptr);
  panel->AddSubGrob(text);

  const Math::CPoint4f black{0, 0, 0, 1};
  render->Clear(Render::IRenderSystem::eClearTarget, &black, 1.0f, 0);
  render->RenderClient(ClientOf(text), nullptr, 1);
  Render::CFrameImage frame = ReadFrame("GUIText.png");

  const int left = 150, top = 120, right = 150 + 250, bottom = 120 + 40;
  int red = 0, litOutside = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const std::uint8_t* p = frame.Pixel(x, y);
      const bool inside = x >= left && x < right && y >= top && y < bottom;
      if (inside) red += p[0] == 0xFF && p[1] == 0 && p[2] == 0;
      else litOutside += Lit(p);
    }
  }
  EXPECT_GT(red, 0);
  EXPECT_EQ(litOutside, 0);
}

// The render system's reset rebuilds a live text grob at once, before any frame, at the new scale;
// one destroyed before the resize no longer listens, so nothing reaches it.
TEST_F(GUITextTest, AResetRebuildsALiveTextGrobAndNeverReachesADestroyedOne) {
  AutoPtr<Voxadel::IGrob> live = Text(kExample);
  AutoPtr<Voxadel::IGrob> gone = Text(kExample);
  ASSERT_NE(live, nullptr);
  ASSERT_NE(gone, nullptr);
  ASSERT_NE(DrawnTextObject(live), nullptr);
  ASSERT_NE(DrawnTextObject(gone), nullptr);
  auto* resets = As<Core::INotifier>(static_cast<Render::IRenderSystem*>(render.Get()));
  ASSERT_NE(resets, nullptr);
  ULong handle = 0;
  EXPECT_TRUE(resets->IsConnected("ResetRS", As<Core::INotifyListener>(gone), handle));

  const ULong goneID = gone->GetInstanceID();
  gone->GetParent()->RemoveSubGrob(gone);
  gone = nullptr;
  ASSERT_EQ(manager->GetGrobByInstanceID(goneID), nullptr);

  Scale(kWide, kTall);  // what the window manager answers once the screen is 1280 x 1024
  Config().SetPropertyInt32("RenderSystem.iWidth", 1280);
  Config().SetPropertyInt32("RenderSystem.iHeight", 1024);
  render->Present();
  EXPECT_EQ(Value<Long>(live, kNormalHeight), 16);
  EXPECT_EQ(TextOf(live)->GetFont(), SystemFont("Arial", 16).Get());
}
