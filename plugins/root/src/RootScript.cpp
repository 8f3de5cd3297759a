#include "RootScript.h"

#include <string>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "UserNotice.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kScriptEngineClass = 2000;
constexpr Long kDefaultLoadOptions = 2;
constexpr const char* kApplicationExpression = "(Tessamor current).";

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// The published engine, or a new one published now.
AutoPtr<IScript> TakeOrMakeEngine(bool& made) {
  made = !Config().ExistProperty("Script.script");
  if (!made) return static_cast<IScript*>(Config().GetProperty("Script.script").GetInterface(IScript::iid));
  AutoPtr<IScript> engine = Core::CKernel::GetInstance().CreateObject(kScriptEngineClass);
  Config().AddPropertyObject("Script.script", engine.Get());
  return engine;
}

// "<file>[:line[:column]]: <reason>"
std::string Describe(const Core::ScriptLoadError& error) {
  std::string place = error.file;
  if (error.line > 0) place += ":" + std::to_string(error.line);
  if (error.line > 0 && error.column > 0) place += ":" + std::to_string(error.column);
  return place + ": " + error.text;
}

// The program runs on without the application; the person running it is told why.
void TellLoadErrors(const std::vector<Core::ScriptLoadError>& errors) {
  for (const Core::ScriptLoadError& error : errors)
    TellUser("The script image did not load, the application does not start: " + Describe(error));
}

// False when a setting is missing or the image did not load cleanly.
bool LoadImageOfSettings(IScript& engine) {
  for (const char* key : {"Script.stImage", "Script.stubsInfoDir", "Script.stStubsInfoFile"}) {
    if (!Config().ExistProperty(key)) return false;
  }
  const std::string image = Config().GetPropertyString("Script.stImage");
  const std::string stubsFolder = Config().GetPropertyString("Script.stubsInfoDir");
  const std::string stubsFile = Config().GetPropertyString("Script.stStubsInfoFile");
  const Long options = Config().ExistProperty("Script.options") ? Config().GetPropertyInt32("Script.options")
                                                                 : kDefaultLoadOptions;
  const std::vector<Core::ScriptLoadError>* errors = engine.LoadImage(image.c_str(), stubsFolder.c_str(), stubsFile.c_str(), options);
  if (errors == nullptr || errors->empty()) return true;
  TellLoadErrors(*errors);
  return false;
}

// Sets the global when the engine has it already, else adds it.
bool PublishGlobal(IScript& engine, const char* name, ICommon* value) {
  return engine.ExistsGlobal(name) ? engine.SetGlobal(name, value) : engine.AddGlobal(name, value);
}

}  // namespace

void SetUpScript(AutoPtr<IScript>& engine) {
  bool made = false;
  engine = TakeOrMakeEngine(made);
  if (made && !LoadImageOfSettings(*engine)) return;
  engine->Start();
  ICommon* configSystem = Config().GetInterface(ICommon::iid);
  if (!PublishGlobal(*engine, "configSystem", configSystem)) return;
  ICommon* resourceManager = Config().GetProperty("Kelm.resourceManager").GetInterface(ICommon::iid);
  if (!PublishGlobal(*engine, "resourceManager", resourceManager)) return;
  // The application's start failing (a panel or GUI file it cannot do without) fails the root's
  // start, as any other failure of its Init does.
  std::string error;
  if (!engine->Execute(kApplicationExpression, nullptr, error))
    Raise(Format("The application did not start: %s", error.c_str()));
}

}  // namespace Mirevo
