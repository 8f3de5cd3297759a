// The font object a text grob hosts: the face and height it adds under its prefix name a font of
// the render system's font system (800538), the same that system gives for them.
#include <cstdlib>

#include "GrobResourceTestSupport.h"
#include "Render/IFont.h"
#include "Voxadel/IFontObject.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

namespace {

constexpr ULong kFontSystem = 800538;
// The font object is connected under this name, and its own properties take it as their prefix:
// "sName" inside the object is kFace on the grob.
constexpr const char* kFont = "TextForms.RepresentationNormal.soFont";
constexpr const char* kFace = "TextForms.RepresentationNormal.soFont.sName";
constexpr const char* kHeight = "TextForms.RepresentationNormal.soFont.iHeight";

// The values inside <Object> belong to the font object, so the tests change them later through
// kFace and kHeight.
const char* const kCaptionGrob = R"(<Grob name="Caption">
  <P n="sRepresentationActive" t="s" v="RepresentationNormal"/>
  <Object n="TextForms.RepresentationNormal.soFont" class="Voxadel::CFontObject">
    <P n="sName" t="s" v="DejaVu Sans"/>
    <P n="iHeight" t="i" v="12"/>
  </Object>
</Grob>)";

// Null when nothing is connected under kFont, when the object is no font object, or when it has no
// font to give.
AutoPtr<Render::IFont> FontInstanceOf(IGrob* grob) {
  ICommon* object = grob->GetConnectedObject(kFont);
  auto* font = object != nullptr ? static_cast<IFontObject*>(object->GetInterface(IFontObject::iid)) : nullptr;
  AutoPtr<Render::IFont> instance;
  if (font != nullptr) font->GetFontInstance(instance);
  return instance;
}

}  // namespace

// Gives fontconfig a configuration of the test's own and writes the caption file. Starting the
// resources is left to each test, because one of them needs the time before that and a kernel
// without the font system.
class FontObjectTest : public GrobResourceTest {
protected:
  void SetUp() override {
    GrobResourceTest::SetUp();
    // Only the DejaVu folder: which face stands in for a missing one does not depend on the machine.
    WriteTo(root / "fonts.conf", "<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
                                 "<cachedir>" + (root / "fontcache").string() + "</cachedir></fontconfig>");
    // Set before a test starts the resources, as fontconfig reads this variable when it loads its
    // configuration. The cache folder lies under root too, so it goes away with the test's files.
    setenv("FONTCONFIG_FILE", (root / "fonts.conf").c_str(), 1);
    Write("Dat/Caption.Grob.qxx", kCaptionGrob);
  }

  // The font the font system itself gives for a face and height, as a text grob's font.
  AutoPtr<Render::IFont> SystemFont(const char* face, Long height) {
    // Works only after StartResources and with the font system registered, since the result of the
    // lookup is used unchecked.
    auto* fonts = static_cast<Render::IFontResourceSystem*>(
        resources->GetResourceSystem(kFontSystem)->GetInterface(Render::IFontResourceSystem::iid));
    AutoPtr<Render::IFont> font;
    // The tests compare font pointers, so these flags must select the same font as the font
    // object's own request does.
    fonts->CreateFont(font, face, height, false, false, false, false, true);
    return font;
  }
  // Searches every line logged so far, not just those of the latest step.
  bool Logged(const std::string& part) const {
    for (const std::string& line : logger.lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

// Equal pointers show that the font is shared with the font system, not merely a similar one.
TEST_F(FontObjectTest, TheFaceAndHeightItHoldsGiveTheFontSystemsFont) {
  StartResources();
  AutoPtr<IGrob> caption = Load("Dat/Caption.Grob.qxx");
  ASSERT_NE(caption, nullptr);
  ICommon* object = caption->GetConnectedObject(kFont);
  ASSERT_NE(object, nullptr);
  EXPECT_NE(object->GetInterface(IFontObject::iid), nullptr);
  EXPECT_EQ(FontInstanceOf(caption).Get(), SystemFont("DejaVu Sans", 12).Get());

  struct Case {
    const char* face;
    Long height;
    const char* systemFace;  // what the font system is asked for to give the same font
    Long systemHeight;
    const char* logged;      // a stand-in face is logged, naming the face asked for
  } cases[] = {
      {"DejaVu Sans", 20, "DejaVu Sans", 20, nullptr},
      {"DejaVu Sans Mono", 12, "DejaVu Sans Mono", 12, nullptr},
      {"dejavu sans", 12, "DejaVu Sans", 12, nullptr},
      {"Arial", 12, "Arial", 12, "Font \"Arial\" is not installed"},
      {"DejaVu Sans", 0, "DejaVu Sans", 1, nullptr},
      {"DejaVu Sans", 300, "DejaVu Sans", 256, nullptr},
  };
  // The cases run on one grob, so each also checks that a changed property takes effect after a
  // font was already given. Heights are held to 1 through 256: 0 gives the font of height 1, and
  // 300 that of 256. The case of the face name does not matter.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
    caption->SetProperty(kFace, c.face);
    caption->SetProperty(kHeight, c.height);
    AutoPtr<Render::IFont> font = FontInstanceOf(caption);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font.Get(), SystemFont(c.systemFace, c.systemHeight).Get());
    if (c.logged != nullptr) {
      EXPECT_TRUE(Logged(c.logged));
    }
  }
}

// Both fonts are held at once, so the second cannot reuse the address of the first and the pointer
// comparison means something. The metrics then show that the height really reached the font.
TEST_F(FontObjectTest, ANewHeightGivesAnotherFont) {
  StartResources();
  AutoPtr<IGrob> caption = Load("Dat/Caption.Grob.qxx");
  ASSERT_NE(caption, nullptr);
  AutoPtr<Render::IFont> small = FontInstanceOf(caption);
  caption->SetProperty(kHeight, Long(24));
  AutoPtr<Render::IFont> large = FontInstanceOf(caption);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_NE(small.Get(), large.Get());
  EXPECT_GT(large->GetLineHeight(1.0f), small->GetLineHeight(1.0f));
  EXPECT_GT(large->GetTextWidth("Caption"), small->GetTextWidth("Caption"));
}

TEST_F(FontObjectTest, WithoutAResourceManagerOrAFontSystemItGivesNone) {
  AutoPtr<IGrob> caption = Load("Dat/Caption.Grob.qxx");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(FontInstanceOf(caption).Get(), nullptr);

  // Taken off before the resources start, so that this half has a resource manager but no font
  // system; the half above has neither started.
  kernel.UnRegisterObject(kFontSystem);
  StartResources();
  ASSERT_EQ(resources->GetResourceSystem(kFontSystem), nullptr);
  EXPECT_EQ(FontInstanceOf(caption).Get(), nullptr);
}

// Runs without started resources: adding the object brings in the two properties with their
// defaults, "Arial" and 12, and no font is needed for that. Setting the object's property to the
// empty string removes the object's properties again.
TEST_F(FontObjectTest, ItAddsItsFaceAndHeightAndTakesThemOffAgain) {
  AutoPtr<IGrob> grob = MakeGrob();
  grob->AddProperty(kFont, "", "Voxadel::CFontObject", 256, eObjectKindClass, ePropertyModeDefault);
  EXPECT_EQ(Value<std::string>(grob, kFace), "Arial");
  EXPECT_EQ(Value<Long>(grob, kHeight), 12);
  grob->SetProperty(kFont, "");
  EXPECT_FALSE(grob->ExistProperty(kFace, nullptr));
  EXPECT_FALSE(grob->ExistProperty(kHeight, nullptr));
}
