// Configuration text files: whitespace-separated tokens, a name and a value per property, nested
// domains as a name and a block in braces, "#" comments to the end of the line.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "ConfigSystem.h"
#include "FileSystem.h"
#include "Kernel.h"
#include "Logger.h"
#include "VirtualFileSystem.h"

namespace Varnoth::Core {

namespace {

constexpr Long kMaxBlockDepth = 256;  // a crafted file must not exhaust the stack
const char kLineEnd[] = "\r\n";

bool IsSeparator(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// A comment runs to the next carriage return, which it takes with the line feed after it.
const char* SkipComment(const char* c) {
  while (*c != '\0' && *c != '\r') ++c;
  if (*c == '\r') ++c;
  if (*c == '\n') ++c;
  return c;
}

// Numbers as the C library reads them, saturated instead of undefined when they overflow.
Long ToLong(const std::string& text) {
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > std::numeric_limits<Long>::max()) return std::numeric_limits<Long>::max();
  if (value < std::numeric_limits<Long>::min()) return std::numeric_limits<Long>::min();
  return static_cast<Long>(value);
}

Int64 ToInt64(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

float ToFloat(const std::string& text) {
  double value = std::strtod(text.c_str(), nullptr);
  if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// Passes writes on to a file and remembers whether any of them fell short.
class CWriteCheckedFile : public CObject<CBaseObject, FileSystem::IFile> {
public:
  explicit CWriteCheckedFile(FileSystem::IFile* file) : m_file(file) {}
  const char* GetName() override { return "CWriteCheckedFile"; }
  FileSystem::FileDescription GetDescription() override { return m_file->GetDescription(); }
  ULong GetSize() override { return m_file->GetSize(); }
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  ULong Read(void* buffer, ULong bytes) override { return m_file->Read(buffer, bytes); }
  ULong Write(const void* buffer, ULong bytes) override {
    ULong written = m_file->Write(buffer, bytes);
    m_complete = m_complete && written == bytes;
    return written;
  }
  bool Close() override { return m_complete = m_file->Close() && m_complete; }

private:
  AutoPtr<FileSystem::IFile> m_file;
  bool m_complete = true;
};

void Write(FileSystem::IFile& file, const char* text) { file.Write(text, static_cast<ULong>(std::strlen(text))); }

void WriteIndent(FileSystem::IFile& file, short level) {
  for (short i = 0; i < level; ++i) file.Write("\t", 1);
}

void WriteLineEnd(FileSystem::IFile& file) {
  file.Write(&kLineEnd[0], 1);
  file.Write(&kLineEnd[1], 1);
}

// A float as text that reads back to the same value, and as a float: it always holds a '.'.
std::string FloatText(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
  std::string text = buffer;
  if (text.find('.') != std::string::npos) return text;
  std::size_t exponent = text.find('e');
  return exponent == std::string::npos ? text + ".0" : text.insert(exponent, ".0");
}

// A domain's entries ordered by name, so that a saved file does not change with the hash maps.
template <class Iterator>
auto SortedByName(Iterator it) {
  using Entry = std::pair<const char*, decltype(&*it.GetValue())>;  // the name, the object itself
  std::vector<Entry> entries;
  for (; !it.End(); it.Next()) entries.emplace_back(it.GetKey(), &*it.GetValue());
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return std::strcmp(a.first, b.first) < 0; });
  std::vector<typename Entry::second_type> sorted;
  for (const Entry& entry : entries) sorted.push_back(entry.second);
  return sorted;
}

void LogLine(const char* text) {
  if (ILogger* logger = CKernel::GetInstance().GetLogger()) logger->Log(ILogger::eMsgInfo, "CConfigSystem", "%s", text);
}

}  // namespace

void CConfigSystem::LoadFromFile(const char* fileName) {
  std::string text = CKernel::GetInstance().GetVirtualFileSystem()->ReadWholeFile(fileName);
  m_loadDepth = 0;
  LoadPropertiesOfDomain(text.c_str(), "", nullptr);
}

Long CConfigSystem::NextToken(const char* text, std::string& token) {
  const char* c = text;
  for (;;) {
    while (IsSeparator(*c)) ++c;
    if (*c != '#') break;
    c = SkipComment(c + 1);
  }
  token.clear();
  if (*c == '\0') return 0;
  const char* start = c;
  while (*c != '\0' && !IsSeparator(*c) && *c != '#') ++c;
  token.assign(start, c);
  if (*c == '#') {
    c = SkipComment(c + 1);
  } else if (*c != '\0') {
    ++c;
  }
  return static_cast<Long>(c - text);
}

Long CConfigSystem::LoadPropertiesOfDomain(const char* text, const char* domainName, CPropertyDomain* parent) {
  CPropertyDomain* domain = &m_root;
  if (parent != nullptr) {
    domain = parent->FindSubDomain(domainName);
    if (domain == nullptr) {
      domain = new CPropertyDomain(domainName);
      parent->AddSubDomain(domain);
      domain->Release();
    }
  }
  auto syntaxError = [&] {
    Raise(Format("Syntax Error in configuration file loading domain %s", domainName));
  };
  if (++m_loadDepth > kMaxBlockDepth) syntaxError();
  const char* position = text;
  std::string name, value;
  for (;;) {
    Long used = NextToken(position, name);
    if (used == 0) {
      if (parent != nullptr) syntaxError();
      break;
    }
    position += used;
    if (name == "}") {
      // A "}" that closes no block would silently drop the rest of the file.
      if (parent == nullptr) syntaxError();
      break;
    }
    used = NextToken(position, value);
    if (used == 0) syntaxError();
    position += used;
    if (value == "{") {
      position += LoadPropertiesOfDomain(position, name.c_str(), domain);
    } else {
      LoadProperty(name, value, domain);
    }
  }
  --m_loadDepth;
  return static_cast<Long>(position - text);
}

void CConfigSystem::LoadProperty(const std::string& name, std::string& value, CPropertyDomain* domain) {
  const char* key = name.c_str();
  if (domain->ExistProperty(key)) {
    CProperty& property = domain->GetProperty(key);
    // A file must not change what its owner protects.
    if ((property.GetAttributes() & (CProperty::eReadOnly | CProperty::ePrivate)) != 0) {
      LogLine(Format("Property %s is protected; the configuration file's value is ignored", key));
      return;
    }
    String2Property(property, value);
    return;
  }
  const auto fromFile = static_cast<CProperty::AttributeType>(CProperty::eFromTextFile);
  if (value[0] == '"') {
    // The first and the last character go, whatever the last one is.
    domain->AddProperty(key, value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string(), fromFile);
  } else if (value == "true" || value == "false") {
    domain->AddProperty(key, value == "true", fromFile);
  } else if (value.find('.') != std::string::npos) {
    domain->AddProperty(key, ToFloat(value), CProperty::eNone);
  } else {
    domain->AddProperty(key, ToLong(value), CProperty::eNone);
  }
}

bool CConfigSystem::String2Property(CProperty& property, std::string& text) {
  const std::type_info& type = property.GetType();
  if (type == typeid(std::string)) {
    property.SetValue(text);
  } else if (type == typeid(Long)) {
    property.SetValue(ToLong(text));
  } else if (type == typeid(Int64)) {
    property.SetValue(ToInt64(text));
  } else if (type == typeid(bool)) {
    if (text != "true" && text != "false") {
      Raise(Format("The boolean value %s doesn't exist", text.c_str()));
    }
    property.SetValue(text == "true");
  } else if (type == typeid(float)) {
    property.SetValue(ToFloat(text));
  } else {
    return false;
  }
  return true;
}

bool CConfigSystem::Property2String(std::string& text, CProperty* property) {
  const std::type_info& type = property->GetType();
  char buffer[1024];
  if (type == typeid(std::string)) {
    text = property->GetValue<std::string>();
  } else if (type == typeid(Long)) {
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(property->GetValue<Long>()));
    text = buffer;
  } else if (type == typeid(Int64)) {
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(property->GetValue<Int64>()));
    text = buffer;
  } else if (type == typeid(bool)) {
    text = property->GetValue<bool>() ? "true" : "false";
  } else if (type == typeid(float)) {
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(property->GetValue<float>()));
    text = buffer;
  } else {
    return false;
  }
  return true;
}

void CConfigSystem::SaveToFile(const char* fileName) {
  AutoPtr<CPropertyDomain> root(&m_root);
  AutoPtr<FileSystem::IFile> file = CKernel::GetInstance().GetVirtualFileSystem()->OpenFile(fileName, FileSystem::eFileWrite);
  if (file.Get() == nullptr) Raise(Format("Can't open %s, file not found", fileName));
  // A file that was not written whole is not replaced, and the caller must hear of it.
  AutoPtr<FileSystem::IFile> checked(new CWriteCheckedFile(file.Get()));
  checked->Release();
  SaveDomainToFile(root, checked, 0);
  if (!checked->Close()) Raise(Format("Can't write %s", fileName));
}

void CConfigSystem::SaveDomainToFile(AutoPtr<CPropertyDomain> domain, AutoPtr<FileSystem::IFile> file, short level) {
  bool named = domain.Get() != &m_root;
  short inner = level;
  if (named) {
    WriteIndent(*file, level);
    Write(*file, domain->GetDomainName());
    WriteLineEnd(*file);
    WriteIndent(*file, level);
    Write(*file, "{");
    WriteLineEnd(*file);
    ++inner;
  }
  for (CProperty* property : SortedByName(domain->GetPropertyIterator())) {
    SaveProperty(property, file, inner);
    WriteLineEnd(*file);
  }
  for (CPropertyDomain* subDomain : SortedByName(domain->GetSubDomainIterator())) {
    SaveDomainToFile(AutoPtr<CPropertyDomain>(subDomain), file, inner);
  }
  if (named) {
    WriteIndent(*file, level);
    Write(*file, "}");
    WriteLineEnd(*file);
    WriteLineEnd(*file);
  }
}

void CConfigSystem::SaveProperty(CProperty* property, AutoPtr<FileSystem::IFile> file, short level) {
  std::string value;
  if (!Property2String(value, property)) return;  // objects and pointers have no text form
  // "%f" keeps six decimals: a saved float must read back to the value it was.
  if (property->GetType() == typeid(float)) value = FloatText(property->GetValue<float>());
  if (property->GetType() == typeid(std::string)) {
    if (value.find_first_of(" \t\r\n#") != std::string::npos) {
      LogLine(Format("Property %s holds blanks or a '#'; it will not read back as written", property->GetName()));
    }
    value = "\"" + value + "\"";
  }
  WriteIndent(*file, level);
  Write(*file, property->GetName());
  file->Write("\t", 1);
  Write(*file, value.c_str());
}

}  // namespace Varnoth::Core
