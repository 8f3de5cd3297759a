// The console's own commands, published as hidden command properties at the root of the tree.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "ControlCenter.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "SimpleParser.h"
#include "console/ConsoleAccess.h"

namespace Varnoth::Core {

namespace {

// The parser is built from this list and Exec compares the index it reports with CommandIndex, so
// a word and its enumerator must keep the same position: ls is 0, Toggle is 4, RegisterDirectory
// is 7.
constexpr char kCommandWords[] = "ls rm ExecScript ExecLine Toggle Iterate CreateProperty RegisterDirectory";
enum CommandIndex : Long { eLs, eRm, eExecScript, eExecLine, eToggle, eIterate, eCreateProperty, eRegisterDirectory };
// The command properties, in the order they are published.
constexpr const char* kCommandKeys[] = {"ExecScript", "ExecLine", "Toggle", "Iterate",
                                        "ls", "rm", "CreateProperty", "RegisterDirectory"};
constexpr std::size_t kLineSize = 1024;

// One matching bit is enough, so RemoveProperty can pass two attributes at once and refuse a
// property that has either.
bool HasAttribute(const CProperty& property, Long bits) { return (property.GetAttributes() & bits) != 0; }

// A float list value as the integer it stands for, truncated toward zero and held to 32 bits.
Long TruncateToLong(float value) {
  // NaN compares false with both limits below and would otherwise reach the cast, which is
  // undefined for it.
  if (std::isnan(value)) return 0;
  // As a float this limit rounds up to 2147483648, so `>=` is needed to catch that value. The next
  // lower float, 2147483520, still fits the cast.
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<Long>(value);
}

// The list value after the one equal to `current`; the first when none is equal.
template <class T, class Convert>
T NextInList(T current, const float* values, Long count, Convert convert) {
  // The first match wins and the index wraps: in the list 1, 2, 3 a current value of 3 matches at
  // i = 2, and (2 + 1) % 3 leads back to 1. The compared and the returned value go through the
  // same conversion, so a result stored by one call is found again by the next.
  for (Long i = 0; i < count; ++i) {
    if (convert(values[i]) == current) return convert(values[(i + 1) % count]);
  }
  // Reads the first value without a check; `count` must be at least 1, which Iterate ensures
  // before it calls.
  return convert(values[0]);
}

// A directory typed into the console stays below the program's folder.
bool IsConfinedDirectory(const char* directory) {
  if (directory[0] == '/' || directory[0] == '\\') return false;
  // The test for the terminator comes first so that an empty name is not read past its end.
  if (directory[0] != '\0' && directory[1] == ':') return false;  // a drive letter
  std::string path = directory;
  std::size_t start = 0;
  // With `<=` the component after the last separator is checked too; `start` then becomes size + 1
  // and ends the loop. For "a/../b" the components are "a" and then "..", which refuses the path.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    // Compares the whole component, so a folder named "..data" passes while ".." is refused at any
    // depth.
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

// Parses the line once and passes either its first parameter or the whole parser to the handler.
// `first` is never null, but rm passes GetParam(0) itself because RemoveProperty answers a null
// key with its usage text. An index without a case does nothing.
void CControlCenter::Exec(const char* line) {
  CSimpleParser parser(kCommandWords, line);
  const char* first = parser.GetNumParams() > 0 ? parser.GetParam(0) : "";
  switch (parser.m_commandIndex) {
    case eLs:
      return ListDomain(first);
    case eRm:
      return RemoveProperty(parser.GetParam(0));
    case eExecScript:
      return ExecScript(first);
    case eExecLine:
      return ExecLine(parser);
    case eToggle:
      return ToggleCommand(parser);
    case eIterate:
      return IterateCommand(parser);
    case eCreateProperty:
      return CreateProperty(parser);
    case eRegisterDirectory:
      if (parser.GetNumParams() > 0) RegisterDirectory(first);
      return;
  }
}

// Object pointers stand out from plain values; an object held by an AutoPtr counts as a value.
CControlCenter::MsgType CControlCenter::ListedType(const CProperty& property) {
  return property.GetType() == typeid(ICommon*) ? eMsgObjectProperty : eMsgProperty;
}

// Callers use this inside their catch blocks. `what` is printed through "%s", so a percent sign in
// a typed line stays plain text. A critical failure is thrown on after it is logged, so an outer
// handler such as the one in RunTypedLine can report it again.
void CControlCenter::ReportFailure(const char* what, const CException& failure) {
  Log(eMsgError, "", "%s", what);
  Log(eMsgError, "", "Error description: %s", failure.GetDescription());
  Log(eMsgError, "", "%s", "");
  if (failure.GetCriticalFlag()) throw failure;
}

// Lists the domain's visible properties and its sub-domains, one level deeper than the heading.
// The depth stays raised: the interpreter puts it back after the line.
void CControlCenter::ListDomain(const char* name) {
  CPropertyDomain* domain = Config().FindSubDomain(name);
  if (domain == nullptr) {
    Log(eMsgError, "", "Domain <%s> doesn't exist", name);
    return;
  }
  Log(eMsgNormal, "", "Properties and Methods");
  ++m_indentationDepth;
  bool listed = false;
  for (auto it = domain->GetPropertyIterator(); !it.End(); it.Next()) {
    const CProperty& property = *it.GetValue();
    // The console's own commands are published as hidden, so they don't show up here. `listed` is
    // set only after this test, and a domain with nothing but hidden properties therefore shows
    // <empty>.
    if (HasAttribute(property, CProperty::eHidden)) continue;
    Log(ListedType(property), "", "%s", it.GetKey());
    listed = true;
  }
  if (!listed) Log(eMsgProperty, "", "<empty>");
  // Back to the depth of the first heading, so that both headings line up.
  --m_indentationDepth;
  Log(eMsgNormal, "", "SubDomains");
  ++m_indentationDepth;
  auto subDomains = domain->GetSubDomainIterator();
  if (subDomains.End()) Log(eMsgSubDomain, "", "<empty>");
  for (; !subDomains.End(); subDomains.Next()) Log(eMsgSubDomain, "", "%s", subDomains.GetKey());
}

void CControlCenter::RemoveProperty(const char* key) {
  if (key == nullptr) {
    Log(eMsgError, "", "usage: rm <name of the property>");
    return;
  }
  CConfigSystem& config = Config();
  // GetProperty is called only once the key is known to exist; Toggle and Iterate keep the same
  // order.
  if (!config.ExistProperty(key)) {
    Log(eMsgError, "", "Property <%s> doesn't exist", key);
    return;
  }
  // Either attribute is enough to refuse. The published window handle has both, so rm can't take
  // it away.
  if (HasAttribute(config.GetProperty(key), CProperty::eReadOnly | CProperty::ePrivate)) {
    Log(eMsgError, "", "Property <%s> cannot be removed", key);
    return;
  }
  config.RemoveProperty(key);
  Log(eMsgNormal, "", "Removed %s", key);
}

// The parameters come back joined by ", ": a line with blanks or commas must be quoted.
void CControlCenter::ExecLine(const CSimpleParser& parameters) {
  if (parameters.GetNumParams() == 0) return;
  char line[kLineSize];
  BoundedCopy(line, kLineSize, parameters.GetParam(0));
  // Parameters "a" and "b" become the line "a, b".
  for (Long i = 1; i < parameters.GetNumParams(); ++i) {
    BoundedAppend(line, kLineSize, ", ");
    BoundedAppend(line, kLineSize, parameters.GetParam(i));
  }
  // Drops trailing blanks from the end backwards; `end > 0` stops the loop when the line is empty
  // or all blanks.
  for (std::size_t end = std::strlen(line); end > 0 && line[end - 1] == ' '; --end) line[end - 1] = '\0';
  CValueScope<bool> silent(m_echo, false, true);
  try {
    ParseCmd(line);
  } catch (const CException& failure) {
    ReportFailure((std::string("Can't execute line ") + line).c_str(), failure);
  }
}

void CControlCenter::ToggleCommand(const CSimpleParser& parameters) {
  if (parameters.GetNumParams() != 1) {
    Log(eMsgError, "", "usage: Toggle(<property name>)");
    return;
  }
  const char* key = parameters.GetParam(0);
  try {
    Toggle(key);
  } catch (const CException& failure) {
    ReportFailure((std::string("Can't toggle property <") + key + ">").c_str(), failure);
  }
}

void CControlCenter::IterateCommand(const CSimpleParser& parameters) {
  if (parameters.GetNumParams() < 2) {
    Log(eMsgError, "", "usage: Iterate(<property name>, <list of values>)");
    return;
  }
  char key[kLineSize];
  BoundedCopy(key, kLineSize, parameters.GetParam(0));
  std::vector<float> values;
  // Parameter 0 is the key, so Iterate(x, 1, 2) yields two values. The count check above
  // guarantees at least one.
  for (Long i = 1; i < parameters.GetNumParams(); ++i) values.push_back(parameters.GetFloatParam(i));
  try {
    Iterate(key, values.data(), static_cast<Long>(values.size()));
  } catch (const CException& failure) {
    ReportFailure((std::string("Can't iterate property <") + key + ">").c_str(), failure);
  }
}

void CControlCenter::CreateProperty(const CSimpleParser& parameters) {
  if (parameters.GetNumParams() < 2) {
    Log(eMsgError, "", "usage: CreateProperty(<property type>, <property name>) or");
    Log(eMsgError, "", "       CreateProperty(<property type>, <property name>, <property value>)");
    return;
  }
  std::string type = parameters.GetParam(0);
  // Only ASCII letters are lowered, whatever the locale, so "Int32" and "INT32" both match. The
  // error message below prints the type as it was typed.
  for (char& c : type) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const char* key = parameters.GetParam(1);
  // With two parameters the property starts as 0, 0.0, an empty string or false, depending on its
  // type.
  const bool withValue = parameters.GetNumParams() == 3;
  CConfigSystem& config = Config();
  try {
    if (type == "int32") {
      config.AddProperty(key, withValue ? parameters.GetIntParam(2) : Long{0}, CProperty::eNone);
    } else if (type == "float") {
      config.AddProperty(key, withValue ? parameters.GetFloatParam(2) : 0.0f, CProperty::eNone);
    } else if (type == "string") {
      // Passed as a std::string and not as a character pointer, so that the property takes a
      // string value.
      config.AddProperty(key, std::string(withValue ? parameters.GetParam(2) : ""), CProperty::eNone);
    } else if (type == "bool") {
      config.AddProperty(key, withValue && parameters.GetBoolParam(2), CProperty::eNone);
    } else {
      Log(eMsgError, "", "Type <%s> isn't defined", parameters.GetParam(0));
    }
  } catch (const CException& failure) {
    ReportFailure((std::string("Can't create property <") + key + ">").c_str(), failure);
  }
}

// Only folders below the current one: a typed line must not load code from anywhere on the disk.
void CControlCenter::RegisterDirectory(const char* directory) {
  if (!IsConfinedDirectory(directory)) {
    Log(eMsgError, "", "Directory <%s> refused", directory);
    return;
  }
  CKernel::GetInstance().RegisterDirectory(directory);
}

void CControlCenter::Toggle(const char* key) {
  CConfigSystem& config = Config();
  if (!config.ExistProperty(key)) {
    Log(eMsgError, "", "Property <%s> doesn't exist", key);
    return;
  }
  CProperty& property = config.GetProperty(key);
  if (property.GetType() != typeid(bool)) {
    Log(eMsgError, "", "Property <%s> can't be toggled", key);
    return;
  }
  ToggleBool(key, property);
}

// Shared by Toggle and Iterate, which have both checked that the type is bool. The reference leads
// into the property, so the flip changes it directly.
void CControlCenter::ToggleBool(const char* key, CProperty& property) {
  bool& value = property.GetValue<bool>();
  value = !value;
  Log(eMsgNormal, "", "%s = %s", key, value ? "true" : "false");
}

void CControlCenter::Iterate(const char* key, const float* values, Long count) {
  CConfigSystem& config = Config();
  if (!config.ExistProperty(key)) {
    Log(eMsgError, "", "Property <%s> doesn't exist", key);
    return;
  }
  CProperty& property = config.GetProperty(key);
  const std::type_info& type = property.GetType();
  // A bool has only two states, so the value list is ignored and may even be empty.
  if (type == typeid(bool)) return ToggleBool(key, property);
  if (type != typeid(Long) && type != typeid(float)) {
    Log(eMsgError, "", "Property <%s> can't be iterated", key);
    return;
  }
  if (count <= 0) Raise(Format("Iterate(\"%s\") needs at least one value", key));
  if (type == typeid(Long)) {
    Long& value = property.GetValue<Long>();
    // List values are truncated before they are compared: with the list 1, 2, 3.7 a property at 2
    // becomes 3, and the next call finds 3 again and wraps to 1.
    value = NextInList(value, values, count, TruncateToLong);
    Log(eMsgNormal, "", "%s = %d", key, static_cast<int>(value));
  } else {
    float& value = property.GetValue<float>();
    // The comparison is exact, so a property that is slightly off every listed value starts again
    // at the first.
    value = NextInList(value, values, count, [](float v) { return v; });
    Log(eMsgNormal, "", "%s = %.3f", key, static_cast<double>(value));
  }
}

void CControlCenter::RegisterFunctions() {
  CConfigSystem& config = Config();
  // The static type must be ICommon*, because ListedType recognises objects by exactly that type.
  // Every key gets this same console; Exec tells the commands apart by the word in the line.
  ICommon* command = static_cast<ICommand*>(this);
  for (const char* key : kCommandKeys) config.AddProperty(key, command, CProperty::eHidden);
}

void CControlCenter::UnregisterFunctions() {
  CConfigSystem& config = Config();
  for (const char* key : kCommandKeys) {
    // A command may already be gone: it is published as hidden but neither read-only nor private,
    // so rm accepts it.
    if (config.ExistProperty(key)) config.RemoveProperty(key);
  }
}

}  // namespace Varnoth::Core
