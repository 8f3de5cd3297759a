// Materials as their users share and list them: the textures of material connections (701), the
// listing of an effect's parameters, values of every scalar type reaching the drawing, copies of
// an instance and the key that tells looks apart.
#include <gtest/gtest.h>

#include "ImageFiles.h"
#include "RenderTestSupport.h"

using namespace RenderTesting;
using namespace Varnoth::Image::Testing;
using Render::CMaterialParameterInfo;
using Render::IMaterialParameters;
using Render::IMaterialResource;
using Type = Render::MaterialParameterType;

namespace {

const Math::CPoint4f kRed{1, 0, 0, 1};
// Default clear colour in Drawn. No test expects pure blue inside the quad, so a quad that failed
// to draw cannot pass by showing the background.
const Math::CPoint4f kBlue{0, 0, 1, 1};

// Fixture for the tests below. SetUp puts the GUI effects and two small textures on disk before a
// test loads them, Drawn turns a material into one pixel read back from the frame, and Listing
// turns an effect's parameters into a vector.
class MaterialTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    StartRenderSystem(64, 48);
    CopyGuiEffects();
    // 2 by 1 texels: (0x33, 0x66, 0x99), red; and one of a single green texel.
    WriteFile("Dat/Textures/Two.tga", MakeTga(2, 1, {0x99, 0x66, 0x33, 255, 0, 0, 255, 255}, {}));
    // Texel bytes go in as blue, green, red, alpha: {0, 255, 0, 255} is opaque green, and the
    // {0x99, 0x66, 0x33, 255} above reads back as (0x33, 0x66, 0x99).
    WriteFile("Dat/Textures/Green.tga", MakeTga(1, 1, {0, 255, 0, 255}, {}));
  }

  // The pixel at (x, y) after drawing one quad over pixels 10..19 with the material, on `background`.
  Rgb Drawn(IMaterialResource* material, int vertexSize, std::uint32_t argb = 0, Math::CPoint4f background = kBlue,
            int x = 15, int y = 15) {
    AutoPtr<CQuadClient> client(new CQuadClient(*render, vertexSize));
    // The AutoPtr holds a reference of its own, so the one that came with construction is given up
    // here and the client goes away with this scope.
    client->Release();
    client->SetMaterial(material);
    // The vertex size picks the kind of quad: 20 bytes for a coloured one, anything else for a
    // textured one, which ignores argb. The edges lie at half coordinates, midway between pixel
    // centres, so pixels 10 to 19 are covered whole and none is a tie.
    if (vertexSize == 20)
      client->AddColourQuad(9.5f, 9.5f, 19.5f, 19.5f, argb);
    else
      client->AddTexturedQuad(9.5f, 9.5f, 19.5f, 19.5f);
    // Clearing comes before each draw, so a material that draws nothing leaves the background and
    // not the quad of an earlier call.
    ClearTo(background);
    render->RenderClient(client, nullptr, 1);
    return At(Frame(), x, y);
  }
  // The vertices carry colour 0 here, so the colour a caller expects can only come from the
  // material's parameters.
  Rgb DrawnSolid(IMaterialResource* material) { return Drawn(material, 20); }
  // The texel at the quad's left half: the texture's first texel.
  Rgb DrawnTexture(IMaterialResource* material) { return Drawn(material, 24, 0, kBlue, 12, 15); }

  AutoPtr<IMaterialResource> Effect(const char* file, const std::string& text) {
    WriteFile(file, text);
    AutoPtr<IMaterialResource> material = LoadMaterial(file);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so fit only
    // void functions. A failed load is reported here, but the null still goes back to the caller.
    EXPECT_NE(material, nullptr) << file;
    return material;
  }

  // Walks the indices from 0 to the count less one, then also checks the end of the range, so each
  // test that lists parameters covers the refused index too.
  std::vector<CMaterialParameterInfo> Listing(IMaterialResource* material) {
    std::vector<CMaterialParameterInfo> listing;
    IMaterialParameters* parameters = material->GetParameters();
    for (ULong i = 0; i < parameters->GetParameterCount(); ++i) {
      CMaterialParameterInfo info;
      EXPECT_TRUE(parameters->GetParameterInfo(i, info));
      listing.push_back(info);
    }
    // The index equal to the count is the first invalid one. The marker name shows that a refused
    // call leaves the caller's struct as it was.
    CMaterialParameterInfo past;
    past.name = "untouched";
    EXPECT_FALSE(parameters->GetParameterInfo(parameters->GetParameterCount(), past));
    EXPECT_STREQ(past.name, "untouched");
    return listing;
  }
};

}  // namespace

TEST_F(MaterialTest, TheTexturesOfMaterialConnectionsAreTheTextureSystemsObjectsByName) {
  // ASSERT, since the next line calls through this pointer.
  ASSERT_NE(manager->GetResourceSystem(701), nullptr);
  EXPECT_EQ(manager->GetResourceSystem(701)->GetResourceSystemType(), 701u);
  AutoPtr<Kelm::IResource> connected = Load("Dat/Textures/Two.tga", 701);
  ASSERT_NE(connected, nullptr);
  // Compares pointers: systems 700 and 701 must hand out one and the same object for a name, not
  // two textures with equal texels. The next line asks the same of a name that differs only in
  // case.
  EXPECT_EQ(Load("Dat/Textures/Two.tga", 700), connected);
  EXPECT_EQ(Load("dat/TEXTURES/two.TGA", 701), connected);
  EXPECT_NE(Load("Dat/Textures/Green.tga", 701), connected);
  EXPECT_EQ(Load("Dat/Textures/Missing.tga", 701), nullptr);
  // A material named by the same text draws that texture.
  auto material = LoadMaterial("Dat/Shaders/GUITexture.fx");
  material->GetParameters()->SetParameterText("bitmap", "DAT/Textures/Two.tga");
  EXPECT_EQ(DrawnTexture(material), (Rgb{0x33, 0x66, 0x99}));
}

TEST_F(MaterialTest, TheGUIEffectsListTheirParameters) {
  struct Case {
    const char* effect;
    const char* name;
    Type type;
    bool hasDefault;
    // Stays 0 for a parameter without a default, as the two texture rows expect.
    ULong dwordDefault;
  };
  const Case cases[] = {
      {"Dat/Shaders/GUISolid.fx", "uiColor", Type::eDword, true, 0xFFFFFFFF},
      {"Dat/Shaders/GUITexture.fx", "bitmap", Type::eTexture, false, 0},
      {"Dat/Shaders/GUITexture_Alpha.fx", "bitmap", Type::eTexture, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    auto material = LoadMaterial(c.effect);
    std::vector<CMaterialParameterInfo> listing = Listing(material);
    // Must stop the test on failure, as listing[0] is read below.
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_STREQ(listing[0].name, c.name);
    EXPECT_EQ(listing[0].type, c.type);
    EXPECT_EQ(listing[0].hasDefault, c.hasDefault);
    EXPECT_EQ(listing[0].dwordDefault, c.dwordDefault);
  }
}

TEST_F(MaterialTest, AListingGivesEveryTypeWithItsDefaultInFileOrder) {
  auto material = Effect("Every.fx",
                         "texture tex;\ndword d = 0x80FF0000;\nint i = -2;\nfloat f = 0.5;\nbool b = true;\n"
                         "float3 v = {1, 0.5, 0.25};\nfloat bare;\nbool off = 0;\n"
                         "technique T { pass p { } }\n");
  std::vector<CMaterialParameterInfo> listing = Listing(material);
  // The loop below indexes expected by the listing's size, so a longer listing would read past the
  // end of the table if the test went on.
  ASSERT_EQ(listing.size(), 8u);
  struct Expected {
    const char* name;
    Type type;
    bool hasDefault;
    ULong dwordDefault;
    std::vector<float> floatDefault;
    bool boolDefault;
  };
  // Rows follow the order of declaration in the effect text. A default fills only the field of its
  // own type and the others stay zero: the int -2 arrives in dwordDefault as 0xFFFFFFFE, while 0.5
  // leaves dwordDefault at 0. "off" has a default equal to the unset value, so only hasDefault
  // tells it from a parameter like "bare" that has none.
  const Expected expected[] = {
      {"tex", Type::eTexture, false, 0, {0, 0, 0, 0}, false},
      {"d", Type::eDword, true, 0x80FF0000, {0, 0, 0, 0}, false},
      {"i", Type::eInt, true, static_cast<ULong>(-2), {0, 0, 0, 0}, false},
      {"f", Type::eFloat, true, 0, {0.5f, 0, 0, 0}, false},
      {"b", Type::eBool, true, 0, {0, 0, 0, 0}, true},
      {"v", Type::eFloat3, true, 0, {1, 0.5f, 0.25f, 0}, false},
      {"bare", Type::eFloat, false, 0, {0, 0, 0, 0}, false},
      {"off", Type::eBool, true, 0, {0, 0, 0, 0}, false},
  };
  for (std::size_t k = 0; k < listing.size(); ++k) {
    SCOPED_TRACE(expected[k].name);
    const CMaterialParameterInfo& info = listing[k];
    EXPECT_STREQ(info.name, expected[k].name);
    EXPECT_EQ(info.type, expected[k].type);
    EXPECT_EQ(info.hasDefault, expected[k].hasDefault);
    EXPECT_EQ(info.dwordDefault, expected[k].dwordDefault);
    // All four floats are compared, so the components a type does not use must be zero: the fourth
    // for a float3, the last three for a float.
    EXPECT_EQ(std::vector<float>(info.floatDefault, info.floatDefault + 4), expected[k].floatDefault);
    EXPECT_EQ(info.boolDefault, expected[k].boolDefault);
  }
  // The names stay with the instance that listed them, whatever the database does meanwhile.
  const char* name = listing[1].name;
  // Emptying the database before the name is read again makes a pointer into storage that the
  // database owns show up as a failure.
  manager->ClearDataBase();
  EXPECT_STREQ(name, "d");
}

TEST_F(MaterialTest, ValuesOfEveryScalarTypeAreReadAsSetOrAsTheirDefault) {
  auto material = Effect("Scalars.fx", "dword d = 7;\nint i = -2;\nfloat f = 0.5;\nbool b = true;\ntexture t;\n"
                                       "technique T { pass p { } }\n");
  IMaterialParameters* parameters = material->GetParameters();
  EXPECT_EQ(parameters->GetParameterValue("d"), 7u);
  // Ints travel through the unsigned getter and setter as their 32 bits; the cast brings the sign
  // back, so 0xFFFFFFFE reads as -2.
  EXPECT_EQ(static_cast<Long>(parameters->GetParameterValue("i")), -2);
  EXPECT_EQ(parameters->GetParameterFloat("f"), 0.5f);
  EXPECT_TRUE(parameters->GetParameterBool("b"));
  EXPECT_STREQ(parameters->GetParameterText("t"), "");
  parameters->SetParameterValue("d", 0xFFFFFFFF);
  parameters->SetParameterValue("i", static_cast<ULong>(-5));
  parameters->SetParameterFloat("f", -1.25f);
  parameters->SetParameterBool("b", false);
  parameters->SetParameterText("t", "dat/textures/GREEN.tga");
  EXPECT_EQ(parameters->GetParameterValue("d"), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<Long>(parameters->GetParameterValue("i")), -5);
  EXPECT_EQ(parameters->GetParameterFloat("f"), -1.25f);
  EXPECT_FALSE(parameters->GetParameterBool("b"));
  // The text comes back in the case it was set in, although names that differ only in case load
  // the same texture.
  EXPECT_STREQ(parameters->GetParameterText("t"), "dat/textures/GREEN.tga");
  // The whole-number setter still serves floats and bools.
  parameters->SetParameterValue("f", 3);
  // The number is converted, not copied as bits: 3 set on a float reads as 3.0f, and 2 set on a
  // bool reads as true.
  parameters->SetParameterValue("b", 2);
  EXPECT_EQ(parameters->GetParameterFloat("f"), 3.0f);
  EXPECT_TRUE(parameters->GetParameterBool("b"));
}

TEST_F(MaterialTest, AValueOfTheWrongTypeOrNameIsAnErrorThatChangesNothing) {
  auto material = Effect("Typed.fx", "dword d = 7;\nfloat f = 0.5;\nbool b = true;\ntexture t;\ntechnique T { pass p { } }\n");
  IMaterialParameters* parameters = material->GetParameters();
  struct Case {
    std::function<void()> call;
    const char* error;
  };
  // The typed setters and getters take only their own type, while SetParameterValue also takes
  // floats and bools and refuses just the texture here. The first rows check the whole message
  // with the material's name, the later ones only the part that differs.
  const Case cases[] = {
      {[&] { parameters->SetParameterFloat("d", 1); }, "Parameter \"d\" of material Typed.fx is a dword, not a float"},
      {[&] { parameters->SetParameterBool("f", true); }, "Parameter \"f\" of material Typed.fx is a float, not a bool"},
      {[&] { parameters->SetParameterText("b", "Dat/Textures/Green.tga"); }, "is a bool, not a texture"},
      {[&] { parameters->SetParameterValue("t", 1); }, "is a texture, not a dword, int, float or bool"},
      {[&] { parameters->GetParameterValue("f"); }, "is a float, not a dword or int"},
      {[&] { parameters->GetParameterFloat("b"); }, "is a bool, not a float"},
      {[&] { parameters->GetParameterBool("d"); }, "is a dword, not a bool"},
      {[&] { parameters->GetParameterText("d"); }, "is a dword, not a texture"},
      {[&] { parameters->SetParameterFloat("missing", 1); }, "Material Typed.fx has no parameter \"missing\""},
      {[&] { parameters->SetParameterBool(nullptr, true); }, "Material Typed.fx has no parameter \"\""},
  };
  // The key changes with the parameter values, so an equal key after all the refused calls shows
  // that none of them altered one. It is kept as a string of its own, so later calls cannot affect
  // it.
  std::string before = material->GetLookKey();
  for (const Case& c : cases) {
    std::string error = ErrorOf(c.call);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  EXPECT_EQ(material->GetLookKey(), before);
}

TEST_F(MaterialTest, FloatAndBoolValuesReachTheDrawing) {
  // A half-transparent green quad over red: the alpha test, its reference and the blending come
  // from parameters; blending adds the quad to the background.
  auto material = Effect("Switches.fx",
                         "float fReference = 0;\nbool bTest = false;\nbool bAdd = false;\n"
                         "technique T { pass p { CullMode = None; AlphaTestEnable = <bTest>; AlphaFunc = Greater;\n"
                         " AlphaRef = <fReference>; AlphaBlendEnable = <bAdd>; SrcBlend = One; DestBlend = One;\n"
                         " ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse; AlphaOp[0] = SelectArg1; AlphaArg1[0] = Diffuse; } }\n");
  IMaterialParameters* parameters = material->GetParameters();
  struct Case {
    bool test;
    float reference;
    bool add;
    Rgb inside;
  };
  // The quad's colour 0x8000FF00 has alpha 0x80, which is 128. Greater is strict, so 128 fails
  // against 128.0 but passes against 127.5, which also shows that the reference is not rounded up
  // to 128 first. With One and One the blend gives (0, 255, 0) + (255, 0, 0) = (255, 255, 0);
  // without it the green replaces the red despite the half alpha.
  const Case cases[] = {
      {false, 200.0f, false, {0, 255, 0}},  // no test: drawn
      {true, 200.0f, false, {255, 0, 0}},   // alpha 128 is not above 200: not drawn
      {true, 127.5f, false, {0, 255, 0}},   // but above 127.5
      {true, 128.0f, false, {255, 0, 0}},
      {false, 0.0f, true, {255, 255, 0}},   // added to the red
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.test << " " << c.reference << " " << c.add);
    // One material serves all the cases, so each turn sets all three parameters and nothing
    // carries over from the case before.
    parameters->SetParameterBool("bTest", c.test);
    parameters->SetParameterFloat("fReference", c.reference);
    parameters->SetParameterBool("bAdd", c.add);
    EXPECT_EQ(Drawn(material, 20, 0x8000FF00, kRed), c.inside);
  }
}

TEST_F(MaterialTest, ACopyDrawsLikeItsOriginalAndChangesAloneAfterwards) {
  struct Case {
    const char* effect;
    std::function<void(IMaterialParameters*)> setOriginal;
    std::function<void(IMaterialParameters*)> changeCopy;
    int vertexSize;
    Rgb original;
    Rgb changed;
  };
  const Case cases[] = {
      {"Dat/Shaders/GUISolid.fx", [](IMaterialParameters* p) { p->SetParameterValue("uiColor", 0xFF336699); },
       [](IMaterialParameters* p) { p->SetParameterValue("uiColor", 0xFFFFFF00); }, 20, {0x33, 0x66, 0x99}, {255, 255, 0}},
      {"Dat/Shaders/GUITexture.fx", [](IMaterialParameters* p) { p->SetParameterText("bitmap", "Dat/Textures/Two.tga"); },
       [](IMaterialParameters* p) { p->SetParameterText("bitmap", "Dat/Textures/Green.tga"); }, 24, {0x33, 0x66, 0x99}, {0, 255, 0}},
      {"Dat/Shaders/GUITexture.fx", [](IMaterialParameters* p) { p->SetParameterText("bitmap", "Dat/Textures/Two.tga"); },
       [](IMaterialParameters* p) { p->SetParameterText("bitmap", ""); }, 24, {0x33, 0x66, 0x99}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    // Column 12 lies in the quad's left half, pixels 10 to 14, and so shows the first texel of
    // Two.tga. For the solid colour and the single green texel the column makes no difference.
    auto drawn = [&](IMaterialResource* material) { return Drawn(material, c.vertexSize, 0, kBlue, 12, 15); };
    auto original = LoadMaterial(c.effect);
    c.setOriginal(original->GetParameters());
    // Copied into a string to be compared again after the copy has changed.
    std::string originalKey = original->GetLookKey();
    AutoPtr<IMaterialResource> copy = original->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.Get(), original.Get());
    // Two instances, but one shared resource behind them: cloning copies the parameter values, not
    // the effect.
    EXPECT_EQ(AutoPtr<Kelm::IResource>(copy)->GetSharedResource(), AutoPtr<Kelm::IResource>(original)->GetSharedResource());
    EXPECT_EQ(copy->GetLookKey(), originalKey);
    EXPECT_EQ(drawn(copy), c.original);
    c.changeCopy(copy->GetParameters());
    EXPECT_EQ(drawn(copy), c.changed);
    // The original is drawn again after the copy's change, which would fail if the two shared
    // their parameter values.
    EXPECT_EQ(drawn(original), c.original);
    EXPECT_EQ(original->GetLookKey(), originalKey);
    EXPECT_NE(copy->GetLookKey(), originalKey);
  }
}

TEST_F(MaterialTest, LookKeysAreEqualExactlyForEqualLooks) {
  WriteFile("Dat/Shaders/Scalars.fx", "int i = -1;\nfloat f = 0.5;\nbool b = false;\ntechnique T { pass p { } }\n");
  using Setter = std::function<void(IMaterialParameters*)>;
  const Setter none = [](IMaterialParameters*) {};
  // The returned Setter outlives this call, so argb is captured by value. The lambda below
  // captures just the pointer, which is enough for the string literals passed to it.
  auto colour = [](ULong argb) { return Setter([argb](IMaterialParameters* p) { p->SetParameterValue("uiColor", argb); }); };
  auto bitmap = [](const char* file) { return Setter([file](IMaterialParameters* p) { p->SetParameterText("bitmap", file); }); };
  struct Side {
    const char* effect;
    Setter set;
  };
  struct Case {
    const char* what;
    Side a, b;
    bool same;
  };
  const char* solid = "Dat/Shaders/GUISolid.fx";
  const char* texture = "Dat/Shaders/GUITexture.fx";
  const char* scalars = "Dat/Shaders/Scalars.fx";
  // The key reflects the values in effect, not whether they were set: setting a default explicitly
  // gives the key of an untouched instance. 0xFFFFFFFF on "i" is the same 32 bits as its default
  // -1. File names count without regard to case, for the effect as for the texture.
  const Case cases[] = {
      {"two loads", {solid, none}, {solid, none}, true},
      {"the default set", {solid, colour(0xFFFFFFFF)}, {solid, none}, true},
      {"one colour", {solid, colour(0xFF336699)}, {solid, colour(0xFF336699)}, true},
      {"another colour", {solid, colour(0xFF336699)}, {solid, colour(0xFF336698)}, false},
      {"the effect in other case", {solid, none}, {"DAT/shaders/guisolid.FX", none}, true},
      {"another effect", {solid, none}, {"Dat/Shaders/GUITexture_Alpha.fx", none}, false},
      {"one texture in other case", {texture, bitmap("Dat/Textures/Two.tga")}, {texture, bitmap("dat/textures/two.TGA")}, true},
      {"another texture", {texture, bitmap("Dat/Textures/Two.tga")}, {texture, bitmap("Dat/Textures/Green.tga")}, false},
      {"a texture and none", {texture, bitmap("Dat/Textures/Two.tga")}, {texture, none}, false},
      {"an int's default as bits", {scalars, [](IMaterialParameters* p) { p->SetParameterValue("i", 0xFFFFFFFF); }}, {scalars, none}, true},
      {"another int", {scalars, [](IMaterialParameters* p) { p->SetParameterValue("i", 1); }}, {scalars, none}, false},
      {"the float's default", {scalars, [](IMaterialParameters* p) { p->SetParameterFloat("f", 0.5f); }}, {scalars, none}, true},
      {"another float", {scalars, [](IMaterialParameters* p) { p->SetParameterFloat("f", 0.25f); }}, {scalars, none}, false},
      {"another bool", {scalars, [](IMaterialParameters* p) { p->SetParameterBool("b", true); }}, {scalars, none}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = LoadMaterial(c.a.effect);
    auto b = LoadMaterial(c.b.effect);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    c.a.set(a->GetParameters());
    c.b.set(b->GetParameters());
    // Turning one side into a string makes == compare the text and not two pointers. Comparing the
    // outcome with c.same checks both directions: equal looks must share a key, and different
    // looks must not.
    EXPECT_EQ(std::string(a->GetLookKey()) == b->GetLookKey(), c.same) << a->GetLookKey() << "\n--\n" << b->GetLookKey();
  }
}

TEST_F(MaterialTest, AMaterialTheDatabaseUnloadedTakesParametersAndListsThemAgain) {
  auto material = LoadMaterial("Dat/Shaders/GUISolid.fx");
  manager->ClearDataBase();
  // The test means nothing unless the effect is really unloaded at this point, so it stops here
  // otherwise.
  ASSERT_FALSE(AutoPtr<Kelm::IResource>(material)->IsLoaded());
  // Set while the effect is unloaded and with no explicit reload by the caller. The draw below
  // shows that the value is still there once the material is in use again.
  material->GetParameters()->SetParameterValue("uiColor", 0xFF336699);
  EXPECT_EQ(material->GetParameters()->GetParameterCount(), 1u);
  EXPECT_EQ(DrawnSolid(material), (Rgb{0x33, 0x66, 0x99}));
}
