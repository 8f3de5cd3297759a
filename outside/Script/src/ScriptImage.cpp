/*
 * Builds a ScriptImage from two XML files, one listing script classes and one listing the stubs
 * that map native methods to selectors. LoadScriptImage parses the class file first, since the
 * stubs are checked against those classes and against the selectors their instances answer.
 * Problems go through a CLoadReport into a shared error list. Unreadable entries are errors in any
 * mode, while unknown names are errors only under the strict option and are otherwise logged and
 * skipped.
 */
#include "ScriptImage.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdlib>
#include <set>

#include "ErrorHandler.h"
#include "IFile.h"
#include "Kernel.h"
#include "Script/ScriptObject.h"
#include "VirtualFileSystem.h"
#include "XmlNesting.h"

namespace Varnoth::Script {

using Core::ScriptLoadError;

// The argument count is part of the match, so one method number can map to different selectors by
// arity. The pointer refers into this stub and lasts no longer than its method list.
const std::string* Stub::FindSelector(ULong interfaceID, ULong method, std::size_t arguments) const {
  for (const StubMethod& entry : methods) {
    if (entry.interfaceID == interfaceID && entry.method == method && SelectorArity(entry.selector) == arguments)
      return &entry.selector;
  }
  return nullptr;
}

// The pointer refers into the classes vector, so adding a class can invalidate it. ReadStubs may
// keep one because the list is complete by then.
const ScriptClass* ScriptImage::FindClass(const std::string& name) const {
  for (const ScriptClass& scriptClass : classes)
    if (scriptClass.name == name) return &scriptClass;
  return nullptr;
}

std::string JoinStubsPath(const std::string& folder, const std::string& file) {
  // "data" and "stubs.xml" give "data/stubs.xml"; a folder that already ends in a slash of either
  // kind gets no second one, and an empty folder leaves the file name alone.
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + file;
  return folder + "/" + file;
}

namespace {

// Collects the problems of one file; lenient options turn name problems into log lines.
class CLoadReport {
public:
  // Any option value other than scriptLoadStrict counts as lenient.
  CLoadReport(std::string file, Long options, LoadErrors& errors)
      : m_file(std::move(file)), m_strict(options == Core::scriptLoadStrict), m_errors(errors) {}

  // Always an error: the file cannot be used at all, or an entry cannot be read.
  void Error(ScriptLoadError::Code code, Long line, Long column, const std::string& text) {
    m_errors.push_back({m_file, line, column, code, text});
  }
  void Error(ScriptLoadError::Code code, const TiXmlElement* at, const std::string& text) {
    Error(code, at->Row(), at->Column(), text);
  }
  // An unknown name: an error when strict, else logged; either way the entry is skipped.
  void UnknownName(ScriptLoadError::Code code, const TiXmlElement* at, const std::string& text) {
    if (m_strict) {
      Error(code, at, text);
      return;
    }
    if (ILogger* logger = Core::CKernel::GetInstance().GetLogger())
      logger->Log(ILogger::eMsgError, "Script", "%s(%d,%d): %s, skipped", m_file.c_str(), at->Row(),
                  at->Column(), text.c_str());
  }

private:
  std::string m_file;
  bool m_strict;
  // Both reports of a load write to the caller's list, which is how errors in the class file stop
  // the stubs from being read.
  LoadErrors& m_errors;
};

// Reads the file and parses it; false (with an error reported) when it is missing, nested too deep
// for the parser or malformed.
bool ParseFile(const std::string& path, TiXmlDocument& document, CLoadReport& report) {
  Core::CVirtualFileSystem* vfs = Core::CKernel::GetInstance().GetVirtualFileSystem();
  if (vfs == nullptr || !vfs->ExistFile(path.c_str())) {
    report.Error(ScriptLoadError::eMissingFile, 0, 0, "file not found");
    return false;
  }
  std::string text;
  try {
    text = vfs->ReadWholeFile(path.c_str());
  } catch (const Core::CException& error) {
    // A file that exists but cannot be read gets the same code as a missing one; the description
    // tells them apart.
    report.Error(ScriptLoadError::eMissingFile, 0, 0, error.GetDescription());
    return false;
  }
  // Checked on the raw text before parsing, because TinyXML recurses into nested elements and very
  // deep input could exhaust the stack.
  const Core::XmlNestingPlace tooDeep = Core::FindXmlNestingDeeperThan(text.c_str());
  if (tooDeep.tooDeep) {
    report.Error(ScriptLoadError::eMalformedXml, tooDeep.line, tooDeep.column,
                 "elements nest deeper than " + std::to_string(Core::kMaxXmlElementDepth) + " levels");
    return false;
  }
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (document.Error()) {
    report.Error(ScriptLoadError::eMalformedXml, document.ErrorRow(), document.ErrorCol(), document.ErrorDesc());
    return false;
  }
  return true;
}

const TiXmlElement* RootNamed(const TiXmlDocument& document, const char* name, CLoadReport& report) {
  const TiXmlElement* root = document.RootElement();
  if (root == nullptr || root->ValueStr() != name) {
    report.Error(ScriptLoadError::eBadEntry, root != nullptr ? root->Row() : 0, root != nullptr ? root->Column() : 0,
                 std::string("the root element must be <") + name + ">");
    return nullptr;
  }
  return root;
}

bool ReadNumber(const TiXmlElement* element, const char* attribute, ULong& value, CLoadReport& report) {
  const char* text = element->Attribute(attribute);
  char* end = nullptr;
  // strtoull reports overflow through errno and does not clear it on success, so an old value
  // would look like a failure.
  errno = 0;
  unsigned long long number = text != nullptr ? std::strtoull(text, &end, 10) : 0;
  // The null test comes first because end is set only when there is text. "4294967295" passes,
  // "4294967296" is out of range and "12a" stops at the letter. The minus sign is refused
  // explicitly because strtoull accepts it and wraps the number.
  if (text == nullptr || *text == '\0' || *end != '\0' || errno != 0 || number > 0xFFFFFFFFull || text[0] == '-') {
    report.Error(ScriptLoadError::eBadEntry, element,
                 std::string("attribute \"") + attribute + "\" must be an unsigned 32-bit number");
    return false;
  }
  value = static_cast<ULong>(number);
  return true;
}

// The kernel name of one attribute, empty when absent; false when the kernel does not know it.
bool ReadKernelName(const TiXmlElement* element, const char* attribute, std::string& name, CLoadReport& report) {
  const char* text = element->Attribute(attribute);
  name = text != nullptr ? text : "";
  // An absent name is allowed: a class may lack a class side or instances. RegisterProxy raises
  // later if a stub's class makes no instances.
  if (name.empty() || Core::CKernel::GetInstance().IsRegistered(name.c_str())) return true;
  report.UnknownName(ScriptLoadError::eUnknownKernelClass, element, "unknown kernel class \"" + name + "\"");
  return false;
}

void ReadClasses(const TiXmlElement* root, ScriptImage& image, CLoadReport& report) {
  for (const TiXmlElement* entry = root->FirstChildElement("Class"); entry; entry = entry->NextSiblingElement("Class")) {
    ScriptClass scriptClass;
    const char* name = entry->Attribute("name");
    if (name == nullptr || *name == '\0') {
      report.Error(ScriptLoadError::eBadEntry, entry, "a class needs a name");
      continue;
    }
    scriptClass.name = name;
    // A repeated name is an error even in lenient mode, unlike a repeated stub.
    if (image.FindClass(scriptClass.name) != nullptr) {
      report.Error(ScriptLoadError::eBadEntry, entry, "class \"" + scriptClass.name + "\" appears twice");
      continue;
    }
    // An unknown name drops the whole class, so in lenient mode the stubs that refer to it are
    // then skipped as well.
    if (!ReadKernelName(entry, "classSide", scriptClass.classSide, report)) continue;
    if (!ReadKernelName(entry, "instances", scriptClass.instances, report)) continue;
    image.classes.push_back(scriptClass);
  }
}

std::set<std::string> SelectorsOf(const ScriptClass& scriptClass) {
  std::vector<std::string> selectors = InstanceSelectors(scriptClass);
  return {selectors.begin(), selectors.end()};
}

void ReadMethods(const TiXmlElement* entry, const ScriptClass& scriptClass, Stub& stub, CLoadReport& report) {
  // Collected once per stub, since asking for the selectors creates an object of the class.
  std::set<std::string> answered = SelectorsOf(scriptClass);
  for (const TiXmlElement* method = entry->FirstChildElement("Method"); method;
       method = method->NextSiblingElement("Method")) {
    StubMethod stubMethod;
    const char* selector = method->Attribute("selector");
    // The second number is not read when the first is bad, so one method entry yields at most one
    // number error.
    if (!ReadNumber(method, "iid", stubMethod.interfaceID, report) || !ReadNumber(method, "n", stubMethod.method, report))
      continue;
    stubMethod.selector = selector != nullptr ? selector : "";
    // A missing selector attribute arrives here as an empty text and is reported like any other
    // selector the class does not answer.
    if (answered.count(stubMethod.selector) == 0) {
      report.UnknownName(ScriptLoadError::eUnknownSelector, method,
                         "class \"" + scriptClass.name + "\" does not answer \"" + stubMethod.selector + "\"");
      continue;
    }
    stub.methods.push_back(stubMethod);
  }
}

void ReadStubs(const TiXmlElement* root, ScriptImage& image, CLoadReport& report) {
  for (const TiXmlElement* entry = root->FirstChildElement("Stub"); entry; entry = entry->NextSiblingElement("Stub")) {
    Stub stub;
    if (!ReadNumber(entry, "classId", stub.classID, report)) continue;
    const char* name = entry->Attribute("class");
    stub.scriptClass = name != nullptr ? name : "";
    const ScriptClass* scriptClass = image.FindClass(stub.scriptClass);
    if (scriptClass == nullptr) {
      report.UnknownName(ScriptLoadError::eUnknownScriptClass, entry, "unknown script class \"" + stub.scriptClass + "\"");
      continue;
    }
    // The first stub for a class id is kept; in lenient mode later ones are logged and skipped.
    if (image.stubs.count(stub.classID) != 0) {
      report.UnknownName(ScriptLoadError::eDuplicateStub, entry,
                         "a second stub for class id " + std::to_string(stub.classID));
      continue;
    }
    // Skipped methods do not remove the stub: it is added with those that remain, even if there
    // are none.
    ReadMethods(entry, *scriptClass, stub, report);
    image.stubs.emplace(stub.classID, std::move(stub));
  }
}

}  // namespace

std::vector<std::string> InstanceSelectors(const ScriptClass& scriptClass) {
  if (scriptClass.instances.empty()) return {};
  // Creates a temporary object just to ask for its selectors, and it is released on return. If the
  // kernel yields no script object the list is empty, and ReadMethods then finds every selector
  // unknown.
  AutoPtr<IScriptObject> object = Core::CKernel::GetInstance().CreateObject(scriptClass.instances.c_str());
  return object.Get() != nullptr ? object->Selectors() : std::vector<std::string>{};
}

// The error list must be empty on entry, as any earlier error would keep the stubs from being
// read. After errors the returned image may be partial, so callers must look at the list before
// using it.
ScriptImage LoadScriptImage(const std::string& imagePath, const std::string& stubsPath, Long options,
                            LoadErrors& errors) {
  ScriptImage image;
  CLoadReport imageReport(imagePath, options, errors);
  TiXmlDocument imageDocument;
  if (!ParseFile(imagePath, imageDocument, imageReport)) return image;
  if (const TiXmlElement* root = RootNamed(imageDocument, "Image", imageReport)) ReadClasses(root, image, imageReport);

  // Stubs name the image's classes: after a broken image their errors would only be echoes.
  if (!errors.empty()) return image;
  CLoadReport stubsReport(stubsPath, options, errors);
  TiXmlDocument stubsDocument;
  if (!ParseFile(stubsPath, stubsDocument, stubsReport)) return image;
  if (const TiXmlElement* root = RootNamed(stubsDocument, "Stubs", stubsReport)) ReadStubs(root, image, stubsReport);
  return image;
}

}  // namespace Varnoth::Script
