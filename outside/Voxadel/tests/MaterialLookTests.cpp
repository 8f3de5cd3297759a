// One material per look: material properties and the per-look cache give equal looks one
// material object; a write after Init gives the writing grob a copy of its own.
#include <functional>

#include "GrobResourceTestSupport.h"
#include "Kelm/IResource.h"
#include "Render/IMaterialResource.h"
#include "Voxadel/MaterialLooks.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

namespace {

// A quad of the given effect whose file sets the given parameters (<P .../> elements).
std::string QuadGrob(const std::string& effect, const std::string& parameters) {
  // Both strings are pasted in unescaped: effect closes the v attribute the first literal leaves
  // open, and parameters become child elements of soShader0. An empty parameters string leaves the
  // effect with no values set by the file.
  return R"(<Grob name="Quad">
  <Object n="ControlForms.soRepresentationNormal" kind="527894" class="Voxadel::CQuadRepresentation">
    <Object n="soShader0" kind="702" v=")" +
         effect + "\">" + parameters + R"(</Object>
  </Object>
</Grob>)";
}

std::string Colour(const char* value) { return std::string(R"(<P n="uiColor" t="ui" v=")") + value + "\"/>"; }
std::string Bitmap(const char* file) { return std::string(R"(<P n="bitmap" t="so" kind="701" v=")") + file + "\"/>"; }

}  // namespace

class MaterialLookTest : public GrobResourceTest {
protected:
  // The base fixture is set up first, then the resources. The two textures are written here so
  // that a test can name either file without creating it.
  void SetUp() override {
    GrobResourceTest::SetUp();
    StartResources();
    // One pixel of four bytes in blue, green, red, alpha order, so this one is opaque red and the
    // next opaque blue.
    WriteTexture("Dat/Red.tga", 1, 1, {0, 0, 0xFF, 0xFF});
    WriteTexture("Dat/Blue.tga", 1, 1, {0xFF, 0, 0, 0xFF});
  }
  // Each call overwrites the same grob file and loads it at once. Two grobs from this helper
  // therefore differ only in the effect and parameters passed, never in their file name.
  AutoPtr<IGrob> LoadQuad(const std::string& effect, const std::string& parameters) {
    Write("Dat/Quad.Grob.qxx", QuadGrob(effect, parameters));
    return Load("Dat/Quad.Grob.qxx");
  }
  // A material loaded as a render object loads it, with the parameters set.
  AutoPtr<Render::IMaterialResource> Request(const char* effect, const std::function<void(Render::IMaterialParameters&)>& set) {
    AutoPtr<Kelm::IResource> resource;
    resources->LoadResource(resource, effect, eObjectKindMaterial);
    // A failed load and a resource without the material interface both end as null here, and the
    // caller gets an empty pointer to assert on.
    auto* material = resource != nullptr
                         ? static_cast<Render::IMaterialResource*>(resource->GetInterface(Render::IMaterialResource::iid))
                         : nullptr;
    if (material == nullptr) return {};
    set(*material->GetParameters());
    // The parameters have to be set before this call, because they are part of the look being
    // matched. The material returned may be one already in use elsewhere instead of the one just
    // loaded.
    return ShareMaterialLook(material);
  }
};

// Looks are compared by the address of the material object, not by parameter values, since sharing
// is what is being tested. Each case is measured against the first grob.
TEST_F(MaterialLookTest, EqualLooksHoldOneMaterialObjectAndOtherLooksAnother) {
  struct Case {
    const char* what;
    std::string effect, parameters;
    bool same;
  };
  const std::string solid = "Dat/Shaders/GUISolid.fx";
  const std::string texture = "Dat/Shaders/GUITexture.fx";
  const Case cases[] = {
      {"the same look", solid, Colour("0xFF336699"), true},
      {"the effect name in other case", "dat/shaders/guisolid.FX", Colour("0xFF336699"), true},
      {"another colour", solid, Colour("0xFF000000"), false},
      {"another effect", texture, "", false},
  };
  // Held for the whole test, so its look stays in use while the grobs compared with it come and
  // go.
  AutoPtr<IGrob> first = LoadQuad(solid, Colour("0xFF336699"));
  ASSERT_NE(MaterialOf(first), nullptr);
  for (const Case& c : cases) {
    // Released at the end of each pass, so a case is compared with the first grob and not with a
    // leftover of the case before.
    AutoPtr<IGrob> second = LoadQuad(c.effect, c.parameters);
    ASSERT_NE(MaterialOf(second), nullptr) << c.what;
    EXPECT_EQ(MaterialOf(first) == MaterialOf(second), c.same) << c.what;
  }
  // Textures: one file is one look, another file another.
  AutoPtr<IGrob> red = LoadQuad(texture, Bitmap("Dat/Red.tga"));
  AutoPtr<IGrob> red2 = LoadQuad(texture, Bitmap("Dat/Red.tga"));
  AutoPtr<IGrob> blue = LoadQuad(texture, Bitmap("Dat/Blue.tga"));
  EXPECT_EQ(MaterialOf(red), MaterialOf(red2));
  EXPECT_NE(MaterialOf(red), MaterialOf(blue));
  EXPECT_STREQ(MaterialOf(red)->GetParameters()->GetParameterText("bitmap"), "Dat/Red.tga");

  // A render object's request for the look is given the grob's object.
  AutoPtr<Render::IMaterialResource> requested =
      Request("Dat/Shaders/GUISolid.fx", [](Render::IMaterialParameters& p) { p.SetParameterValue("uiColor", 0xFF336699); });
  EXPECT_EQ(requested.Get(), MaterialOf(first));
}

TEST_F(MaterialLookTest, AWriteAfterInitGivesThatGrobACopyOfItsOwn) {
  AutoPtr<IGrob> one = LoadQuad("Dat/Shaders/GUISolid.fx", Colour("0xFFFFFFFF"));
  AutoPtr<IGrob> other = LoadQuad("Dat/Shaders/GUISolid.fx", Colour("0xFFFFFFFF"));
  ASSERT_TRUE(one->IsInitialised());
  // An owning pointer keeps the shared material alive after the grob moves to its copy, so the
  // address comparisons and the later parameter read stay valid.
  AutoPtr<Render::IMaterialResource> shared = MaterialOf(one);
  ASSERT_EQ(shared.Get(), MaterialOf(other));

  // Only the writer may change: it gets a new object with the new colour, while the other grob
  // keeps the old object and still reads 0xFFFFFFFF.
  one->SetProperty(kNormalColour, Long(0xFF336699));
  EXPECT_NE(MaterialOf(one), shared.Get());
  EXPECT_EQ(MaterialOf(one)->GetParameters()->GetParameterValue("uiColor"), 0xFF336699u);
  EXPECT_EQ(MaterialOf(other), shared.Get());
  EXPECT_EQ(shared->GetParameters()->GetParameterValue("uiColor"), 0xFFFFFFFFu);
  EXPECT_EQ(Value<Long>(other, kNormalColour), Long(0xFFFFFFFF));
}

TEST_F(MaterialLookTest, LooksNobodyHoldsAreLetGoAndShutdownEmptiesTheCache) {
  AutoPtr<IGrob> grob = LoadQuad("Dat/Shaders/GUISolid.fx", Colour("0xFF010203"));
  // The count is taken as a baseline rather than expected to be exactly 1, so the checks below
  // depend only on how it changes.
  std::size_t held = CountMaterialLooks();
  EXPECT_GE(held, 1u);
  {
    // The colour differs from the grob's, so this adds one look. The inner scope drops the only
    // reference, and the count must return to the baseline without any explicit cleanup call.
    AutoPtr<Render::IMaterialResource> requested =
        Request("Dat/Shaders/GUISolid.fx", [](Render::IMaterialParameters& p) { p.SetParameterValue("uiColor", 0xFF0A0B0C); });
    ASSERT_NE(requested, nullptr);
    EXPECT_EQ(CountMaterialLooks(), held + 1);
  }
  EXPECT_EQ(CountMaterialLooks(), held);

  // The grob manager's shutdown lets go of every look while the render system still runs.
  AutoPtr<Render::IMaterialResource> kept = MaterialOf(grob);
  // The material is still referenced by kept at this point, so a count of 0 shows that shutdown
  // empties the cache even of looks that are in use.
  subsystem->Shutdown();
  EXPECT_EQ(CountMaterialLooks(), 0u);
  EXPECT_NE(resources->GetResourceSystem(eObjectKindMaterial), nullptr);
}

// ---- sub-properties ----

namespace {

// The defaults are distinct, non-zero values so that a default that was not read shows up. vTint
// is the one vector among them, there to show that it gets no sub-property.
const char* const kAllTypes = R"(// One parameter of each type.
texture bitmap;
dword uiColor = 0xFF112233;
int iCount = -4;
float fScale = 0.5;
bool bOn = true;
float4 vTint = {1, 1, 1, 1};

technique T
{
	pass p0
	{
		Lighting = false;
	}
}
)";

}  // namespace

// Sub-properties are addressed as the shader property's name, a dot and the parameter's name. The
// test follows them from type and default through writes to replacement by another effect.
TEST_F(MaterialLookTest, EachScalarParameterIsASubPropertyOfItsType) {
  Write("Dat/Shaders/AllTypes.fx", kAllTypes);
  AutoPtr<IGrob> grob = LoadQuad("Dat/Shaders/AllTypes.fx", "");
  struct Case {
    const char* parameter;
    PropertyType type;
  };
  // Both dword and int parameters appear as Long; the texture appears as an object property.
  const Case cases[] = {{"bitmap", ePropertyObject}, {"uiColor", ePropertyLong}, {"iCount", ePropertyLong},
                        {"fScale", ePropertyFloat},  {"bOn", ePropertyBool}};
  const std::string prefix = std::string(kNormalShader) + ".";
  for (const Case& c : cases) {
    ULong handle = grob->GetPropertyHandle((prefix + c.parameter).c_str());
    ASSERT_NE(handle, kNoHandle) << c.parameter;
    EXPECT_EQ(grob->GetPropertyType(handle), c.type) << c.parameter;
  }
  EXPECT_EQ(grob->GetPropertyObjectKind(grob->GetPropertyHandle(kNormalBitmap)), ULong(eObjectKindTexture));
  // A float4 has no matching scalar property type, so the name must not exist at all.
  EXPECT_FALSE(grob->ExistProperty((prefix + "vTint").c_str(), nullptr));
  // They read the file's defaults.
  EXPECT_EQ(Value<Long>(grob, kNormalColour), Long(0xFF112233));
  EXPECT_EQ(Value<Long>(grob, (prefix + "iCount").c_str()), -4);
  // 0.5 and 2.0 are exact in binary floating point, so plain equality is enough here and after the
  // write.
  EXPECT_EQ(Value<float>(grob, (prefix + "fScale").c_str()), 0.5f);
  EXPECT_EQ(Value<bool>(grob, (prefix + "bOn").c_str()), true);

  // Writes of each type reach the grob's material.
  grob->SetProperty((prefix + "iCount").c_str(), Long(7));
  grob->SetProperty((prefix + "fScale").c_str(), 2.0f);
  grob->SetProperty((prefix + "bOn").c_str(), false);
  grob->SetProperty(kNormalBitmap, "Dat/Red.tga");
  // Fetched after the writes, because a write after Init can give the grob another material
  // object, and a reference taken earlier could then show the old values.
  Render::IMaterialParameters& parameters = *MaterialOf(grob)->GetParameters();
  EXPECT_EQ(static_cast<Long>(parameters.GetParameterValue("iCount")), 7);
  EXPECT_EQ(parameters.GetParameterFloat("fScale"), 2.0f);
  EXPECT_FALSE(parameters.GetParameterBool("bOn"));
  EXPECT_STREQ(parameters.GetParameterText("bitmap"), "Dat/Red.tga");
  // Setting the texture by file name must also connect the loaded texture object, not just store
  // the text.
  EXPECT_NE(grob->GetConnectedObject(kNormalBitmap), nullptr);

  // A new effect replaces them with its own.
  grob->SetProperty(kNormalShader, "Dat/Shaders/GUISolid.fx");
  EXPECT_FALSE(grob->ExistProperty(kNormalBitmap, nullptr));
  EXPECT_FALSE(grob->ExistProperty((prefix + "fScale").c_str(), nullptr));
  // Both effects have a uiColor, but the old 0xFF112233 is not carried over: the property reads
  // the new effect's value.
  EXPECT_EQ(Value<Long>(grob, kNormalColour), Long(0xFFFFFFFF));
}

TEST_F(MaterialLookTest, AWrongTypeOrATextureThatDoesNotLoadIsAnErrorThatChangesNothing) {
  AutoPtr<IGrob> grob = LoadQuad("Dat/Shaders/GUITexture.fx", Bitmap("Dat/Red.tga"));
  // Plain pointers are enough, as they only serve to show that the grob still holds the same
  // material and texture after the failed write.
  Render::IMaterialResource* before = MaterialOf(grob);
  ICommon* texture = grob->GetConnectedObject(kNormalBitmap);
  ASSERT_NE(texture, nullptr);

  // The error has to name the missing file. The checks after it cover the material, the connected
  // texture, the property's value and the material's own parameter, so a write applied halfway
  // would be noticed.
  std::string error = ErrorOf([&] { grob->SetProperty(kNormalBitmap, "Dat/Missing.tga"); });
  EXPECT_NE(error.find("Dat/Missing.tga"), std::string::npos) << error;
  EXPECT_EQ(MaterialOf(grob), before);
  EXPECT_EQ(grob->GetConnectedObject(kNormalBitmap), texture);
  EXPECT_EQ(Value<std::string>(grob, kNormalBitmap), "Dat/Red.tga");
  EXPECT_STREQ(before->GetParameters()->GetParameterText("bitmap"), "Dat/Red.tga");

  AutoPtr<IGrob> solid = LoadQuad("Dat/Shaders/GUISolid.fx", Colour("0xFF000000"));
  Render::IMaterialResource* look = MaterialOf(solid);
  // A float written to a Long property is refused rather than converted, and the error names the
  // parameter. The material object and the colour stay as they were.
  error = ErrorOf([&] { solid->SetProperty(kNormalColour, 1.0f); });
  EXPECT_NE(error.find("uiColor"), std::string::npos) << error;
  EXPECT_EQ(MaterialOf(solid), look);
  EXPECT_EQ(Value<Long>(solid, kNormalColour), Long(0xFF000000));
}
