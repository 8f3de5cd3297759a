// The class browser lists what a script can reach: script classes and their selectors, every
// reflected class, enumeration and interface of the loaded libraries, and the globals.
#include "ConfigSystem.h"
#include "Reflection.h"
#include "ScriptEngine.h"
#include "ScriptTestSupport.h"

using namespace Varnoth;

TEST_F(ScriptTest, TheClassBrowserListsEverythingAScriptCanReach) {
  ASSERT_TRUE(LoadRecorder());
  engine->Start();
  ASSERT_TRUE(engine->AddGlobal("configSystem", static_cast<Core::IConfigSystem*>(kernel.GetConfigSystem())));
  engine->ShowClassBrowser();
  Script::CClassBrowser* browser = static_cast<Script::CScriptEngine*>(engine.Get())->GetClassBrowser();
  ASSERT_NE(browser, nullptr);
  Platform::CToolWindow& window = browser->Window();
  EXPECT_TRUE(window.IsVisible());
  std::string text = window.GetText(browser->TextView());

  for (const char* expected :
       {"  Recorder\n", "    class current\n", "    add:to:\n", "  CKernel\n", " getInstance()", " getVirtualFileSystem()",
        " exec(", "  CSerializationManager\n", "enum SerializeMode: eModeXML 0 eModeBinary 1", "Globals\n  configSystem\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;

  CReflectionInfo& records = kernel.GetReflectionInfo();
  ASSERT_FALSE(records.classes.empty());
  for (const ClassDesc& record : records.classes) {
    EXPECT_NE(text.find("  " + record.name + "\n"), std::string::npos) << record.name;
    for (const EnumDesc& enumeration : record.enums)
      EXPECT_NE(text.find("enum " + enumeration.name + ":"), std::string::npos) << enumeration.name;
  }
  for (const InterfaceDesc& record : records.interfaces)
    EXPECT_NE(text.find("  " + record.name + " (" + std::to_string(record.iid) + ")"), std::string::npos) << record.name;

  // Closing hides it; showing again brings it back.
  window.RequestClose();
  EXPECT_FALSE(window.IsVisible());
  engine->ShowClassBrowser();
  EXPECT_TRUE(window.IsVisible());
}
