// The effect-file subset: what a file says becomes the states of its passes; what it gets wrong
// is an error naming the file and the line.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Kelm/SimpleBarEffect.h"
#include "RenderTestSupport.h"
#include "effects/EffectParser.h"
#include "effects/PassState.h"

using namespace RenderTesting;
using namespace Varnoth::Render;

namespace {

// The effect the statistics display writes, character for character.
constexpr const char* kSimpleBar = Varnoth::Kelm::kSimpleBarEffectText;

// Parsing and resolving both run inside ErrorOf, so a fault that either one raises comes back as
// its message, and a text without faults gives "<no error>". Only the passes of the first
// technique are resolved. Calling front() relies on ParseEffect having refused a text that holds
// no technique.
std::string ErrorOfEffect(const std::string& text) {
  return ErrorOf([&] {
    CEffect effect = ParseEffect(text, "Dat/Shaders/Bad.fx");
    for (const CEffectPass& pass : effect.techniques.front().passes) ResolvePass(effect, pass);
  });
}

}  // namespace

TEST(EffectTest, TheStatisticsBarEffectParsesIntoItsStates) {
  // The file name is only a label for error messages here; the text comes from the constant.
  CEffect effect = ParseEffect(kSimpleBar, "Dat/Shaders/SimpleBar.fx");
  ASSERT_EQ(effect.techniques.size(), 1u);
  EXPECT_EQ(effect.techniques[0].name, "SinglePass");
  ASSERT_EQ(effect.techniques[0].passes.size(), 1u);
  CPassState pass = ResolvePass(effect, effect.techniques[0].passes[0]);
  EXPECT_TRUE(pass.blend.value);
  // The braces turn the GL constant into an unsigned without narrowing, so both sides of the
  // comparison have the same type.
  EXPECT_EQ(pass.sourceBlend, unsigned{GL_SRC_ALPHA});
  EXPECT_EQ(pass.destinationBlend, unsigned{GL_ONE_MINUS_SRC_ALPHA});
  EXPECT_TRUE(pass.alphaTest.value);
  EXPECT_EQ(pass.alphaFunc, CompareFunc::eGreater);
  // With Greater and a reference of 0, a pixel of alpha 0 is dropped and one of any higher alpha
  // is kept.
  EXPECT_EQ(pass.alphaReference.value, 0.0);
  EXPECT_FALSE(pass.depthTest.value);
  EXPECT_FALSE(pass.depthWrite.value);
  EXPECT_EQ(pass.cull, CullMode::eNone);
  EXPECT_FALSE(pass.lighting.value);
  // SelectArg1 passes its first argument through alone. That argument is the diffuse colour for
  // both colour and alpha, which is why stage 0 reports that it uses no texture.
  EXPECT_EQ(pass.stages[0].colorOp, StageOp::eSelectArg1);
  EXPECT_EQ(pass.stages[0].colorArg1, StageArg::eDiffuse);
  EXPECT_EQ(pass.stages[0].alphaArg1, StageArg::eDiffuse);
  EXPECT_FALSE(pass.stages[0].UsesTexture());
  EXPECT_EQ(pass.stages[1].colorOp, StageOp::eDisable);
}

TEST(EffectTest, TheShippedSpriteEffectDrawsTexturedSpritesOfItsSizeParameterWithoutWritingDepth) {
  std::ifstream in(std::string(DATA_DIR) + "/Dat/Shaders/PointSprites.fx");
  std::stringstream text;
  // A file that could not be opened leaves the text empty, and the parser then refuses it for
  // having no technique, so a missing file fails the test.
  text << in.rdbuf();
  CEffect effect = ParseEffect(text.str(), "Dat/Shaders/PointSprites.fx");
  // at() throws on a missing technique or pass, where operator[] would read past the end.
  CPassState pass = ResolvePass(effect, effect.techniques.at(0).passes.at(0));
  EXPECT_TRUE(pass.pointSprite.value);
  // The pass keeps the name of the parameter. The number behind it, 16 by default, stays in the
  // effect's declaration and is looked up by that name.
  EXPECT_EQ(pass.pointSize.parameter, "pointSize");
  EXPECT_EQ(effect.FindParameter("pointSize")->defaultValue.number, 16.0);
  EXPECT_EQ(pass.stages[0].textureParameter, "diffuseTexture");
  EXPECT_EQ(pass.stages[0].texCoords, TexCoordSource::ePointSprite);
  EXPECT_EQ(pass.stages[1].texCoords, TexCoordSource::eOwnSet);
  EXPECT_TRUE(pass.depthTest.value);
  EXPECT_FALSE(pass.depthWrite.value);
  EXPECT_TRUE(pass.blend.value);
  // Where a stage reads its coordinates chooses the program.
  CPassState ownSet = pass;
  // Only this field differs between the two copies, so a different key can come from nothing but
  // the coordinate source of stage 0.
  ownSet.stages[0].texCoords = TexCoordSource::eOwnSet;
  EXPECT_NE(ownSet.ShaderKey(false), pass.ShaderKey(false));
}

TEST(EffectTest, ParametersWithAnnotationsAndDefaultsFeedStates) {
  // One text covers a parameter of each of five types, two annotations, a block comment, a pass
  // without a name and a second technique. The references in angle brackets must match declared
  // parameters of a type that suits the state.
  CEffect effect = ParseEffect(
      "texture bitmap < string UIName = \"Bitmap\"; int order = 2; >;\n"
      "dword uiColor = 0x80FF0000;\nfloat4 tint = {1, 0.5, 0.25, 1};\nbool lit = true;\nint reference = 7;\n"
      "/* two techniques: the first is drawn */\n"
      "technique A { pass { Texture[1] = <bitmap>; TextureFactor = <uiColor>; AlphaRef = <reference>; ZEnable = <lit>; } }\n"
      "technique B { pass p0 { } pass p1 { } }\n",
      "P.fx");
  // The annotations UIName and order belong to bitmap and don't count as parameters of the effect,
  // which leaves bitmap, uiColor, tint, lit and reference.
  ASSERT_EQ(effect.parameters.size(), 5u);
  const CEffectParameter& bitmap = effect.parameters[0];
  EXPECT_EQ(bitmap.type, ParameterType::eTexture);
  ASSERT_EQ(bitmap.annotations.size(), 2u);
  EXPECT_EQ(bitmap.annotations[0].value.text, "Bitmap");
  EXPECT_EQ(bitmap.annotations[1].value.number, 2.0);
  // 0x80FF0000 is 2164195328, too large for a signed 32-bit integer. A double holds it exactly, so
  // a detour through int in the parser would show here as a negative number.
  EXPECT_EQ(effect.FindParameter("uiColor")->defaultValue.number, double{0x80FF0000});
  // All four components are exact in binary, so comparing them without a tolerance is sound.
  EXPECT_EQ(effect.FindParameter("tint")->defaultValue.vector, (std::vector<double>{1, 0.5, 0.25, 1}));
  // A bool default is stored as a number, with true as 1.
  EXPECT_EQ(effect.FindParameter("lit")->defaultValue.number, 1.0);
  // Techniques after the first are parsed in full, even with empty passes.
  EXPECT_EQ(effect.techniques[1].passes.size(), 2u);
  CPassState pass = ResolvePass(effect, effect.techniques[0].passes[0]);
  // The number in brackets picks the stage: Texture[1] must land in stage 1.
  EXPECT_EQ(pass.stages[1].textureParameter, "bitmap");
  EXPECT_EQ(pass.textureFactor.parameter, "uiColor");
  EXPECT_EQ(pass.alphaReference.parameter, "reference");
  EXPECT_EQ(pass.depthTest.parameter, "lit");
}

TEST(EffectTest, FaultsAreErrorsNamingFileAndLine) {
  // The error is the start of the expected message, so an entry may stop before a long list of
  // allowed words ends.
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"technique T {\n pass p {\n  Fog = true;\n } }", "Dat/Shaders/Bad.fx(3): unknown state \"Fog\""},
      {"technique T { pass p {\n SrcBlend = Sometimes; } }", "Dat/Shaders/Bad.fx(2): SrcBlend takes one of Zero, One,"},
      {"technique T { pass p {\n ZEnable = 2; } }", "Dat/Shaders/Bad.fx(2): ZEnable takes true, false or a bool parameter"},
      {"dword d;\ntechnique T { pass p {\n AlphaTestEnable = <d>; } }",
       "Dat/Shaders/Bad.fx(3): AlphaTestEnable takes true, false or a bool parameter"},
      {"technique T { pass p {\n Texture[0] = <missing>; } }", "Dat/Shaders/Bad.fx(2): unknown parameter <missing>"},
      {"dword c;\ntechnique T { pass p {\n Texture[0] = <c>; } }", "Dat/Shaders/Bad.fx(3): Texture takes a texture parameter"},
      {"texture t;\ntechnique T { pass p {\n AlphaRef = <t>; } }", "Dat/Shaders/Bad.fx(3): AlphaRef takes a number or"},
      {"technique T { pass p {\n ColorOp[2] = Disable; } }", "Dat/Shaders/Bad.fx(2): ColorOp[2]: stages run from 0 to 1"},
      {"technique T { pass p {\n ZEnable[1] = true; } }", "Dat/Shaders/Bad.fx(2): ZEnable takes no stage number"},
      {"technique T { pass p {\n ZEnable = true } }", "Dat/Shaders/Bad.fx(2): expected ';' after the state's value, found \"}\""},
      {"dword c;\ndword c;\ntechnique T { pass p { } }", "Dat/Shaders/Bad.fx(2): parameter \"c\" is declared twice"},
      {"matrix m;\ntechnique T { pass p { } }", "Dat/Shaders/Bad.fx(1): unknown parameter type \"matrix\""},
      {"dword c = 12x;\ntechnique T { pass p { } }", "Dat/Shaders/Bad.fx(1): \"12x\" is not a number"},
      {"dword c;\n", "Dat/Shaders/Bad.fx(2): an effect needs a technique"},
      {"\ntexture t = \"a.tga\";", "Dat/Shaders/Bad.fx(2): texture \"t\" takes its file from the material's parameters"},
      {"dword c = -1;", "Dat/Shaders/Bad.fx(1): parameter \"c\" takes a whole number from 0 to 0xFFFFFFFF as its default"},
      {"dword c = 0x100000000;", "Dat/Shaders/Bad.fx(1): parameter \"c\" takes a whole number from 0 to 0xFFFFFFFF"},
      {"dword c = Red;", "Dat/Shaders/Bad.fx(1): parameter \"c\" takes a whole number from 0 to 0xFFFFFFFF"},
      {"int i = 1.5;", "Dat/Shaders/Bad.fx(1): parameter \"i\" takes a whole number that fits 32 bits as its default"},
      {"int i = 2147483648;", "Dat/Shaders/Bad.fx(1): parameter \"i\" takes a whole number that fits 32 bits"},
      {"float f = true;", "Dat/Shaders/Bad.fx(1): parameter \"f\" takes a number as its default"},
      {"float f = {1};", "Dat/Shaders/Bad.fx(1): parameter \"f\" takes a number as its default"},
      {"bool b = 2;", "Dat/Shaders/Bad.fx(1): parameter \"b\" takes true or false as its default"},
      {"\nfloat3 v = {1, 2};", "Dat/Shaders/Bad.fx(2): parameter \"v\" takes {a, b, ...} of its size as its default"},
      {"float2 v = 1;", "Dat/Shaders/Bad.fx(1): parameter \"v\" takes {a, b, ...} of its size as its default"},
      {"technique T {\n}", "Dat/Shaders/Bad.fx(2): technique \"T\" has no pass"},
      {"technique T { pass p { /* open", "Dat/Shaders/Bad.fx(1): a comment is not closed"},
      {"technique T { pass p {\n ZEnable = true;", "Dat/Shaders/Bad.fx(2): expected a state name, found the end of the file"},
      {"technique T { pass p {\n TexCoordIndex[0] = 2; } }", "Dat/Shaders/Bad.fx(2): TexCoordIndex takes 0, 1 or PointSprite"},
      {"technique T { pass p {\n TexCoordIndex[1] = Sprite; } }", "Dat/Shaders/Bad.fx(2): TexCoordIndex takes 0, 1 or PointSprite"},
      {"technique T { pass p {\n PointSpriteEnable = 2; } }", "Dat/Shaders/Bad.fx(2): PointSpriteEnable takes true, false or a bool"},
      {"texture t;\ntechnique T { pass p {\n PointSize = <t>; } }", "Dat/Shaders/Bad.fx(3): PointSize takes a number or"},
      {"technique T { pass p {\n PointSize[0] = 4; } }", "Dat/Shaders/Bad.fx(2): PointSize takes no stage number"},
  };
  // rfind with position 0 can match only at the start, which makes it a test for a prefix. The
  // effect is parsed a second time for the failure text, and only when the comparison fails.
  for (const Case& c : cases) EXPECT_EQ(ErrorOfEffect(c.text).rfind(c.error, 0), 0u) << c.text << "\n -> " << ErrorOfEffect(c.text);
}

TEST(EffectTest, AStageNumberIsAWholeZeroOrOneElseAnErrorNamingFileAndLine) {
  struct Case {
    const char* state;
    const char* error;
  };
  // Two kinds of refusal are told apart. Whole numbers such as -1 and 2 are read and then found
  // out of range, while fractions, exponents, suffixes, hexadecimal and values beyond 32 bits are
  // no stage number at all. 4294967296 matters because cut to 32 bits it would become 0, a valid
  // stage; -2147483649 is one below the smallest 32-bit integer.
  const Case cases[] = {
      {"ColorOp[-1] = Disable;", "ColorOp[-1]: stages run from 0 to 1"},
      {"Texture[-1] = <t>;", "Texture[-1]: stages run from 0 to 1"},
      {"AlphaArg1[2] = Diffuse;", "AlphaArg1[2]: stages run from 0 to 1"},
      {"ColorOp[1e30] = Disable;", "\"1e30\" is not a stage number"},
      {"ColorOp[-1e30] = Disable;", "\"-1e30\" is not a stage number"},
      {"ColorOp[0.5] = Disable;", "\"0.5\" is not a stage number"},
      {"ColorOp[1.0] = Disable;", "\"1.0\" is not a stage number"},
      {"ColorOp[1f] = Disable;", "\"1f\" is not a stage number"},
      {"ColorOp[0x1] = Disable;", "\"0x1\" is not a stage number"},
      {"ColorOp[4294967296] = Disable;", "\"4294967296\" is not a stage number"},
      {"ColorOp[-2147483649] = Disable;", "\"-2147483649\" is not a stage number"},
      {"ColorOp[] = Disable;", "expected a stage number, found \"]\""},
      {"ZEnable[-1] = true;", "ZEnable takes no stage number"},
  };
  for (const Case& c : cases) {
    std::string text = std::string("texture t;\ntechnique T { pass p {\n ") + c.state + " } }";
    // The whole message is compared here, unlike the prefix test above.
    EXPECT_EQ(ErrorOfEffect(text), std::string("Dat/Shaders/Bad.fx(3): ") + c.error) << c.state;
  }
}

TEST(EffectTest, StateNamesAndWordsIgnoreCaseAndEqualStatesShareAKey) {
  // The two texts differ only in case and file name, and neither may reach the key.
  CEffect lower = ParseEffect("technique T { pass p { alphablendenable = TRUE; srcblend = srcalpha; colorop[0] = selectarg1; } }", "a.fx");
  CEffect upper = ParseEffect("technique T { pass p { AlphaBlendEnable = true; SrcBlend = SrcAlpha; ColorOp[0] = SelectArg1; } }", "b.fx");
  CPassState a = ResolvePass(lower, lower.techniques[0].passes[0]);
  CPassState b = ResolvePass(upper, upper.techniques[0].passes[0]);
  EXPECT_TRUE(a.blend.value);
  EXPECT_EQ(a.sourceBlend, unsigned{GL_SRC_ALPHA});
  EXPECT_EQ(a.ShaderKey(true), b.ShaderKey(true));
  // Another colour operation in stage 0 needs another program, so its key must not match.
  CEffect other = ParseEffect("technique T { pass p { ColorOp[0] = Modulate; } }", "c.fx");
  EXPECT_NE(ResolvePass(other, other.techniques[0].passes[0]).ShaderKey(true), b.ShaderKey(true));
  // The alpha test, which a parameter may switch, chooses the program too.
  EXPECT_NE(a.ShaderKey(true), a.ShaderKey(false));
}

TEST(EffectTest, EveryEffectFileOfTheDataParses) {
  // The files are gathered before any is parsed so that their number can be checked. A wrong data
  // folder with no effects in it would otherwise pass without a single parse.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DATA_DIR))
    if (entry.path().extension() == ".fx") files.push_back(entry.path().string());
  // The GUI's, the text's and the 3D ones at least.
  EXPECT_GE(files.size(), 8u);
  for (const std::string& file : files) {
    // ErrorOfEffect labels every text Bad.fx, so the trace is what tells which file failed.
    SCOPED_TRACE(file);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // An unreadable file stops the test here, before the parser can report it misleadingly as an
    // effect without a technique.
    ASSERT_FALSE(text.str().empty());
    EXPECT_EQ(ErrorOfEffect(text.str()), "<no error>");
  }
}
