/*
 * Turns the state assignments of an effect's pass into one CPassState, and tells which of its
 * parts a generated shader depends on. ResolvePass starts from the defaults and walks the
 * assignments in order, wrapping each in a CAssignmentReader and passing it to the setter filed
 * under its name in the stage table or the pass table. The setter asks the reader for the kind of
 * value its state takes and stores the answer; a value of the wrong kind ends in an error.
 * Switches and numbers may stay as a parameter's name for later lookup, while words are settled
 * here.
 */
#include "effects/PassState.h"

#include <epoxy/gl.h>
#include <strings.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <utility>

#include "ErrorHandler.h"

namespace Varnoth::Render {

// A disabled colour operation ends the stage chain, so such a stage reads no texture even when its
// alpha operation names one. Otherwise one use in either operation is enough: colour SelectArg2 on
// Current with alpha SelectArg1 on Texture gives true.
bool CStageState::UsesTexture() const {
  if (colorOp == StageOp::eDisable) return false;
  auto uses = [](StageOp op, StageArg a, StageArg b) {
    if (op == StageOp::eDisable) return false;
    // A select reads one argument only, so a texture in the other one does not count.
    if (op == StageOp::eSelectArg1) return a == StageArg::eTexture;
    if (op == StageOp::eSelectArg2) return b == StageArg::eTexture;
    return a == StageArg::eTexture || b == StageArg::eTexture;
  };
  return uses(colorOp, colorArg1, colorArg2) || uses(alphaOp, alphaArg1, alphaArg2);
}

// One and Zero with an add give the source colour unchanged, so a pass that turns blending on
// without naming factors overwrites the target. The texture factor starts as opaque white, which
// leaves a colour modulated by it as it was.
CPassState::CPassState() : sourceBlend(GL_ONE), destinationBlend(GL_ZERO), blendOperation(GL_FUNC_ADD) {
  textureFactor.value = 0xFFFFFFFF;
  pointSize.value = 1.0;
  // The first stage modulates its texture with the vertex colour; later stages are off.
  stages[0].colorOp = StageOp::eModulate;
  // Stage 0's alpha is the texture's alone; the vertex alpha enters it only when the pass changes
  // the alpha operation or its argument.
  stages[0].alphaOp = StageOp::eSelectArg1;
}

// Writes one letter per value, 'A' plus the enum's number, at fixed places, so that different
// settings cannot run together. The default pass, unlit and without alpha test, gives
// DCBBCBAACBACBA/-: Modulate is 3, hence D, and Texture is 2, hence C. Whatever changes the
// generated text must enter here or in CProgramChoice::Key, or two passes would share a wrong
// program; filters, addressing, blending and depth stay out because the text does not depend on
// them.
std::string CPassState::ShaderKey(bool alphaTestOn, bool lit, bool vertexColours) const {
  std::string key;
  for (const CStageState& stage : stages) {
    for (int part : {static_cast<int>(stage.colorOp), static_cast<int>(stage.colorArg1), static_cast<int>(stage.colorArg2),
                     static_cast<int>(stage.alphaOp), static_cast<int>(stage.alphaArg1), static_cast<int>(stage.alphaArg2),
                     static_cast<int>(stage.texCoords)})
      key += static_cast<char>('A' + part);
    // The disabled stage has already written its letters, which marks the end of the chain; stages
    // after it generate nothing and must not split programs.
    if (stage.colorOp == StageOp::eDisable) break;
  }
  key += '/';
  // With the test off no comparison is generated, so the dash stands for whatever function the
  // pass names.
  key += alphaTestOn ? static_cast<char>('A' + static_cast<int>(alphaFunc)) : '-';
  if (!lit) return key;
  key += '/';
  // With vertex colours off each source counts as the material's, the same A as eMaterial, so a
  // lit pass with ColorVertex false shares the program of one that names Material four times. The
  // default sources give BAAA.
  for (MaterialSource source : {diffuseSource, ambientSource, specularSource, emissiveSource})
    key += vertexColours ? static_cast<char>('A' + static_cast<int>(source)) : 'A';
  return key;
}

namespace {

// Copying a table copies a view, not its entries; the array behind it lives as long as the named
// constant, so tables can be passed to Word by value.
template <class T>
using WordTable = std::initializer_list<std::pair<const char*, T>>;

const WordTable<StageOp> kOps = {{"Disable", StageOp::eDisable},       {"SelectArg1", StageOp::eSelectArg1},
                                 {"SelectArg2", StageOp::eSelectArg2}, {"Modulate", StageOp::eModulate},
                                 {"Modulate2x", StageOp::eModulate2x}, {"Modulate4x", StageOp::eModulate4x},
                                 {"Add", StageOp::eAdd},               {"AddSigned", StageOp::eAddSigned},
                                 {"Subtract", StageOp::eSubtract}};
const WordTable<StageArg> kArgs = {{"Diffuse", StageArg::eDiffuse}, {"Current", StageArg::eCurrent},
                                   {"Texture", StageArg::eTexture}, {"TFactor", StageArg::eTFactor}};
const WordTable<CompareFunc> kCompare = {{"Never", CompareFunc::eNever},         {"Less", CompareFunc::eLess},
                                         {"Equal", CompareFunc::eEqual},         {"LessEqual", CompareFunc::eLessEqual},
                                         {"Greater", CompareFunc::eGreater},     {"NotEqual", CompareFunc::eNotEqual},
                                         {"GreaterEqual", CompareFunc::eGreaterEqual}, {"Always", CompareFunc::eAlways}};
// These words and those of kBlendOps map straight to GL constants; the other tables give this
// program's own enums.
const WordTable<unsigned> kBlends = {{"Zero", GL_ZERO},
                                     {"One", GL_ONE},
                                     {"SrcColor", GL_SRC_COLOR},
                                     {"InvSrcColor", GL_ONE_MINUS_SRC_COLOR},
                                     {"SrcAlpha", GL_SRC_ALPHA},
                                     {"InvSrcAlpha", GL_ONE_MINUS_SRC_ALPHA},
                                     {"DestAlpha", GL_DST_ALPHA},
                                     {"InvDestAlpha", GL_ONE_MINUS_DST_ALPHA},
                                     {"DestColor", GL_DST_COLOR},
                                     {"InvDestColor", GL_ONE_MINUS_DST_COLOR},
                                     {"SrcAlphaSat", GL_SRC_ALPHA_SATURATE}};
// Subtract is source minus destination and RevSubtract the reverse; with Min and Max GL ignores
// the blend factors.
const WordTable<unsigned> kBlendOps = {{"Add", GL_FUNC_ADD}, {"Subtract", GL_FUNC_SUBTRACT},
                                       {"RevSubtract", GL_FUNC_REVERSE_SUBTRACT}, {"Min", GL_MIN}, {"Max", GL_MAX}};
const WordTable<CullMode> kCull = {{"None", CullMode::eNone}, {"CW", CullMode::eClockwise}, {"CCW", CullMode::eCounterClockwise}};
const WordTable<FillMode> kFill = {{"Point", FillMode::ePoint}, {"Wireframe", FillMode::eWireframe}, {"Solid", FillMode::eSolid}};
// Anisotropic is accepted but becomes plain linear filtering, as Filter has no value for it.
const WordTable<Filter> kFilters = {{"None", Filter::eNone}, {"Point", Filter::ePoint}, {"Linear", Filter::eLinear},
                                    {"Anisotropic", Filter::eLinear}};
const WordTable<Address> kAddress = {{"Wrap", Address::eWrap}, {"Mirror", Address::eMirror}, {"Clamp", Address::eClamp}};
const WordTable<MaterialSource> kMaterialSources = {
    {"Material", MaterialSource::eMaterial}, {"Color1", MaterialSource::eColor1}, {"Color2", MaterialSource::eColor2}};

// Reads one assignment's value for its state, or fails naming the file and line.
class CAssignmentReader {
public:
  // Keeps references, so a reader must not outlive the effect or the assignment; ResolvePass makes
  // a new one for each assignment.
  CAssignmentReader(const CEffect& effect, const CStateAssignment& assignment) : m_effect(effect), m_assignment(assignment) {}

  // The reading methods end in this call without returning a value, so Raise must not come back;
  // if it did, the behaviour would be undefined.
  [[noreturn]] void Fail(const std::string& message) const {
    Raise(Format("%s(%d): %s", m_effect.fileName.c_str(), m_assignment.line, message.c_str()));
  }

  // Finds a bare word in the table without regard to case, so "lessequal" matches "LessEqual".
  // Parameters and numbers are refused, which is why states read this way are fixed once the pass
  // is resolved. On failure the message lists the table's words in order.
  template <class T>
  T Word(WordTable<T> table) const {
    const CEffectValue& value = m_assignment.value;
    if (value.kind == ValueKind::eWord)
      for (const auto& [word, meaning] : table)
        if (strcasecmp(word, value.text.c_str()) == 0) return meaning;
    std::string words;
    for (const auto& entry : table) words += std::string(words.empty() ? "" : ", ") + entry.first;
    Fail(m_assignment.state + " takes one of " + words);
  }

  // Takes true, false, 0 or 1 as a literal, or keeps the name of a bool parameter; a number such
  // as 2 is an error, not true. A literal leaves the parameter name empty, which is how the two
  // cases are told apart.
  CFlagSource Flag() const {
    const CEffectValue& value = m_assignment.value;
    if (value.kind == ValueKind::eBool || (value.kind == ValueKind::eNumber && (value.number == 0 || value.number == 1)))
      return {value.number != 0, {}};
    // The lookup's result is used unchecked, here and in the methods below: a value of kind
    // eParameter must name a parameter that the effect has.
    if (value.kind == ValueKind::eParameter && m_effect.FindParameter(value.text)->type == ParameterType::eBool)
      return {false, value.text};
    Fail(m_assignment.state + " takes true, false or a bool parameter");
  }

  // Takes a literal as it stands, without a range check, or keeps the name of a numeric parameter
  // with 0 as a placeholder value. Bool and texture parameters are refused.
  CNumberSource Number() const {
    const CEffectValue& value = m_assignment.value;
    if (value.kind == ValueKind::eNumber) return {value.number, {}};
    if (value.kind == ValueKind::eParameter) {
      ParameterType type = m_effect.FindParameter(value.text)->type;
      if (type == ParameterType::eDword || type == ParameterType::eInt || type == ParameterType::eFloat)
        return {0.0, value.text};
    }
    Fail(m_assignment.state + " takes a number or a dword, int or float parameter");
  }

  // Gives a fixed set or the sprite coordinates. The default eOwnSet has no spelling here, so a
  // stage that was assigned a set cannot be put back to it; for stage 1, 0 therefore means sharing
  // the first stage's set.
  TexCoordSource TexCoords() const {
    const CEffectValue& value = m_assignment.value;
    if (value.kind == ValueKind::eNumber && (value.number == 0 || value.number == 1))
      return value.number == 0 ? TexCoordSource::eSet0 : TexCoordSource::eSet1;
    if (value.kind == ValueKind::eWord && strcasecmp(value.text.c_str(), "PointSprite") == 0) return TexCoordSource::ePointSprite;
    Fail(m_assignment.state + " takes 0, 1 or PointSprite");
  }

  // A texture has no literal form, so a parameter of texture type is the one value accepted, and
  // its name is kept, not the texture.
  std::string TextureParameter() const {
    const CEffectValue& value = m_assignment.value;
    if (value.kind == ValueKind::eParameter && m_effect.FindParameter(value.text)->type == ParameterType::eTexture)
      return value.text;
    Fail(m_assignment.state + " takes a texture parameter");
  }

  // A state without a number means stage 0, so ColorOp and ColorOp[0] are the same. The range
  // check has to precede the indexing: with two stages, -1 and 2 both fail. The reference points
  // into `state`, so the setter's assignment changes the pass itself.
  CStageState& Stage(CPassState& state) const {
    int index = m_assignment.index.value_or(0);
    if (index < 0 || index >= kStageCount) Fail(Format("%s[%d]: stages run from 0 to %d", m_assignment.state.c_str(), index, kStageCount - 1));
    return state.stages[index];
  }

  // Any number is refused, even 0, as these states belong to the whole pass.
  void RequireNoIndex() const {
    if (m_assignment.index.has_value()) Fail(m_assignment.state + " takes no stage number");
  }

private:
  const CEffect& m_effect;
  const CStateAssignment& m_assignment;
};

using StateSetter = std::function<void(const CAssignmentReader&, CPassState&)>;

// Orders names without regard to case, so that find treats "zenable" and "ZEnable" as one key.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// Setters for states that belong to one stage. The map is built on the first call and kept, so the
// returned reference stays valid. In each setter the right side of the assignment runs first, so
// when both value and stage number are wrong, the error is about the value.
const std::map<std::string, StateSetter, NoCaseLess>& StageStates() {
  static const std::map<std::string, StateSetter, NoCaseLess> states = {
      {"ColorOp", [](const CAssignmentReader& r, CPassState& s) { r.Stage(s).colorOp = r.Word(kOps); }},
      {"ColorArg1", [](const CAssignmentReader& r, CPassState& s) { r.Stage(s).colorArg1 = r.Word(kArgs); }},
      {"ColorArg2", [](const CAssignmentReader& r, CPassState& s) { r.Stage(s).colorArg2 = r.Word(kArgs); }},
      {"AlphaOp", [](const CAssignmentReader& r, CPassState& s) { r.Stage(s).alphaOp = r.Word(kOps); }},
      {"AlphaArg1", [](const CAssignmentReader& r, CPassState& s) { r.Stage(s).alphaArg1 = r.Word(kArgs); }},
      {"AlphaArg2", [](const CAssignmentReader& r, CPassState& s) { r.Stage(s).alphaArg2 = r.Word(kArgs); }},
      {"Texture", [](const CAssignmentReader& r, CPassState& s) { r.Stage(s).textureParameter = r.TextureParameter(); }},
      {"MinFilter", [](const CAssignmentReader& r, CPassState& s) { r.Stage(s).minFilter = r.Word(kFilters); }},
      {"MagFilter", [](const CAssignmentReader& r, CPassState& s) { r.Stage(s).magFilter = r.Word(kFilters); }},
      {"MipFilter", [](const CAssignmentReader& r, CPassState& s) { r.Stage(s).mipFilter = r.Word(kFilters); }},
      {"AddressU", [](const CAssignmentReader& r, CPassState& s) { r.Stage(s).addressU = r.Word(kAddress); }},
      {"AddressV", [](const CAssignmentReader& r, CPassState& s) { r.Stage(s).addressV = r.Word(kAddress); }},
      {"TexCoordIndex", [](const CAssignmentReader& r, CPassState& s) { r.Stage(s).texCoords = r.TexCoords(); }},
  };
  return states;
}

// Setters for states of the whole pass. Those read with Flag or Number can follow a parameter from
// draw to draw; those read with Word cannot. A new state needs an entry here, and a place in
// ShaderKey if the generated text depends on it.
const std::map<std::string, StateSetter, NoCaseLess>& PassStates() {
  static const std::map<std::string, StateSetter, NoCaseLess> states = {
      {"AlphaBlendEnable", [](const CAssignmentReader& r, CPassState& s) { s.blend = r.Flag(); }},
      {"SrcBlend", [](const CAssignmentReader& r, CPassState& s) { s.sourceBlend = r.Word(kBlends); }},
      {"DestBlend", [](const CAssignmentReader& r, CPassState& s) { s.destinationBlend = r.Word(kBlends); }},
      {"BlendOp", [](const CAssignmentReader& r, CPassState& s) { s.blendOperation = r.Word(kBlendOps); }},
      {"AlphaTestEnable", [](const CAssignmentReader& r, CPassState& s) { s.alphaTest = r.Flag(); }},
      {"AlphaFunc", [](const CAssignmentReader& r, CPassState& s) { s.alphaFunc = r.Word(kCompare); }},
      {"AlphaRef", [](const CAssignmentReader& r, CPassState& s) { s.alphaReference = r.Number(); }},
      {"ZEnable", [](const CAssignmentReader& r, CPassState& s) { s.depthTest = r.Flag(); }},
      {"ZWriteEnable", [](const CAssignmentReader& r, CPassState& s) { s.depthWrite = r.Flag(); }},
      {"ZFunc", [](const CAssignmentReader& r, CPassState& s) { s.depthFunc = r.Word(kCompare); }},
      {"CullMode", [](const CAssignmentReader& r, CPassState& s) { s.cull = r.Word(kCull); }},
      {"FillMode", [](const CAssignmentReader& r, CPassState& s) { s.fill = r.Word(kFill); }},
      {"TextureFactor", [](const CAssignmentReader& r, CPassState& s) { s.textureFactor = r.Number(); }},
      {"PointSpriteEnable", [](const CAssignmentReader& r, CPassState& s) { s.pointSprite = r.Flag(); }},
      {"PointSize", [](const CAssignmentReader& r, CPassState& s) { s.pointSize = r.Number(); }},
      {"Lighting", [](const CAssignmentReader& r, CPassState& s) { s.lighting = r.Flag(); }},
      {"ColorVertex", [](const CAssignmentReader& r, CPassState& s) { s.colorVertex = r.Flag(); }},
      {"DiffuseMaterialSource", [](const CAssignmentReader& r, CPassState& s) { s.diffuseSource = r.Word(kMaterialSources); }},
      {"AmbientMaterialSource", [](const CAssignmentReader& r, CPassState& s) { s.ambientSource = r.Word(kMaterialSources); }},
      {"SpecularMaterialSource", [](const CAssignmentReader& r, CPassState& s) { s.specularSource = r.Word(kMaterialSources); }},
      {"EmissiveMaterialSource", [](const CAssignmentReader& r, CPassState& s) { s.emissiveSource = r.Word(kMaterialSources); }},
  };
  return states;
}

}  // namespace

// Assignments apply in file order, so the last of several for the same state wins, and a pass
// without any gets the defaults. For example, ColorOp[1] = Modulate2x alone makes stage 1 multiply
// its texture with stage 0's result and double it, since the arguments keep their defaults. The
// first bad assignment stops the whole pass.
CPassState ResolvePass(const CEffect& effect, const CEffectPass& pass) {
  CPassState state;
  for (const CStateAssignment& assignment : pass.states) {
    CAssignmentReader reader(effect, assignment);
    // No name is in both tables, so the order of the two lookups does not affect the result.
    if (auto stage = StageStates().find(assignment.state); stage != StageStates().end()) {
      stage->second(reader, state);
    } else if (auto whole = PassStates().find(assignment.state); whole != PassStates().end()) {
      // Checked before the setter runs, so that a stray stage number is reported ahead of a bad
      // value.
      reader.RequireNoIndex();
      whole->second(reader, state);
    } else {
      reader.Fail("unknown state \"" + assignment.state + "\"");
    }
  }
  return state;
}

}  // namespace Varnoth::Render
