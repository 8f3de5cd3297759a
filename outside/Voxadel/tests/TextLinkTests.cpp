// Value links between a string and a texture (701) or material (702) property: the link carries
// the object's text both ways, and pairs it can't carry are refused naming both ends.
#include "GrobResourceTestSupport.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

namespace {

// The markup in AlertGrob spells this name out again, so both have to change together.
constexpr const char* kAlertImage = "AlertWindowData.sAlertImage";

// One parameter set of the tests below. The alert file loads first, the tests then write second,
// and missing must name a file that doesn't exist.
struct TextKind {
  const char* name;
  ULong kind;
  const char* property;  // of the image grob
  const char* first;
  const char* second;
  const char* missing;
};

// The material is the object soShader0 itself; the texture of the next set is the bitmap property
// inside such a material.
const TextKind kMaterial{"material", eObjectKindMaterial, "ControlForms.soRepresentationNormal.soShader0",
                         "Dat/Shaders/GUISolid.fx", "Dat/Shaders/GUITexture.fx", "Dat/Shaders/Missing.fx"};
// SetUp writes the red and blue images; the missing one is never written.
const TextKind kTexture{"texture", eObjectKindTexture, "ControlForms.soRepresentationNormal.soShader0.bitmap",
                        "Dat/Textures/Red.tga", "Dat/Textures/Blue.tga", "Dat/Textures/Missing.tga"};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const TextKind& kind, std::ostream* out) { *out << kind.name; }

// An alert whose string follows its image's material or texture, as the alert window links them.
std::string AlertGrob(const TextKind& kind) {
  // For the material kind, soShader0 carries the text under test. For the texture kind it has a
  // fixed shader, and the text sits in a nested bitmap property. In both, kind.property names the
  // place where the text ends up.
  std::string shader = kind.kind == eObjectKindMaterial
                           ? std::string("<Object n=\"soShader0\" kind=\"702\" v=\"") + kind.first + "\"/>"
                           : std::string("<Object n=\"soShader0\" kind=\"702\" v=\"Dat/Shaders/GUITexture.fx\">"
                                         "<P n=\"bitmap\" t=\"so\" kind=\"701\" v=\"") + kind.first + "\"/></Object>";
  return std::string(R"(<Grob class="Voxadel::CBaseGrobContainerVector" name="Alert">
  <P n="AlertWindowData.sAlertImage" t="s" limit="512"/>
  <Link n="AlertWindowData.sAlertImage" target="AlertImage" tn=")") + kind.property + R"("/>
  <Sub>
    <Grob name="AlertImage">
      <Object n="ControlForms.soRepresentationNormal" kind="527894" class="Voxadel::CQuadRepresentation">
        )" + shader + R"(
      </Object>
    </Grob>
  </Sub>
</Grob>)";
}

}  // namespace

// Every test starts from a freshly loaded alert whose string already follows the image's property,
// once for each kind.
class TextLinkTest : public GrobResourceTest, public ::testing::WithParamInterface<TextKind> {
protected:
  void SetUp() override {
    GrobResourceTest::SetUp();
    StartResources();
    // Without a resource system for the kind nothing could be loaded. The skip returns from SetUp
    // before any file is written, and the test body doesn't run; TearDown still does, with alert
    // null.
    if (resources->GetResourceSystem(GetParam().kind) == nullptr) {
      GTEST_SKIP() << "no resource system " << GetParam().kind;
    }
    WriteTexture("Dat/Textures/Red.tga", 1, 1, {0, 0, 255, 255});
    WriteTexture("Dat/Textures/Blue.tga", 1, 1, {255, 0, 0, 255});
    // Written after the textures, because loading the alert creates the objects it names.
    Write("Dat/Alert.Grob.qxx", AlertGrob(GetParam()));
    alert = Load("Dat/Alert.Grob.qxx");
    ASSERT_NE(alert, nullptr);
    // The image is the alert's only child, held by a plain pointer that is valid only as long as
    // the alert is.
    image = Child(alert, 0);
    ASSERT_NE(image, nullptr);
  }
  void TearDown() override {
    // Lets go of the grobs before the base class takes down what they were loaded with.
    alert = nullptr;
    GrobResourceTest::TearDown();
  }

  AutoPtr<IGrob> alert;
  IGrob* image = nullptr;
};

TEST_P(TextLinkTest, TheStringCarriesTheObjectsTextBothWays) {
  const TextKind& kind = GetParam();
  const char* property = kind.property;
  // The link gave the alert's string the image's text when the file was loaded.
  EXPECT_EQ(Value<std::string>(alert, kAlertImage), kind.first);
  ICommon* first = image->GetConnectedObject(property);
  ASSERT_NE(first, nullptr);
  CGrobProbe alertProbe, imageProbe;
  // Listening starts after the load, so the probes don't hear the write that the link made then.
  alertProbe.Listen(alert, {"SetProp"});
  imageProbe.Listen(image, {"SetProp"});

  // Writing the string replaces the object as writing its text does.
  alert->SetProperty(kAlertImage, kind.second);
  EXPECT_EQ(Value<std::string>(image, property), kind.second);
  ICommon* second = image->GetConnectedObject(property);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // Exactly one event at each end: the text passed across the link doesn't come back as a second
  // write.
  EXPECT_EQ(imageProbe.heard, std::vector<std::string>{std::string("prop ") + property});
  EXPECT_EQ(alertProbe.heard, std::vector<std::string>{std::string("prop ") + kAlertImage});

  // A new object writes its text into the string; an empty text holds no object.
  image->SetProperty(property, kind.first);
  EXPECT_EQ(Value<std::string>(alert, kAlertImage), kind.first);
  alert->SetProperty(kAlertImage, "");
  // The empty string crosses the link too and removes the object, without an error.
  EXPECT_EQ(image->GetConnectedObject(property), nullptr);
  EXPECT_EQ(Value<std::string>(image, property), "");
}

TEST_P(TextLinkTest, AnObjectPropertyLinkedToAStringTakesItsTextAtOnce) {
  const TextKind& kind = GetParam();
  // This string belongs to the image grob itself, because an object property may only follow a
  // property of its own grob.
  ULong caption = image->AddProperty("sPicture", "", kind.second, 512, ePropertyModeDefault);
  image->CreatePropertyLink(image->GetPropertyHandle(kind.property), image->GetInstanceID(), caption);
  // The property had kind.first until now; making the link is enough to replace it, with no write
  // to the string.
  EXPECT_EQ(Value<std::string>(image, kind.property), kind.second);
  EXPECT_NE(image->GetConnectedObject(kind.property), nullptr);
  // The chain carries on to the alert's string, linked to the same property.
  EXPECT_EQ(Value<std::string>(alert, kAlertImage), kind.second);
}

TEST_P(TextLinkTest, AFileThatDoesNotLoadChangesNeitherEnd) {
  const TextKind& kind = GetParam();
  // Kept to show that the very same object stays in place, not a new one loaded from the same
  // text.
  ICommon* held = image->GetConnectedObject(kind.property);
  // The object that fails belongs to the image, yet the error reaches whoever wrote the alert's
  // string.
  std::string error = ErrorOf([&] { alert->SetProperty(kAlertImage, kind.missing); });
  EXPECT_NE(error.find(std::string("Can't create the object \"") + kind.missing), std::string::npos) << error;
  // The string must not keep the refused text, or the two ends would disagree.
  EXPECT_EQ(Value<std::string>(alert, kAlertImage), kind.first);
  EXPECT_EQ(Value<std::string>(image, kind.property), kind.first);
  EXPECT_EQ(image->GetConnectedObject(kind.property), held);

  // Linked the other way, a string naming a missing file makes no link.
  ULong broken = image->AddProperty("sBroken", "", kind.missing, 512, ePropertyModeDefault);
  // ErrorOf gives "<no error>" when the call succeeds, so any other text means the link was
  // refused.
  EXPECT_NE(ErrorOf([&] {
              image->CreatePropertyLink(image->GetPropertyHandle(kind.property), image->GetInstanceID(), broken);
            }),
            "<no error>");
  // A loadable text written to the string would now replace the image's object if a link had been
  // left behind.
  image->SetProperty(broken, kind.second);
  EXPECT_EQ(Value<std::string>(image, kind.property), kind.first);
}

// Runs each test above once per kind. GoogleTest uses the returned name as a suffix, so it must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, TextLinkTest, ::testing::Values(kMaterial, kTexture),
                         [](const ::testing::TestParamInfo<TextKind>& info) { return std::string(info.param.name); });

// The panel gets one property of each type that tries to follow: a string, a long and an object.
// The image holds the sources.
TEST_F(GrobResourceTest, ALinkTheTextCantCrossIsRefusedNamingBothEnds) {
  StartResources();
  AutoPtr<IGrob> panel = MakeGrob();
  AutoPtr<IGrob> image = MakeGrob();
  panel->AddProperty("sImage", "", "", 512, ePropertyModeDefault);
  panel->AddProperty("iImage", "", Long(0), ePropertyModeDefault);
  panel->AddProperty("soShader0", "", "Dat/Shaders/GUISolid.fx", 256, eObjectKindMaterial, ePropertyModeDefault);
  image->AddProperty("ControlForms.soRepresentationNormal", "", "Voxadel::CQuadRepresentation", 256,
                     eObjectKindRepresentation, ePropertyModeDefault);
  image->AddProperty("soEventProcessor", "", "Voxadel::CBaseBehaviorProcessor", 256, eObjectKindClass,
                     ePropertyModeDefault);
  // The nested property is reached through the representation, so that object has to be added
  // first.
  image->SetProperty("ControlForms.soRepresentationNormal.soShader0", "Dat/Shaders/GUISolid.fx");
  // The messages name grobs by instance number, known only at run time, which is why the expected
  // errors are built as strings.
  std::string panelLabel = "CBaseGrob #" + std::to_string(panel->GetInstanceID());
  std::string imageLabel = "CBaseGrob #" + std::to_string(image->GetInstanceID());

  struct Case {
    const char* property;
    const char* source;
    std::string error;
  } cases[] = {
      {"sImage", "ControlForms.soRepresentationNormal",
       "CreatePropertyLink: property \"sImage\" of grob " + panelLabel +
           " (a string) can't follow property \"ControlForms.soRepresentationNormal\" of grob " + imageLabel +
           " (an object of kind 527894): a string follows only a texture or a material (kind 701 or 702)"},
      {"sImage", "soEventProcessor",
       "CreatePropertyLink: property \"sImage\" of grob " + panelLabel +
           " (a string) can't follow property \"soEventProcessor\" of grob " + imageLabel +
           " (an object of kind 0): a string follows only a texture or a material (kind 701 or 702)"},
      {"soShader0", "ControlForms.soRepresentationNormal.soShader0",
       "CreatePropertyLink: property \"soShader0\" of grob " + panelLabel +
           " (an object of kind 702) can't follow property \"ControlForms.soRepresentationNormal.soShader0\" of grob " +
           imageLabel + " (an object of kind 702): an object property shows only an object of its own grob"},
      {"iImage", "ControlForms.soRepresentationNormal.soShader0",
       "CreatePropertyLink: property \"iImage\" of grob " + panelLabel +
           " (a long) can't follow property \"ControlForms.soRepresentationNormal.soShader0\" of grob " + imageLabel +
           " (an object of kind 702)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.property) + " <- " + c.source);
    // The whole message is compared, so both property names, grob labels and types must be right.
    EXPECT_EQ(ErrorOf([&] { panel->CreatePropertyLink(c.property, image->GetInstanceID(), c.source); }), c.error);
    // Nothing was linked: a write stays on its own side.
    std::string before = Value<std::string>(image, "ControlForms.soRepresentationNormal.soShader0");
    panel->SetProperty("sImage", "Dat/Shaders/GUITexture.fx");
    // The image's material is the text that a link left behind could have changed.
    EXPECT_EQ(Value<std::string>(image, "ControlForms.soRepresentationNormal.soShader0"), before);
  }
}
