/*
 * Turns effect text into a CEffect by recursive descent with one token of lookahead. CEffectReader
 * draws tokens from CTokenizer and adds each parameter or technique once it is read completely. A
 * value written <name> is looked up among the parameters read so far, so a declaration must stand
 * above its use. The first error ends the read through Fail or FailAt, and no partial effect is
 * returned. State names are not checked here: any word is accepted.
 */
#include "effects/EffectParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <strings.h>

#include "ErrorHandler.h"

namespace Varnoth::Render {

// The pointer leads into the parameters vector, so it holds only until that vector is changed or
// destroyed. Names are compared with case.
const CEffectParameter* CEffect::FindParameter(const std::string& name) const {
  for (const CEffectParameter& parameter : parameters)
    if (parameter.name == name) return &parameter;
  return nullptr;
}

namespace {

enum class TokenKind { eWord, eNumber, eText, eSymbol, eEnd };

// A text token holds its characters without the quotes, a symbol token exactly one character, and
// the end token nothing.
struct Token {
  TokenKind kind = TokenKind::eEnd;
  std::string text;
  int line = 1;
};

// Holds references to the text and the file name, so both must outlive it. The constructor already
// reads the first token, and at the end of the text Advance keeps giving eEnd.
class CTokenizer {
public:
  CTokenizer(const std::string& text, const std::string& fileName) : m_text(text), m_file(fileName) { Advance(); }

  const Token& Peek() const { return m_current; }
  Token Take() {
    Token token = m_current;
    Advance();
    return token;
  }
  // The kind is tested first, so a quoted "}" does not pass for a brace. A mismatch consumes
  // nothing, which lets callers probe for one symbol after another and use the call as a loop
  // condition.
  bool TakeSymbol(char symbol) {
    if (m_current.kind != TokenKind::eSymbol || m_current.text[0] != symbol) return false;
    Advance();
    return true;
  }
  void Expect(char symbol, const char* what) {
    if (!TakeSymbol(symbol)) Fail(std::string("expected '") + symbol + "' " + what);
  }
  std::string ExpectWord(const char* what) {
    if (m_current.kind != TokenKind::eWord) Fail(std::string("expected ") + what);
    return Take().text;
  }
  [[noreturn]] void Fail(const std::string& message) const {
    std::string found = m_current.kind == TokenKind::eEnd ? "the end of the file" : "\"" + m_current.text + "\"";
    Raise(Format("%s(%d): %s, found %s", m_file.c_str(), m_current.line, message.c_str(), found.c_str()));
  }
  // For errors about a token already taken: Fail would report the line and text of the one after
  // it.
  [[noreturn]] void FailAt(int line, const std::string& message) const {
    Raise(Format("%s(%d): %s", m_file.c_str(), line, message.c_str()));
  }

private:
  void SkipSpaceAndComments() {
    while (m_position < m_text.size()) {
      char c = m_text[m_position];
      // Tested before isspace, which would also accept a newline but leave the line uncounted.
      if (c == '\n') {
        ++m_line;
        ++m_position;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++m_position;
      } else if (m_text.compare(m_position, 2, "//") == 0) {
        while (m_position < m_text.size() && m_text[m_position] != '\n') ++m_position;
      } else if (m_text.compare(m_position, 2, "/*") == 0) {
        std::size_t end = m_text.find("*/", m_position + 2);
        if (end == std::string::npos) FailAt(m_line, "a comment is not closed");
        for (std::size_t i = m_position; i < end; ++i) m_line += m_text[i] == '\n';
        m_position = end + 2;
      } else {
        return;
      }
    }
  }

  void Advance() {
    SkipSpaceAndComments();
    // Set after skipping, so the line is the token's own and not that of the blank lines or
    // comments before it.
    m_current = Token{TokenKind::eEnd, "", m_line};
    if (m_position >= m_text.size()) return;
    char c = m_text[m_position];
    std::size_t start = m_position;
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      while (m_position < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_position])) || m_text[m_position] == '_'))
        ++m_position;
      m_current.kind = TokenKind::eWord;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
      // Letters are taken along so that 0xFF and 1.5f stay whole. Whether the run is a number is
      // left to ParseNumber: 12ab becomes one token and is refused there, not split into 12 and
      // ab.
      ++m_position;
      while (m_position < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_position])) || m_text[m_position] == '.'))
        ++m_position;
      m_current.kind = TokenKind::eNumber;
    } else if (c == '"') {
      std::size_t end = m_text.find('"', m_position + 1);
      // Without a newline ahead, find gives npos, which is never below `end`; so only a newline
      // before the closing quote fails. A backslash has no special meaning.
      if (end == std::string::npos || m_text.find('\n', m_position) < end) FailAt(m_line, "a text is not closed");
      m_current.kind = TokenKind::eText;
      m_current.text = m_text.substr(m_position + 1, end - m_position - 1);
      m_position = end + 1;
      return;
    } else {
      ++m_position;
      m_current.kind = TokenKind::eSymbol;
    }
    m_current.text = m_text.substr(start, m_position - start);
  }

  const std::string& m_text;
  const std::string& m_file;
  std::size_t m_position = 0;
  int m_line = 1;
  Token m_current;
};

struct TypeName {
  const char* word;
  ParameterType type;
};
// Read in both directions: FindType goes from word to type, ParameterTypeName from type to word.
// The words match with case, so "Float" is unknown.
const TypeName kTypes[] = {{"texture", ParameterType::eTexture}, {"dword", ParameterType::eDword},
                           {"float", ParameterType::eFloat},     {"float2", ParameterType::eFloat2},
                           {"float3", ParameterType::eFloat3},   {"float4", ParameterType::eFloat4},
                           {"bool", ParameterType::eBool},       {"int", ParameterType::eInt}};

const TypeName* FindType(const std::string& word) {
  for (const TypeName& type : kTypes)
    if (word == type.word) return &type;
  return nullptr;
}

class CEffectReader {
public:
  CEffectReader(const std::string& text, const std::string& fileName) : m_tokens(text, fileName) {
    m_effect.fileName = fileName;
  }

  CEffect Read() {
    while (m_tokens.Peek().kind != TokenKind::eEnd) {
      if (m_tokens.Peek().kind == TokenKind::eWord && m_tokens.Peek().text == "technique")
        ReadTechnique();
      else
        ReadParameter();
    }
    if (m_effect.techniques.empty()) m_tokens.Fail("an effect needs a technique");
    // A member is copied on return unless moved explicitly. The move empties the reader, so Read
    // serves for one call.
    return std::move(m_effect);
  }

private:
  // The whole token must be used up, apart from one trailing f: "1.5f" gives 1.5, while "1.5ff"
  // and "." fail. The x is looked for at the second character, so "0x1F" goes through strtoul and
  // gives 31; "1x2" goes there too, stops at the x and is refused.
  double ParseNumber(const Token& token) {
    char* end = nullptr;
    const char* text = token.text.c_str();
    bool hex = token.text.size() > 2 && (token.text[1] == 'x' || token.text[1] == 'X');
    double value = hex ? static_cast<double>(std::strtoul(text, &end, 16)) : std::strtod(text, &end);
    if (end == text || (*end != '\0' && !(*end == 'f' && end[1] == '\0')))
      m_tokens.FailAt(token.line, "\"" + token.text + "\" is not a number");
    return value;
  }

  // A whole number in decimal: a fraction, an exponent or a size past int would not say which stage.
  int ParseStageNumber(const Token& token) {
    int value = 0;
    const char* end = token.text.data() + token.text.size();
    // "2" is used up completely; "2.0" stops at the point, and "99999999999" sets the out-of-range
    // error.
    auto [stop, error] = std::from_chars(token.text.data(), end, value);
    if (error != std::errc() || stop != end) m_tokens.FailAt(token.line, "\"" + token.text + "\" is not a stage number");
    return value;
  }

  CEffectValue ReadValue() {
    CEffectValue value;
    // A copy, because TakeSymbol moves the current token on while the error below still needs the
    // line of the '<'. When neither symbol matches, nothing was taken and this is still the
    // current token.
    Token next = m_tokens.Peek();
    if (m_tokens.TakeSymbol('<')) {
      value.kind = ValueKind::eParameter;
      value.text = m_tokens.ExpectWord("a parameter name");
      if (m_effect.FindParameter(value.text) == nullptr)
        m_tokens.FailAt(next.line, "unknown parameter <" + value.text + ">");
      m_tokens.Expect('>', "after the parameter name");
    } else if (m_tokens.TakeSymbol('{')) {
      value.kind = ValueKind::eVector;
      do {
        if (m_tokens.Peek().kind != TokenKind::eNumber) m_tokens.Fail("expected a number");
        value.vector.push_back(ParseNumber(m_tokens.Take()));
      } while (m_tokens.TakeSymbol(','));
      m_tokens.Expect('}', "after the numbers");
    } else if (next.kind == TokenKind::eNumber) {
      value.number = ParseNumber(m_tokens.Take());
    } else if (next.kind == TokenKind::eText) {
      value.kind = ValueKind::eText;
      value.text = m_tokens.Take().text;
    } else if (next.kind == TokenKind::eWord) {
      value.text = m_tokens.Take().text;
      // Matched in any case: "TRUE" gives eBool with number 1. Another word, such as "One", stays
      // eWord with number 0 and its spelling kept for whoever interprets the state.
      bool isTrue = strcasecmp(value.text.c_str(), "true") == 0;
      bool isFalse = strcasecmp(value.text.c_str(), "false") == 0;
      value.kind = isTrue || isFalse ? ValueKind::eBool : ValueKind::eWord;
      value.number = isTrue ? 1.0 : 0.0;
    } else {
      m_tokens.Fail("expected a value");
    }
    return value;
  }

  // type name [<annotations>] [= value];
  void ReadParameter() {
    CEffectParameter parameter;
    parameter.line = m_tokens.Peek().line;
    std::string typeWord = m_tokens.ExpectWord("a parameter type or \"technique\"");
    const TypeName* type = FindType(typeWord);
    if (type == nullptr) m_tokens.FailAt(parameter.line, "unknown parameter type \"" + typeWord + "\"");
    parameter.type = type->type;
    parameter.name = m_tokens.ExpectWord("a parameter name");
    // Checked before the rest is read, since FindParameter returns the first match and a second
    // parameter of that name could not be reached.
    if (m_effect.FindParameter(parameter.name) != nullptr)
      m_tokens.FailAt(parameter.line, "parameter \"" + parameter.name + "\" is declared twice");
    if (m_tokens.TakeSymbol('<')) ReadAnnotations(parameter);
    if (m_tokens.TakeSymbol('=')) {
      if (parameter.type == ParameterType::eTexture)
        m_tokens.FailAt(parameter.line, "texture \"" + parameter.name + "\" takes its file from the material's parameters, not a default");
      parameter.hasDefault = true;
      parameter.defaultValue = ReadValue();
      CheckDefault(parameter);
    }
    m_tokens.Expect(';', "after the parameter");
    // Added last, so neither an annotation nor the default can refer to the parameter being
    // declared.
    m_effect.parameters.push_back(std::move(parameter));
  }

  // A default of the parameter's own type: what a material lists as the default is what draws.
  void CheckDefault(const CEffectParameter& parameter) {
    const CEffectValue& value = parameter.defaultValue;
    // The kind is tested along with the number because other kinds fill that field too: `true`
    // holds 1 but is no dword default. A <name> reference has its own kind and is therefore
    // refused for every type checked here.
    bool number = value.kind == ValueKind::eNumber;
    bool whole = number && std::trunc(value.number) == value.number;
    const char* wanted = nullptr;
    switch (parameter.type) {
      case ParameterType::eDword:
        // 0xFFFFFFFF is 4294967295 and passes; 4294967296, -1 and 1.5 do not. A double holds every
        // whole number of this range exactly, so the comparison loses nothing.
        if (!whole || value.number < 0 || value.number > 4294967295.0) wanted = "a whole number from 0 to 0xFFFFFFFF";
        break;
      case ParameterType::eInt:
        if (!whole || value.number < -2147483648.0 || value.number > 2147483647.0) wanted = "a whole number that fits 32 bits";
        break;
      case ParameterType::eFloat:
        if (!number) wanted = "a number";
        break;
      case ParameterType::eBool:
        // The numbers 0 and 1 are accepted besides the words, but 2 is not.
        if (value.kind != ValueKind::eBool && !(number && (value.number == 0 || value.number == 1))) wanted = "true or false";
        break;
      case ParameterType::eFloat2:
      case ParameterType::eFloat3:
      case ParameterType::eFloat4:
        if (value.kind != ValueKind::eVector || value.vector.size() != VectorSize(parameter.type)) wanted = "{a, b, ...} of its size";
        break;
      case ParameterType::eTexture:
        break;
    }
    if (wanted != nullptr) m_tokens.FailAt(parameter.line, "parameter \"" + parameter.name + "\" takes " + wanted + " as its default");
  }

  // Only for the three vector types; anything else would come out as 4.
  static std::size_t VectorSize(ParameterType type) {
    return type == ParameterType::eFloat2 ? 2 : type == ParameterType::eFloat3 ? 3 : 4;
  }

  // Called with the '<' already taken. Annotation types may be any word, they are not looked up in
  // kTypes. If the text ends before the '>', ExpectWord fails, so the loop cannot run on.
  void ReadAnnotations(CEffectParameter& parameter) {
    while (!m_tokens.TakeSymbol('>')) {
      CEffectAnnotation annotation;
      annotation.type = m_tokens.ExpectWord("an annotation type");
      annotation.name = m_tokens.ExpectWord("an annotation name");
      m_tokens.Expect('=', "after the annotation name");
      annotation.value = ReadValue();
      m_tokens.Expect(';', "after the annotation");
      parameter.annotations.push_back(std::move(annotation));
    }
  }

  void ReadTechnique() {
    // Drops the word "technique", which Read has only peeked at.
    m_tokens.Take();
    CEffectTechnique technique;
    technique.name = m_tokens.ExpectWord("a technique name");
    m_tokens.Expect('{', "to open the technique");
    while (!m_tokens.TakeSymbol('}')) technique.passes.push_back(ReadPass());
    if (technique.passes.empty()) m_tokens.Fail("technique \"" + technique.name + "\" has no pass");
    m_effect.techniques.push_back(std::move(technique));
  }

  CEffectPass ReadPass() {
    if (m_tokens.ExpectWord("\"pass\"") != "pass") m_tokens.Fail("expected \"pass\"");
    CEffectPass pass;
    // The name is optional: both `pass P0 {` and `pass {` are read. A pass without states is
    // accepted, whereas a technique without passes is not.
    if (m_tokens.Peek().kind == TokenKind::eWord) pass.name = m_tokens.Take().text;
    m_tokens.Expect('{', "to open the pass");
    while (!m_tokens.TakeSymbol('}')) pass.states.push_back(ReadState());
    return pass;
  }

  // State = value;  or  State[n] = value;
  CStateAssignment ReadState() {
    CStateAssignment assignment;
    // Taken before the name is consumed, so a statement spread over several lines is reported at
    // its first.
    assignment.line = m_tokens.Peek().line;
    assignment.state = m_tokens.ExpectWord("a state name");
    if (m_tokens.TakeSymbol('[')) {
      if (m_tokens.Peek().kind != TokenKind::eNumber) m_tokens.Fail("expected a stage number");
      assignment.index = ParseStageNumber(m_tokens.Take());
      m_tokens.Expect(']', "after the stage number");
    }
    m_tokens.Expect('=', "after the state name");
    assignment.value = ReadValue();
    m_tokens.Expect(';', "after the state's value");
    return assignment;
  }

  CTokenizer m_tokens;
  CEffect m_effect;
};

}  // namespace

// The reader refers to both arguments, which live until the full expression ends; the returned
// effect has its own copies.
CEffect ParseEffect(const std::string& text, const std::string& fileName) {
  return CEffectReader(text, fileName).Read();
}

const char* ParameterTypeName(ParameterType type) {
  for (const TypeName& known : kTypes)
    if (known.type == type) return known.word;
  return "?";
}

}  // namespace Varnoth::Render
