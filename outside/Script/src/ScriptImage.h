#pragma once
// The loaded image and stubs: which kernel classes make each script class, and which selector each
// (class id, interface id, method) of a proxy reaches.
#include <map>
#include <string>
#include <vector>

#include "IScript.h"

namespace Varnoth::Script {

struct ScriptClass {
  std::string name;
  std::string classSide;  // registered kernel names; empty when absent
  std::string instances;
};

struct StubMethod {
  ULong interfaceID = 0;
  ULong method = 0;
  std::string selector;
};

struct Stub {
  ULong classID = 0;
  std::string scriptClass;
  std::vector<StubMethod> methods;

  // The selector for (interface id, method) that takes `arguments`; null when there is none.
  const std::string* FindSelector(ULong interfaceID, ULong method, std::size_t arguments) const;
};

struct ScriptImage {
  std::vector<ScriptClass> classes;  // in file order
  std::map<ULong, Stub> stubs;

  const ScriptClass* FindClass(const std::string& name) const;
};

using LoadErrors = std::vector<Core::ScriptLoadError>;

// Reads both files through the virtual file system. Problems are added to `errors`; with strict
// options unknown names are errors, otherwise they are logged and their entry skipped.
ScriptImage LoadScriptImage(const std::string& imagePath, const std::string& stubsPath, Long options,
                            LoadErrors& errors);

// The selectors the instances of a class answer, asked of one made for the purpose.
std::vector<std::string> InstanceSelectors(const ScriptClass& scriptClass);

// The stubs file's path: the folder (with or without a final separator) and the file.
std::string JoinStubsPath(const std::string& folder, const std::string& file);

}  // namespace Varnoth::Script
