// The quad representation: made by class name in a grob's "ControlForms.so<R>" property, it answers
// IGrobRepresentation and hosts the quad's material in "<prefix>.soShader0".
#include "GrobResourceTestSupport.h"
#include "Render/IMaterialResource.h"
#include "Voxadel/IGrobRepresentation.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

namespace {

constexpr const char* kNormal = "ControlForms.soRepresentationNormal";

// An image control: a solid look while normal, none given for disabled.
const char* const kImageGrob = R"(<Grob name="Image">
  <P n="sRepresentationActive" t="s" v="RepresentationNormal"/>
  <Object n="ControlForms.soRepresentationNormal" kind="527894" class="Voxadel::CQuadRepresentation">
    <Object n="soShader0" kind="702" v="Dat/Shaders/GUISolid.fx"/>
  </Object>
  <Object n="ControlForms.soRepresentationDisabled" kind="527894" class="Voxadel::CQuadRepresentation"/>
</Grob>)";

IGrobRepresentation* RepresentationOf(IGrob* grob, const char* property) {
  return ConnectedAs<IGrobRepresentation>(grob, property);
}

}  // namespace

class QuadRepresentationTest : public GrobResourceTest {
protected:
  void SetUp() override {
    GrobResourceTest::SetUp();
    StartResources();
    Write("Dat/Image.Grob.qxx", kImageGrob);
  }
};

TEST_F(QuadRepresentationTest, MadeByNameItAnswersAsARepresentationAndHostsTheMaterialOfItsFile) {
  AutoPtr<IGrob> image = Load("Dat/Image.Grob.qxx");
  ASSERT_NE(image, nullptr);
  IGrobRepresentation* normal = RepresentationOf(image, kNormal);
  ASSERT_NE(normal, nullptr);

  // Its material property is the grob's, under the representation's name, of the material kind.
  ULong shader = image->GetPropertyHandle(kNormalShader);
  ASSERT_NE(shader, kNoHandle);
  EXPECT_EQ(image->GetPropertyType(shader), ePropertyObject);
  EXPECT_EQ(image->GetPropertyObjectKind(shader), ULong(eObjectKindMaterial));
  EXPECT_EQ(Value<std::string>(image, kNormalShader), "Dat/Shaders/GUISolid.fx");
  Render::IMaterialResource* material = MaterialOf(image, kNormalShader);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(normal->GetMaterial(0), material);
  EXPECT_EQ(normal->GetMaterial(1), nullptr);

  // A representation whose file names no effect holds no material.
  IGrobRepresentation* disabled = RepresentationOf(image, "ControlForms.soRepresentationDisabled");
  ASSERT_NE(disabled, nullptr);
  EXPECT_EQ(Value<std::string>(image, "ControlForms.soRepresentationDisabled.soShader0"), "");
  EXPECT_EQ(disabled->GetMaterial(0), nullptr);

  // A new effect text gives the representation the new material.
  image->SetProperty(kNormalShader, "Dat/Shaders/GUITexture.fx");
  EXPECT_NE(normal->GetMaterial(0), nullptr);
  EXPECT_EQ(normal->GetMaterial(0), MaterialOf(image, kNormalShader));
}

TEST_F(QuadRepresentationTest, TakenOffItTakesItsMaterialPropertyWithIt) {
  AutoPtr<IGrob> image = Load("Dat/Image.Grob.qxx");
  ASSERT_NE(image, nullptr);
  AutoPtr<ICommon> kept = image->GetConnectedObject(kNormal);
  image->SetProperty(kNormal, "");
  EXPECT_FALSE(image->ExistProperty(kNormalShader, nullptr));
  auto* representation = static_cast<IGrobRepresentation*>(kept->GetInterface(IGrobRepresentation::iid));
  EXPECT_EQ(representation->GetMaterial(0), nullptr);

  // Hosted again, it starts without a look; the grob's other properties are untouched.
  image->SetProperty(kNormal, "Voxadel::CQuadRepresentation");
  EXPECT_EQ(Value<std::string>(image, kNormalShader), "");
  EXPECT_EQ(Value<std::string>(image, "sRepresentationActive"), "RepresentationNormal");
}

TEST_F(QuadRepresentationTest, AnEffectThatDoesNotLoadFailsTheLoadNamingTheFileAndLine) {
  Write("Dat/Broken.Grob.qxx", R"(<Grob name="Broken">
  <Object n="ControlForms.soRepresentationNormal" kind="527894" class="Voxadel::CQuadRepresentation">
    <Object n="soShader0" kind="702" v="Dat/Shaders/Missing.fx"/>
  </Object>
</Grob>)");
  ULong before = RootCount();
  std::string error = ErrorOf([&] { Load("Dat/Broken.Grob.qxx"); });
  EXPECT_NE(error.find("Dat/Broken.Grob.qxx:3:"), std::string::npos) << error;
  EXPECT_NE(error.find("Dat/Shaders/Missing.fx"), std::string::npos) << error;
  EXPECT_EQ(RootCount(), before);
}
