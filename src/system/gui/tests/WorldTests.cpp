// The GUI world's life with the root window manager, the handle records every GUI class takes of
// its grobs, and the text helpers of the widgets.
#include <gmock/gmock.h>

#include <cstring>

#include "WexelTestSupport.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/IFontObject.h"
#include "Wexel/GUIGrobText.h"
#include "Wexel/GUIHandles.h"
#include "support/ErrorText.h"

using namespace WexelTesting;
using Wexel::CGUIWorld;

namespace {

// A text grob as the widgets see one: a grob answering IGUIText.
class CTextFixture : public CObject<Voxadel::CBaseGrob, Wexel::IGUIText> {
public:
  static constexpr ULong implID = 952577;
  static constexpr const char* category = "None";
  // The grob file in the default-text test names this string as its class, so the two have to
  // match, and the class has to be registered under it before that file is loaded.
  static constexpr const char* className = "WexelTest::CTextFixture";
  const char* GetName() override { return "TextFixture"; }
  void Rebuild() override {}
  // No font stands behind this fixture; the test that uses it measures fonts through the hosted
  // font objects instead.
  Render::IFont* GetFont() override { return nullptr; }
  // Points into the fixture itself, so the pointer is good for as long as the grob lives.
  Render::CTextParams* GetTextParams() override { return &params; }
  Render::CTextParams params;
};

}  // namespace

class GUIWorldTest : public WexelTest {};

// GetGUIWorld merely looks and may answer null, while GetInstance makes the world when there is
// none. The test relies on that difference: it looks first, creates, hands over a window manager,
// takes it away again and looks once more.
TEST_F(GUIWorldTest, LivesExactlyAsLongAsItsWindowManager) {
  EXPECT_EQ(CGUIWorld::GetGUIWorld(), nullptr);
  CGUIWorld* world = CGUIWorld::GetInstance();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(CGUIWorld::GetGUIWorld(), world);
  EXPECT_EQ(CGUIWorld::m_pInstance, world);
  // A world can exist before any window manager: both managers are null at this stage, yet the
  // render system can already be reached.
  EXPECT_EQ(world->GetWindowManager(), nullptr);
  EXPECT_EQ(world->GetEventManager(), nullptr);
  EXPECT_EQ(world->GetRenderSystem(), static_cast<Render::IRenderSystem*>(render.Get()));

  // Set before the window manager arrives, so that the check further down shows that neither
  // SetWindowManager call resets the world's contents.
  world->SetClipBoardText("kept");
  world->SetWindowManager(windowManager);
  EXPECT_EQ(world->GetWindowManager(), windowManager.Get());
  Wexel::IGUIEventManager* events = world->GetEventManager();
  ASSERT_NE(events, nullptr);
  world->SetWindowManager(windowManager);  // the same event manager serves on
  EXPECT_EQ(world->GetEventManager(), events);
  EXPECT_EQ(Wexel::GetClipBoardText(), "kept");

  // Taking the window manager away ends the world. From here on the test goes through the static
  // and free functions and leaves the pointers `world` and `events` alone.
  world->SetWindowManager(nullptr);
  EXPECT_EQ(CGUIWorld::GetGUIWorld(), nullptr);
  // A new world starts empty.
  EXPECT_EQ(Wexel::GetClipBoardText(), "");
  // GetGUIWorld was null two checks ago, and the free clipboard function is all that ran in
  // between, so reading the clipboard is enough to make a world. That new world has no event
  // manager until a window manager is set.
  EXPECT_NE(CGUIWorld::GetGUIWorld(), nullptr);
  EXPECT_EQ(CGUIWorld::GetGUIWorld()->GetEventManager(), nullptr);
}

TEST_F(GUIWorldTest, TheClipboardKeepsItsOwnCopyOfTheText) {
  std::string text = "cut text";
  Wexel::SetClipBoardText(text);
  // Changes the caller's string after the hand-over. Had the world kept a reference to it, the
  // clipboard would now read "put text".
  text[0] = 'p';
  EXPECT_EQ(Wexel::GetClipBoardText(), "cut text");
  std::string copy = Wexel::GetClipBoardText();
  copy.clear();
  // Read through the instance this time, not the free function, to show that both reach the same
  // text.
  EXPECT_EQ(CGUIWorld::GetInstance()->GetClipBoardText(), "cut text");
}

TEST_F(GUIWorldTest, TheScriptIsKeptForTheWidgets) {
  CGUIWorld* world = CGUIWorld::GetInstance();
  EXPECT_EQ(world->GetScript(), nullptr);
  auto* script = reinterpret_cast<IScript*>(windowManager.Get());  // only kept, never called
  world->SetScript(script);
  EXPECT_EQ(world->GetScript(), script);
}

TEST_F(GUIWorldTest, WidthAndHeightAreTheRenderSystemsSettingsThroughTheEventManager) {
  JoinWorld();
  EXPECT_EQ(Wexel::GetWidth(), 1024);
  EXPECT_EQ(Wexel::GetHeight(), 768);
  // The setting changes after a first read, so the next GetWidth has to answer 1280 and not a
  // remembered 1024.
  Config().SetPropertyInt32("RenderSystem.iWidth", 1280);
  EXPECT_EQ(Wexel::GetWidth(), 1280);
}

// ---- handle records ----

namespace {

// A grob with the GUI component's properties and, as the row says, the optional ones.
struct HandleCase {
  // Also becomes the file name, "Dat/<name>.Grob.qxx", and the trace shown with a failure, so rows
  // need names of their own.
  const char* name;
  // A borrowed pointer: the text behind it has to outlive the row.
  const char* extra;        // more properties in the grob file
  bool withoutDisabled;     // the file leaves "LocalState.bDisabled" out
};

// Puts the file together from the five properties common to the rows, the disabled flag unless the
// row drops it, and the row's extra text. That text lands inside the Grob element, so it must
// consist of complete child elements.
std::string GUIGrobFile(const HandleCase& row) {
  std::string file = R"(<Grob name="Probe">
  <P n="p3Position" t="p3" v="1 2 0"/>
  <P n="qOrientation" t="q" v="0 0 0 1"/>
  <P n="LocalState.bVisible" t="b" v="true"/>
  <P n="LocalState.bTransparent" t="b" v="false"/>
  <P n="LocalState.bSelectable" t="b" v="true"/>
)";
  if (!row.withoutDisabled) file += R"(  <P n="LocalState.bDisabled" t="b" v="false"/>
)";
  return file + row.extra + "</Grob>";
}

// The active look's name travels with the scales in this block, which is why the row without the
// block expects a zero handle for it.
const char kControlSize[] = R"(  <P n="ControlSize.fHScale" t="f" v="1"/>
  <P n="ControlSize.fVScale" t="f" v="1"/>
  <P n="sRepresentationActive" t="s" v="RepresentationNormal"/>
)";
// The hosted object is what decides between the two kinds of size: with it the handles go to
// fWidth and fHeight, without it to the two scales.
const char kRepresentation[] = R"(  <Object n="soRepresentation" kind="527894" class="Wexel::CCollisioner"/>
  <P n="fWidth" t="f" v="30"/>
  <P n="fHeight" t="f" v="20"/>
)";

}  // namespace

TEST_F(GUIWorldTest, HandlesFollowWhatTheGrobHas) {
  // Held in a named string because two rows keep its c_str(); a temporary would be gone before the
  // loop reads them.
  const std::string both = std::string(kControlSize) + kRepresentation;
  const HandleCase rows[] = {
      {"ControlSize", kControlSize, false},
      {"Representation", kRepresentation, false},
      {"Both", both.c_str(), false},
      {"NoDisabled", both.c_str(), true},
  };
  for (const HandleCase& row : rows) {
    const std::string path = std::string("Dat/") + row.name + ".Grob.qxx";
    Write(path, GUIGrobFile(row));
    AutoPtr<Voxadel::IGrob> grob = Load(path.c_str());
    ASSERT_NE(grob, nullptr) << row.name;
    // The record is compared with what the same grob answers for the property names, so the test
    // needs no fixed handle numbers.
    const Wexel::ReprHdls h = Wexel::GetHandles(grob);
    auto handle = [&](const char* name) { return grob->GetPropertyHandle(name); };
    // The expectations below carry no message of their own; the trace tells which row failed.
    SCOPED_TRACE(row.name);
    if (row.withoutDisabled) {
      // Not even the position: a grob without one of the flags is no GUI grob.
      EXPECT_EQ(0, std::memcmp(&h, &static_cast<const Wexel::ReprHdls&>(Wexel::NullHandles()), sizeof h));
      EXPECT_EQ(h.position, 0u);
      continue;
    }
    EXPECT_EQ(h.position, handle("p3Position"));
    EXPECT_EQ(h.orientation, handle("qOrientation"));
    EXPECT_EQ(h.visible, handle("LocalState.bVisible"));
    EXPECT_EQ(h.transparent, handle("LocalState.bTransparent"));
    EXPECT_EQ(h.selectable, handle("LocalState.bSelectable"));
    EXPECT_EQ(h.disabled, handle("LocalState.bDisabled"));
    EXPECT_EQ(h.representation, handle("soRepresentation"));
    // For the row "ControlSize" the representation handle is 0 and the scales are expected.
    // "Representation" and "Both" expect fWidth and fHeight, so when a grob has both sets the
    // representation wins over the scales.
    const bool drawnThroughRepresentation = h.representation != 0;
    EXPECT_EQ(h.width, handle(drawnThroughRepresentation ? "fWidth" : "ControlSize.fHScale"));
    EXPECT_EQ(h.height, handle(drawnThroughRepresentation ? "fHeight" : "ControlSize.fVScale"));
    // Guards the two comparisons above, which would also hold if both sides were 0 for a missing
    // property.
    EXPECT_NE(h.width, 0u);
    // The scale handles repeat whatever was chosen for width and height, even where that is fWidth
    // and fHeight and not a scale.
    EXPECT_EQ(h.horizontalScale, h.width);
    EXPECT_EQ(h.verticalScale, h.height);
    EXPECT_EQ(h.activeRepresentation, handle("sRepresentationActive"));  // 0 without "ControlSize."
  }
}

TEST_F(GUIWorldTest, PanelHandlesNeedTheContentsAreaFlag) {
  Write("Dat/Panel.Grob.qxx", R"(<Grob name="Panel">
  <P n="PanelData.bContentsArea" t="b" v="true"/>
  <P n="PanelData.fAreaHeight" t="f" v="1"/>
  <P n="PanelData.fAreaWidth" t="f" v="2"/>
  <P n="PanelData.fAreaPositionX" t="f" v="3"/>
  <P n="PanelData.fAreaPositionY" t="f" v="4"/>
  <P n="PanelData.fContentsDispX" t="f" v="5"/>
  <P n="PanelData.fContentsDispY" t="f" v="6"/>
</Grob>)");
  // This file does have an area height, so a zero areaHeight in its record can come from nothing
  // but the missing flag.
  Write("Dat/Flagless.Grob.qxx", R"(<Grob name="Flagless">
  <P n="PanelData.fAreaHeight" t="f" v="1"/>
</Grob>)");
  AutoPtr<Voxadel::IGrob> panel = Load("Dat/Panel.Grob.qxx");
  AutoPtr<Voxadel::IGrob> flagless = Load("Dat/Flagless.Grob.qxx");
  const Wexel::PanelHdls h = Wexel::GetPanelHandles(panel);
  const Wexel::PanelHdls none = Wexel::GetPanelHandles(flagless);
  EXPECT_EQ(h.contentsArea, panel->GetPropertyHandle("PanelData.bContentsArea"));
  EXPECT_EQ(h.areaHeight, panel->GetPropertyHandle("PanelData.fAreaHeight"));
  EXPECT_EQ(h.areaWidth, panel->GetPropertyHandle("PanelData.fAreaWidth"));
  EXPECT_EQ(h.areaPositionX, panel->GetPropertyHandle("PanelData.fAreaPositionX"));
  EXPECT_EQ(h.areaPositionY, panel->GetPropertyHandle("PanelData.fAreaPositionY"));
  EXPECT_EQ(h.contentsDispX, panel->GetPropertyHandle("PanelData.fContentsDispX"));
  EXPECT_EQ(h.contentsDispY, panel->GetPropertyHandle("PanelData.fContentsDispY"));
  // Or-ing the handles gives 0 only when every one of them is 0, so one check covers them all.
  EXPECT_EQ(h.reserved1 | h.reserved2, 0u);
  EXPECT_EQ(none.contentsArea | none.areaHeight | none.contentsDispY, 0u);
}

// ---- text helpers ----

TEST_F(GUIWorldTest, PropertiesBecomeTextByTheirType) {
  Config().AddPropertyString("Test.sText", "words");
  Config().AddPropertyInt32("Test.iNumber", -42);
  // One half is exact in binary, so its six decimals come out as "0.500000" with no rounding to
  // allow for.
  Config().AddPropertyFloat("Test.fHalf", 0.5f);
  Config().AddPropertyBool("Test.bOff", false);
  Config().AddPropertyBool("Test.bOn", true);
  const std::pair<const char*, const char*> rows[] = {{"Test.sText", "words"}, {"Test.iNumber", "-42"},
                                                      {"Test.fHalf", "0.500000"}, {"Test.bOff", "false"},
                                                      {"Test.bOn", "true"}};
  for (const auto& [key, expected] : rows) {
    // Starts out filled, so that appending in place of replacing would show, as "oldwords" for the
    // first row.
    std::string text = "old";
    EXPECT_TRUE(Wexel::Property2String(text, Config().GetProperty(key))) << key;
    EXPECT_EQ(text, expected) << key;
  }
  // An object has no text form. The conversion is expected to throw here and not to return false,
  // and the message has to name the type; the pattern leaves open how the full type name is
  // spelled.
  Config().AddPropertyObject("Test.soObject", windowManager->GetInterface(ICommon::iid));
  std::string text;
  EXPECT_THAT(ErrorOf([&] { Wexel::Property2String(text, Config().GetProperty("Test.soObject")); }),
              ::testing::MatchesRegex("Can't Convert type .*AutoPtr.* to String"));
  // Takes the test's keys out of the configuration again, so they do not stay behind for whatever
  // reads it next.
  Config().RemoveSubDomain("Test");
}

// A plain TEST, since the conversion needs neither a world nor a window manager.
TEST(GUIGrobText, FourLetterIdentifiersPutTheFirstCharacterLowest) {
  // 'A' is 0x41 and lands in the lowest byte, 'D' is 0x44 and lands in the highest.
  EXPECT_EQ(Wexel::String2FLI("ABCD"), 0x44434241u);
  // Characters after the fourth have no influence: 'Z', 0x5A, is the last one that counts.
  EXPECT_EQ(Wexel::String2FLI("WXYZ and more"), 0x5A595857u);
  // Bytes above 0x7F must be taken as unsigned. Where char is signed, a sign-extended 0xFF would
  // fill the three upper bytes with ones and spoil the other characters.
  EXPECT_EQ(Wexel::String2FLI("\xFF\x01\x02\x80"), 0x800201FFu);
  // A shorter text is read up to its end, never past it.
  EXPECT_EQ(Wexel::String2FLI("AB"), 0x4241u);
  EXPECT_EQ(Wexel::String2FLI(""), 0u);
}

TEST_F(GUIWorldTest, TheActiveRepresentationIsTheLookTheGrobNames) {
  Write("Dat/Button.Grob.qxx", R"(<Grob name="Button">
  <P n="sRepresentationActive" t="s" v="RepresentationNormal"/>
  <Object n="ControlForms.soRepresentationNormal" kind="527894" class="Voxadel::CQuadRepresentation">
    <Object n="soShader0" kind="702" v="Dat/Shaders/GUISolid.fx"/>
  </Object>
</Grob>)");
  AutoPtr<Voxadel::IGrob> button = Load("Dat/Button.Grob.qxx");
  // The property holds the look's name without the prefix of the hosted object:
  // "RepresentationNormal" leads to "ControlForms.soRepresentationNormal".
  Voxadel::IGrobRepresentation* normal = Wexel::GetActiveRepresentation(button);
  ASSERT_NE(normal, nullptr);
  // Compared through ICommon, because pointers to two different interfaces of one object need not
  // be equal.
  EXPECT_EQ(normal->GetInterface(ICommon::iid),
            button->GetConnectedObject("ControlForms.soRepresentationNormal")->GetInterface(ICommon::iid));
  EXPECT_NE(normal->GetMaterial(0), nullptr);
  button->SetProperty("sRepresentationActive", "RepresentationDown");  // not hosted
  // A name with no hosted object behind it gives null; there is no falling back to the normal
  // look, so callers have to check the result.
  EXPECT_EQ(Wexel::GetActiveRepresentation(button), nullptr);
}

TEST_F(GUIWorldTest, TheDefaultTextLookIsArialAtTwelvePixelsInEveryButtonLook) {
  // Has to come before the Load below, which creates the grob from the class name in the file.
  Core::RegisterClass<CTextFixture>(kernel);
  const char* looks[] = {"RepresentationNormal", "RepresentationNormalOver", "RepresentationDown",
                         "RepresentationDownOver"};
  // The scales 3 and 4 and the width 7 differ from the values expected at the end, as do Courier
  // and 30, so no check can pass on a property that was left untouched.
  std::string file = R"(<Grob class="WexelTest::CTextFixture" name="Label">
  <P n="ControlSize.fHScale" t="f" v="3"/>
  <P n="ControlSize.fVScale" t="f" v="4"/>
  <P n="iWidth" t="i" v="7"/>
)";
  for (const char* look : looks) {
    file += std::string("  <Object n=\"TextForms.") + look +
            R"(.soFont" class="Voxadel::CFontObject"><P n="sName" t="s" v="Courier"/><P n="iHeight" t="i" v="30"/></Object>
)";
  }
  Write("Dat/Label.Grob.qxx", file + "</Grob>");
  AutoPtr<Voxadel::IGrob> label = Load("Dat/Label.Grob.qxx");
  ASSERT_NE(label, nullptr);
  // The font the hosted font object gives: the font object's interface, not the font's.
  auto lineHeightOf = [&](const std::string& font) -> ULong {
    // Asks for the font object's interface and lets it produce the font. The result 0 stands for
    // no font at all, which is why the loop below also checks that the height is above 0.
    auto* object = static_cast<Voxadel::IFontObject*>(
        label->GetConnectedObject(font.c_str())->GetInterface(Voxadel::IFontObject::iid));
    AutoPtr<Render::IFont> instance;
    if (object != nullptr) object->GetFontInstance(instance);
    return instance != nullptr ? instance->GetLineHeight(1.0f) : 0;
  };
  // One measurement serves as the yardstick for all four looks, since they start with the same
  // Courier at 30.
  const ULong before = lineHeightOf("TextForms.RepresentationNormal.soFont");
  Wexel::ConfigDefaultText(nullptr);  // nothing to do
  Wexel::ConfigDefaultText(static_cast<Wexel::IGUIText*>(label->GetInterface(Wexel::IGUIText::iid)));
  for (const char* look : looks) {
    const std::string font = std::string("TextForms.") + look + ".soFont";
    EXPECT_EQ(Value<std::string>(label, (font + ".sName").c_str()), "Arial") << look;
    EXPECT_EQ(Value<Long>(label, (font + ".iHeight").c_str()), 12) << look;
    // Measured again through the hosted object, to show that the font it gives has changed and not
    // just the properties that describe it.
    const ULong after = lineHeightOf(font);
    EXPECT_GT(after, 0u) << look;
    EXPECT_LT(after, before) << look;  // the 30-pixel font gave way to the 12-pixel one
  }
  EXPECT_EQ(Value<float>(label, "ControlSize.fHScale"), 1.0f);
  EXPECT_EQ(Value<float>(label, "ControlSize.fVScale"), 1.0f);
  EXPECT_EQ(Value<Long>(label, "iWidth"), 100);
}
