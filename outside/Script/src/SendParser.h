#pragma once
// Text of message sends: statements ended by ".", `name := expression`, unary, binary and keyword
// sends, parentheses and literals (integers, floats, 'texts', #symbols, true, false, nil).
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Script/ScriptObject.h"

namespace Varnoth::Script {

struct SourcePosition {
  int line = 1;
  int column = 1;
};

// A problem in the text, at a position; its text reads "line:column: message".
class CSendError : public std::runtime_error {
public:
  CSendError(SourcePosition at, const std::string& message)
      : std::runtime_error(std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + message), at(at) {}
  SourcePosition at;
};

// Each send, assignment and pair of parentheses is one level of an expression, whatever deepens it:
// nesting, chains of sends or both. Parsing refuses a deeper one, so that neither parsing,
// evaluation nor destruction of a tree (all recursive) can exhaust the stack.
constexpr int maxExpressionDepth = 500;

struct SendNode {
  enum Kind { eLiteral, eSymbol, eName, eAssign, eSend } kind = eLiteral;
  SourcePosition at;
  int depth = 1;          // the levels of the text it was parsed from
  ScriptValue literal;    // eLiteral
  std::string name;       // eSymbol, eName, eAssign (the variable), eSend (the selector)
  std::unique_ptr<SendNode> receiver;  // eSend; the value of eAssign
  std::vector<std::unique_ptr<SendNode>> arguments;
};

using SendProgram = std::vector<std::unique_ptr<SendNode>>;

// Parses the whole text; raises CSendError at the first problem, "expression nested too deeply"
// where an expression goes beyond maxExpressionDepth.
SendProgram ParseSends(const std::string& text);

}  // namespace Varnoth::Script
