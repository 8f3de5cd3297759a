// The line interpreter: a line is a comment, an assignment to a property, a property to show, or a
// command object to run.
#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>

#include "ConfigSystem.h"
#include "ControlCenter.h"
#include "ErrorHandler.h"
#include "console/CommandHistory.h"
#include "console/ConsoleAccess.h"

namespace Varnoth::Core {

namespace {

constexpr char kPrompt[] = "Varnoth_$ ";
constexpr std::size_t kWholeEcho = 257;    // the longest line echoed with both newlines
constexpr std::size_t kEchoKept = 252;     // what is kept of a longer one

// The first token of a line ends at a blank or an opening parenthesis.
bool EndsKey(char c) { return c == ' ' || c == '('; }

bool IsNumberOrTextOrFlag(const std::type_info& type) {
  return type == typeid(std::string) || type == typeid(Long) || type == typeid(bool) || type == typeid(float);
}

std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                       &std::free);
  return status == 0 && readable ? readable.get() : type.name();
}

// The key's last component: what a command object is told its command is.
const char* LastComponent(const char* key) {
  const char* dot = std::strrchr(key, '.');
  return dot != nullptr ? dot + 1 : key;
}

Long ToLong(const char* text) {
  long long value = std::strtoll(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<Long>(value);
}

}  // namespace

void CControlCenter::ParseCmd(const char* line) {
  CValueScope<Long> depth(m_indentationDepth, 0, m_indentationDepth);
  if (m_echo) {
    m_history->Store(line);
    EchoLine(line);
  }
  std::size_t start = 0;
  while (line[start] != '\0' && EndsKey(line[start])) ++start;
  if (line[start] == '\0' || line[start] == '#') return;
  std::size_t end = start;
  while (line[end] != '\0' && !EndsKey(line[end])) ++end;
  const std::string key(line + start, end - start);
  const char* after = line + end;
  // A parenthesis right after the key, or after a single blank, or nothing at all: the key is run.
  if (after[0] == '\0' || after[0] == '(' || after[1] == '(') {
    Execute(key.c_str(), after);
  } else {
    Assign(key.c_str(), after + 1);
  }
}

void CControlCenter::EchoLine(const char* line) {
  std::size_t length = std::strlen(line);
  std::string echo = std::string("\n") + kPrompt;
  if (length <= kWholeEcho) {
    echo.append(line).append("\n");
  } else if (length == kWholeEcho + 1) {
    echo.append(line);
  } else {
    echo.append(line, kEchoKept).append("[...]\n");
  }
  Log(eMsgEcho, "", "%s", echo.c_str());
}

// "key = value": the value is what follows the blank after "=", up to a line feed.
void CControlCenter::Assign(const char* key, const char* rest) {
  while (*rest == ' ') ++rest;
  std::size_t operatorLength = std::strcspn(rest, " ");
  if (operatorLength != 1 || rest[0] != '=') {
    Log(eMsgError, "", "usage: <property name> = <value>");
    return;
  }
  CConfigSystem& config = Config();
  if (!config.ExistProperty(key)) {
    Log(eMsgError, "", "Property <%s> doesn't exist", key);
    return;
  }
  CProperty& property = config.GetProperty(key);
  if ((property.GetAttributes() & (CProperty::eReadOnly | CProperty::ePrivate)) != 0) {
    Log(eMsgError, "", "Property <%s> cannot be set", key);
    return;
  }
  const char* value = rest[1] != '\0' ? rest + 2 : rest + 1;
  std::string text(value, std::strcspn(value, "\n"));
  if (text.empty()) {
    Log(eMsgError, "", "usage: <property name> = <value>");
    return;
  }
  String2Property(property, text);
}

// The key alone shows a value or runs a command; "key(arguments)" hands the arguments over.
void CControlCenter::Execute(const char* key, const char* after) {
  std::string arguments;
  if (after[0] != '\0') {
    const char* open = after[0] == '(' ? after : after + 1;
    arguments.assign(open + 1, std::strcspn(open + 1, ")"));
  }
  CConfigSystem& config = Config();
  if (!config.ExistProperty(key)) {
    Log(eMsgError, "", "Property <%s> doesn't exist", key);
    return;
  }
  CProperty& property = config.GetProperty(key);
  if ((property.GetAttributes() & CProperty::ePrivate) != 0) {
    Log(eMsgError, "", "Command <%s> is private and cannot be executed", key);
    return;
  }
  ICommon* object = property.GetInterface(ICommon::iid);
  if (object == nullptr) {
    std::string value;
    Property2String(value, property);
    Log(eMsgNormal, "", "%s = %s", property.GetName(), value.c_str());
    return;
  }
  AutoPtr<ICommon> held(object);
  AutoPtr<ICommand> command = held;
  if (command.Get() == nullptr) {
    Log(eMsgError, "", "Property <%s> cannot be executed", key);
    return;
  }
  std::string commandLine = LastComponent(key);
  if (!arguments.empty()) commandLine.append(" ").append(arguments);
  command->Exec(commandLine.c_str());
}

bool CControlCenter::Property2String(std::string& text, CProperty& property) {
  const std::type_info& type = property.GetType();
  if (!IsNumberOrTextOrFlag(type)) {
    Raise(Format("Can't convert type <%s> to String", TypeName(type).c_str()));
  }
  if (type == typeid(std::string)) {
    text = property.GetValue<std::string>();
  } else if (type == typeid(Long)) {
    text = std::to_string(property.GetValue<Long>());
  } else if (type == typeid(bool)) {
    text = property.GetValue<bool>() ? "true" : "false";
  } else {
    text = Format("%f", static_cast<double>(property.GetValue<float>()));
  }
  return true;
}

bool CControlCenter::String2Property(CProperty& property, const std::string& text) {
  const std::type_info& type = property.GetType();
  if (type == typeid(std::string)) {
    property.SetValue(text);
  } else if (type == typeid(Long)) {
    property.SetValue(ToLong(text.c_str()));
  } else if (type == typeid(bool)) {
    if (text != "true" && text != "false") Raise(Format("Boolean value <%s> doesn't exist", text.c_str()));
    property.SetValue(text == "true");
  } else if (type == typeid(float)) {
    property.SetValue(std::strtof(text.c_str(), nullptr));
  } else {
    Raise(Format("Can't convert <%s> to any known type", text.c_str()));
  }
  return true;
}

}  // namespace Varnoth::Core
