/*
 * Turns text into one tree per statement: the lexer cuts the whole text into tokens, then a
 * recursive descent parser consumes them. The token list closes with an end token, which the
 * parser needs to look ahead and to stop. Binding strength comes from the call order: Expression
 * handles assignment and calls KeywordSend, then come BinarySend, UnarySend and Primary, each
 * binding tighter than the one before. Nodes carry a depth that is checked while the tree grows.
 */
#include "SendParser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace Varnoth::Script {

namespace {

struct Token {
  enum Kind { eEnd, eIdentifier, eKeyword, eBinary, eAssign, eInteger, eFloat, eText, eSymbol, eOpen, eClose, ePeriod } kind;
  std::string text;
  SourcePosition at;
};

// The '\0' that Peek gives at the end is not in the list, so loops over operator characters stop
// there.
bool IsBinaryChar(char c) { return std::string("+-*/\\<>=~@%&?|,").find(c) != std::string::npos; }
// The cast is needed for bytes above 127, since isalpha on a negative char is undefined.
bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class CLexer {
public:
  explicit CLexer(const std::string& text) : m_text(text) {}

  std::vector<Token> Tokens() {
    std::vector<Token> tokens;
    do tokens.push_back(Next());
    while (tokens.back().kind != Token::eEnd);
    return tokens;
  }

private:
  // Past the end it gives '\0', so callers may look ahead without checking bounds.
  char Peek(std::size_t ahead = 0) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0'; }
  // Callers make sure that a character is left. Columns count bytes and start again at 1 after a
  // newline.
  char Take() {
    char c = m_text[m_at++];
    if (c == '\n') {
      ++m_position.line;
      m_position.column = 1;
    } else {
      ++m_position.column;
    }
    return c;
  }
  void SkipSpaceAndComments() {
    for (;;) {
      while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(Peek()))) Take();
      if (Peek() != '"') return;
      SourcePosition start = m_position;
      Take();
      while (m_at < m_text.size() && Peek() != '"') Take();
      if (m_at >= m_text.size()) throw CSendError(start, "unterminated comment");
      Take();
    }
  }

  Token Next() {
    Token token = Scan();
    // Set after Scan, so that Scan still sees whether the token before its own ended an operand.
    m_operandEnded = EndsAnOperand(token.kind);
    return token;
  }

  // Decides how a minus before digits is read: 3 -2 subtracts, because 3 ends an operand, while in
  // 3 * -2 the operator does not, so -2 is a number.
  static bool EndsAnOperand(Token::Kind kind) {
    switch (kind) {
      case Token::eIdentifier:
      case Token::eInteger:
      case Token::eFloat:
      case Token::eText:
      case Token::eSymbol:
      case Token::eClose: return true;
      default: return false;
    }
  }
  // A minus right before digits is a sign wherever no operand ends right before it.
  bool MinusBeforeDigits() const { return Peek() == '-' && std::isdigit(static_cast<unsigned char>(Peek(1))); }

  Token Scan() {
    SkipSpaceAndComments();
    Token token{Token::eEnd, "", m_position};
    if (m_at >= m_text.size()) return token;
    char c = Peek();
    if (IsIdentifierStart(c)) return Word(token);
    if (std::isdigit(static_cast<unsigned char>(c)) || (MinusBeforeDigits() && !m_operandEnded)) return Number(token);
    if (c == '\'') return Text(token);
    if (c == '#') return Symbol(token);
    if (c == ':' && Peek(1) == '=') {
      Take();
      Take();
      token.kind = Token::eAssign;
      return token;
    }
    Take();
    switch (c) {
      case '(': token.kind = Token::eOpen; return token;
      case ')': token.kind = Token::eClose; return token;
      case '.': token.kind = Token::ePeriod; return token;
      default: break;
    }
    if (!IsBinaryChar(c)) throw CSendError(token.at, std::string("unexpected character '") + c + "'");
    token.kind = Token::eBinary;
    token.text = c;
    // An operator ends before a signed number: "3+-2" adds -2.
    while (IsBinaryChar(Peek()) && !MinusBeforeDigits()) token.text += Take();
    return token;
  }

  Token Word(Token token) {
    while (IsIdentifierChar(Peek())) token.text += Take();
    token.kind = Token::eIdentifier;
    // x:=3 must give the name x and an assignment, not the keyword x:, hence the look at the
    // character after the colon.
    if (Peek() == ':' && Peek(1) != '=') {
      token.text += Take();
      token.kind = Token::eKeyword;
    }
    return token;
  }

  Token Number(Token token) {
    if (Peek() == '-') token.text += Take();
    while (std::isdigit(static_cast<unsigned char>(Peek()))) token.text += Take();
    token.kind = Token::eInteger;
    // A period is a decimal point only before a digit, so "3." is the integer 3 and the end of a
    // statement.
    if (Peek() == '.' && std::isdigit(static_cast<unsigned char>(Peek(1)))) {
      token.text += Take();
      while (std::isdigit(static_cast<unsigned char>(Peek()))) token.text += Take();
      token.kind = Token::eFloat;
    }
    // An exponent makes a float even without a fraction, as in 2e3. In 2e no digits follow, so the
    // e is left to become a separate word.
    if (Peek() == 'e' && (std::isdigit(static_cast<unsigned char>(Peek(1))) || (Peek(1) == '-' && std::isdigit(static_cast<unsigned char>(Peek(2)))))) {
      token.text += Take();
      if (Peek() == '-') token.text += Take();
      while (std::isdigit(static_cast<unsigned char>(Peek()))) token.text += Take();
      token.kind = Token::eFloat;
    }
    return token;
  }

  Token Text(Token token) {
    Take();
    for (;;) {
      if (m_at >= m_text.size()) throw CSendError(token.at, "unterminated text");
      char c = Take();
      if (c == '\'') {
        // A doubled quote stands for one quote inside the text: 'it''s' gives it's.
        if (Peek() != '\'') break;
        Take();
      }
      token.text += c;
    }
    token.kind = Token::eText;
    return token;
  }

  Token Symbol(Token token) {
    Take();
    while (IsIdentifierChar(Peek()) || Peek() == ':') token.text += Take();
    if (token.text.empty())
      while (IsBinaryChar(Peek())) token.text += Take();
    if (token.text.empty()) throw CSendError(token.at, "a symbol needs a name");
    token.kind = Token::eSymbol;
    return token;
  }

  const std::string& m_text;
  std::size_t m_at = 0;
  SourcePosition m_position;
  bool m_operandEnded = false;
};

class CParser {
public:
  explicit CParser(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

  // The last period is optional and repeated ones are skipped, but a period before the first
  // statement is refused as a missing expression. Empty text gives an empty program.
  SendProgram Program() {
    SendProgram program;
    while (Current().kind != Token::eEnd) {
      program.push_back(Expression(0));
      if (Current().kind == Token::eEnd) break;
      Expect(Token::ePeriod, "expected '.' after a statement");
      while (Current().kind == Token::ePeriod) Advance();
    }
    return program;
  }

private:
  const Token& Current() const { return m_tokens[m_position]; }
  // Answers the current token and steps past it, except at the end token, where it stays so that
  // the index cannot leave the list.
  const Token& Advance() { return m_tokens[m_position < m_tokens.size() - 1 ? m_position++ : m_position]; }
  void Expect(Token::Kind kind, const char* message) {
    if (Current().kind != kind) throw CSendError(Current().at, message);
    Advance();
  }

  // Refuses a level that would take the expression beyond the limit, at the level's own position.
  static void Limit(int depth, SourcePosition at) {
    if (depth > maxExpressionDepth) throw CSendError(at, "expression nested too deeply");
  }
  // A send or an assignment is one level above the deepest of its parts.
  static std::unique_ptr<SendNode> Measured(std::unique_ptr<SendNode> node) {
    int deepest = node->receiver->depth;
    for (const auto& argument : node->arguments) deepest = std::max(deepest, argument->depth);
    // Literals and names have depth 1, so a + b has depth 2 and a + b + c has depth 3.
    node->depth = deepest + 1;
    Limit(node->depth, node->at);
    return node;
  }

  // `around` counts the parentheses and assignments around the text being parsed: the recursion
  // goes only through them, and each, with at least one level inside, must fit.
  std::unique_ptr<SendNode> Expression(int around) {
    if (Current().kind == Token::eIdentifier && m_tokens[m_position + 1].kind == Token::eAssign) {
      auto node = std::make_unique<SendNode>();
      node->kind = SendNode::eAssign;
      node->at = Current().at;
      // Counts the assignment itself and at least one level inside it. With a limit of 500, around
      // may be 498 here but not 499, and checking before the recursion keeps the stack bounded.
      Limit(around + 2, node->at);
      node->name = Advance().text;
      Advance();
      node->receiver = Expression(around + 1);
      return Measured(std::move(node));
    }
    return KeywordSend(around);
  }

  std::unique_ptr<SendNode> KeywordSend(int around) {
    std::unique_ptr<SendNode> receiver = BinarySend(around);
    if (Current().kind != Token::eKeyword) return receiver;
    auto node = std::make_unique<SendNode>();
    node->kind = SendNode::eSend;
    node->at = Current().at;
    // The keyword parts join into one selector: a at: 1 put: 2 sends at:put: with two arguments.
    // An argument that is itself a keyword send needs parentheses.
    while (Current().kind == Token::eKeyword) {
      node->name += Advance().text;
      node->arguments.push_back(BinarySend(around));
    }
    node->receiver = std::move(receiver);
    return Measured(std::move(node));
  }

  std::unique_ptr<SendNode> BinarySend(int around) {
    std::unique_ptr<SendNode> left = UnarySend(around);
    // Operators have no precedence among themselves and group to the left, so 2 + 3 * 4 parses as
    // (2 + 3) * 4.
    while (Current().kind == Token::eBinary) {
      auto node = std::make_unique<SendNode>();
      node->kind = SendNode::eSend;
      node->at = Current().at;
      node->name = Advance().text;
      node->receiver = std::move(left);
      node->arguments.push_back(UnarySend(around));
      left = Measured(std::move(node));
    }
    return left;
  }

  std::unique_ptr<SendNode> UnarySend(int around) {
    std::unique_ptr<SendNode> receiver = Primary(around);
    // Each word wraps the receiver built so far, so a b c sends c to the result of a b.
    while (Current().kind == Token::eIdentifier) {
      auto node = std::make_unique<SendNode>();
      node->kind = SendNode::eSend;
      node->at = Current().at;
      node->name = Advance().text;
      node->receiver = std::move(receiver);
      receiver = Measured(std::move(node));
    }
    return receiver;
  }

  std::unique_ptr<SendNode> Primary(int around) {
    const Token& token = Current();
    auto node = std::make_unique<SendNode>();
    node->at = token.at;
    switch (token.kind) {
      case Token::eOpen: {
        Limit(around + 2, token.at);
        Advance();
        // Parentheses leave no node of their own: the inner expression takes the place of this
        // one, one level deeper, so (3) has depth 2.
        node = Expression(around + 1);
        Expect(Token::eClose, "expected ')'");
        Limit(++node->depth, token.at);
        return node;
      }
      case Token::eIdentifier:
        node->literal = Constant(token.text, node->kind);
        node->name = token.text;
        Advance();
        return node;
      case Token::eInteger: node->literal = Integer(token); break;
      case Token::eFloat: node->literal = ScriptValue::Float(std::strtod(token.text.c_str(), nullptr)); break;
      case Token::eText: node->literal = ScriptValue::Text(token.text); break;
      case Token::eSymbol:
        node->kind = SendNode::eSymbol;
        node->name = token.text;
        break;
      case Token::eEnd: throw CSendError(token.at, "expected an expression before the end");
      default: throw CSendError(token.at, "expected an expression");
    }
    Advance();
    return node;
  }

  // true, false and nil are literals; every other word is a name.
  static ScriptValue Constant(const std::string& word, SendNode::Kind& kind) {
    // The kind goes out through the reference, because nil and a name both answer an empty value.
    kind = SendNode::eLiteral;
    if (word == "true") return ScriptValue::Bool(true);
    if (word == "false") return ScriptValue::Bool(false);
    if (word == "nil") return ScriptValue();
    kind = SendNode::eName;
    return ScriptValue();
  }

  static ScriptValue Integer(const Token& token) {
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would refuse a valid
    // number. The sign is part of the token, so -9223372036854775808 is accepted while the same
    // digits without the minus are refused.
    errno = 0;
    long long value = std::strtoll(token.text.c_str(), nullptr, 10);
    if (errno == ERANGE) throw CSendError(token.at, "integer out of range");
    return ScriptValue::Int(value);
  }

  std::vector<Token> m_tokens;
  std::size_t m_position = 0;
};

}  // namespace

SendProgram ParseSends(const std::string& text) { return CParser(CLexer(text).Tokens()).Program(); }

}  // namespace Varnoth::Script
