// The script-backed facades through the real engine (class id 2000, published as "Script.script"),
// against an image whose script class records what it is sent.
#include <dlfcn.h>

#include <fstream>
#include <functional>

#include "ConfigSystem.h"
#include "FixtureScript.h"
#include "IScript.h"
#include "Mirevo/IActionManager.h"
#include "Mirevo/ILumiResources.h"
#include "ModuleContract.h"
#include "support/ErrorText.h"
#include "support/KernelWithFolder.h"

using namespace Varnoth;
using namespace Mirevo;

namespace {

// Builds one stub element as text: a head with the class id, then one method entry per pair, each
// repeating the same interface id. Nothing is escaped, so a selector must not hold quotes or other
// characters special to XML. The pair 4 and "info:" under interface 750306 becomes an entry with
// iid 750306, n 4 and selector info:.
std::string Stub(ULong classID, ULong iid, std::vector<std::pair<int, const char*>> methods) {
  std::string text = "<Stub classId=\"" + std::to_string(classID) + "\" class=\"Facade\">";
  for (const auto& [n, selector] : methods)
    text += "<Method iid=\"" + std::to_string(iid) + "\" n=\"" + std::to_string(n) + "\" selector=\"" + selector + "\"/>";
  return text + "</Stub>";
}

// The facades' stubs; method 19 of the resource description has both of its shapes.
std::string FacadeStubs() {
  // The last two stubs share interface 261323 but give method 4 different selectors: "capacity:"
  // for class 62348 and "addGrob:" for class 259980. A lookup by interface and number alone would
  // mix them up, so the class id has to count as well.
  return "<Stubs>" +
         Stub(757020, 310975, {{4, "addAction:"}, {5, "undo"}, {6, "redo"}, {7, "undoAction"}}) +
         Stub(597107, 869843,
              {{4, "type"}, {5, "type:"}, {6, "width"}, {7, "width:"}, {8, "height"}, {9, "height:"}, {10, "flags"},
               {11, "flags:"}, {12, "index"}, {13, "index:"}, {14, "resource"}, {15, "resource:"}, {16, "fileName"},
               {17, "fileName:"}, {18, "loaded"}, {19, "loaded:"}, {19, "description"}, {20, "addChild:named:"},
               {21, "name:"}, {22, "path:"}, {23, "removeChild:"}, {24, "category:"}, {25, "thumbnail:"}}) +
         Stub(896973, 750306, {{4, "info:"}, {5, "info"}}) +
         Stub(62348, 261323,
              {{4, "capacity:"}, {5, "select:"}, {6, "add:"}, {7, "insert:at:"}, {8, "replace:at:"}, {9, "remove:"},
               {10, "fill:data:from:count:"}, {11, "load:"}}) +
         Stub(259980, 261323, {{4, "addGrob:"}}) + "</Stubs>";
}

// An action that counts its living instances in an integer of the test, so a test can see whether
// somebody still holds a reference. The integer is kept by reference and must outlive every action
// made with it.
class CAction : public CObject<CBaseObject, IAction> {
public:
  explicit CAction(int& alive) : m_alive(alive) { ++m_alive; }
  ~CAction() override { --m_alive; }
  const char* GetName() override { return "Action"; }
  bool Undo() override { return true; }
  bool Redo() override { return true; }

private:
  int& m_alive;
};

class FacadeTest : public KernelWithFolder {
protected:
  // Prepare runs inside ErrorOf so that a raised error becomes a readable test failure. A failed
  // ASSERT in Prepare returns from Prepare only, but it still marks the set-up as failed, and the
  // test body is then skipped.
  void SetUp() override {
    KernelWithFolder::SetUp();
    std::string error = ErrorOf([&] { Prepare(); });
    ASSERT_EQ(error, "<no error>");
  }
  // The order matters: the directories are registered before the fixture library is looked up, the
  // image and stub files are written before the engine loads them, and the engine is published
  // before a test makes its first facade.
  void Prepare() {
    kernel.RegisterDirectory(SCRIPT_FIXTURE_DIR);
    kernel.RegisterDirectory(PRODUCT_DIR);
    MountData(500);
    // RTLD_NOLOAD loads nothing: it gives a handle only when the library is in the process
    // already. The record found through it is therefore the one the running script classes write
    // to, not that of a second copy.
    void* module = dlopen((std::string(SCRIPT_FIXTURE_DIR) + "/ScriptFixture.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    record = reinterpret_cast<Fixture::FixtureRecordFunction>(dlsym(module, "ScriptFixtureRecord"))();
    // This gives back only the handle taken above. The earlier load keeps the library in place, so
    // the record pointer stays usable.
    dlclose(module);
    ASSERT_NE(record, nullptr);
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before LoadImage reads them.
    std::ofstream(Data() + "/Facades.image.xml") << "<Image><Class name=\"Facade\" instances=\"Fixture::CFacadeScript\"/></Image>";
    std::ofstream(Data() + "/Stubs.xml") << FacadeStubs();
    engine = kernel.CreateObject(2000);
    ASSERT_NE(engine.Get(), nullptr);
    // LoadImage answers a list of load errors; an empty list means that the image and the stubs
    // were taken without complaint.
    ASSERT_TRUE(engine->LoadImage("Facades.image.xml", "", "Stubs.xml", Core::scriptLoadStrict)->empty());
    kernel.GetConfigSystem()->AddPropertyObject("Script.script", engine.Get());
    // Whatever was recorded during the set-up is dropped, so a test can compare the whole record
    // with its own calls.
    record->sends.clear();
  }
  // The published property and the fixture's own reference are both let go before the base class
  // takes the kernel down.
  void TearDown() override {
    kernel.GetConfigSystem()->RemoveProperty("Script.script");
    engine = nullptr;
    KernelWithFolder::TearDown();
  }
  template <class T>
  AutoPtr<T> Make(ULong classID) {
    // EXPECT is used because ASSERT leaves by a plain return, which a function with a result
    // cannot do.
    AutoPtr<T> made = kernel.CreateObject(classID);
    EXPECT_NE(made.Get(), nullptr) << classID;
    return made;
  }

  AutoPtr<IScript> engine;
  Fixture::FixtureRecord* record = nullptr;
};

}  // namespace

// Each row makes one facade call and names both ends of it: the text of the result and the line
// the script side must have recorded. This checks the method number, the argument conversion and
// the way back together.
TEST_F(FacadeTest, EveryMethodReachesItsSelectorWithItsArgumentsAndItsResultComesBack) {
  AutoPtr<ILumiResourceInfo> info = Make<ILumiResourceInfo>(597107);
  AutoPtr<ILumiResourceInfo> child = Make<ILumiResourceInfo>(597107);
  AutoPtr<ILumiResource> resource = Make<ILumiResource>(896973);
  AutoPtr<ILumiResourceCollection> manager = Make<ILumiResourceCollection>(62348);
  AutoPtr<ILumiGrobCollection> posed = Make<ILumiGrobCollection>(259980);
  int data = 0;
  // Any object stands for the grob: the facade hands it through as an object of interface 80.
  int alive = 0;
  AutoPtr<IAction> stand(new CAction(alive));
  // A new object starts with one reference and the AutoPtr adds its own. Releasing the first
  // leaves the AutoPtr as sole owner, so the object goes at the end of the test, before the
  // counter declared above it.
  stand->Release();
  // The step through ICommon fixes which base address is passed on. The pointer is never used as a
  // grob here, only handed through.
  auto* grob = reinterpret_cast<Voxadel::IGrob*>(static_cast<ICommon*>(stand.Get()));
  auto number = [](Long value) { return std::to_string(value); };
  // Addresses differ from run to run, so identity is turned into a fixed word that fits the
  // table's text column.
  auto same = [](const void* a, const void* b) { return std::string(a == b ? "same" : "other"); };
  struct Row {
    std::function<std::string()> call;
    std::string result;
    std::string sent;
  };
  // Rows run from top to bottom and share their objects, so the order counts: SetResource stands
  // before GetResource and SetInfo before GetInfo, because each of these getters must answer the
  // very object given just before. The null passed to RemoveChild must arrive as "null", not as an
  // object.
  const Row rows[] = {
      {[&] { return number(info->GetType()); }, "11", "Facade type"},
      {[&] { return number(info->SetType(-5)); }, "0", "Facade type: -5"},
      {[&] { return number(info->SetType(6)); }, "0", "Facade type: 6"},
      {[&] { return number(info->GetWidth()); }, "12", "Facade width"},
      {[&] { return number(info->SetWidth(640)); }, "0", "Facade width: 640"},
      {[&] { return number(info->GetHeight()); }, "13", "Facade height"},
      {[&] { return number(info->SetHeight(480)); }, "0", "Facade height: 480"},
      {[&] { return number(info->GetFlags()); }, "14", "Facade flags"},
      {[&] { return number(info->SetFlags(3)); }, "0", "Facade flags: 3"},
      {[&] { return number(info->GetIndex()); }, "15", "Facade index"},
      {[&] { return number(info->SetIndex(2)); }, "0", "Facade index: 2"},
      {[&] { return number(info->SetResource(resource)); }, "0", "Facade resource: object"},
      {[&] { return same(info->GetResource(), resource.Get()); }, "same", "Facade resource"},
      {[&] { return std::string(info->GetFileName()); }, "garment.qxx", "Facade fileName"},
      {[&] { return number(info->SetFileName("dress.qxx")); }, "0", "Facade fileName: 'dress.qxx'"},
      {[&] { return number(info->IsLoaded()); }, "1", "Facade loaded"},
      {[&] { return number(info->SetLoaded(true)); }, "0", "Facade loaded: true"},
      {[&] { return std::string(info->GetDescription()); }, "a description", "Facade description"},
      {[&] { return number(info->AddChild(child, "sleeve")); }, "0", "Facade addChild:named: object 'sleeve'"},
      {[&] { return number(info->SetName("Dress")); }, "0", "Facade name: 'Dress'"},
      {[&] { return number(info->SetPath("Dat/Garments")); }, "0", "Facade path: 'Dat/Garments'"},
      {[&] { return number(info->RemoveChild(nullptr)); }, "0", "Facade removeChild: null"},
      {[&] { return number(info->SetCategory("Skirts")); }, "0", "Facade category: 'Skirts'"},
      {[&] { return number(info->SetThumbnail("t.tga")); }, "0", "Facade thumbnail: 't.tga'"},
      {[&] { return number(resource->SetInfo(info)); }, "0", "Facade info: object"},
      {[&] { return same(resource->GetInfo(), info.Get()); }, "same", "Facade info"},
      {[&] { return number(manager->SetCapacity(8)); }, "0", "Facade capacity: 8"},
      {[&] { return number(manager->Select(1)); }, "0", "Facade select: 1"},
      {[&] { return number(manager->Add(info)); }, "0", "Facade add: object"},
      {[&] { return number(manager->Insert(info, 3)); }, "0", "Facade insert:at: object 3"},
      {[&] { return number(manager->Replace(child, 4)); }, "0", "Facade replace:at: object 4"},
      {[&] { return number(manager->Remove(info)); }, "0", "Facade remove: object"},
      {[&] { return number(manager->Fill(7, &data, 0, 9)); }, "0", "Facade fill:data:from:count: 7 pointer 0 9"},
      {[&] { return number(manager->Load(info)); }, "0", "Facade load: object"},
      {[&] { return number(posed->Add(grob)); }, "0", "Facade addGrob: object"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sent);
    // Clearing before each call lets the comparison below demand exactly one entry: a call that
    // sends nothing, sends twice or picks the wrong selector fails its own row.
    record->sends.clear();
    std::string result;
    EXPECT_EQ(ErrorOf([&] { result = row.call(); }), "<no error>");
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(record->sends, std::vector<std::string>{row.sent});
  }
}

// Every call starts again at the start of the facade's buffer: more calls in a row than the buffer
// has cells each reach the script with their own argument only.
TEST_F(FacadeTest, CallsInARowEachStartAtTheStartOfTheBuffer) {
  AutoPtr<ILumiResourceInfo> info = Make<ILumiResourceInfo>(597107);
  std::vector<std::string> expected;
  // The bound gives 50 calls with the widths 0 to 49. Were arguments appended instead of starting
  // afresh, a later call would carry earlier widths or run past the 25 cells.
  for (Long width = 0; width < 2 * 25; ++width) {
    EXPECT_EQ(ErrorOf([&] { info->SetWidth(width); }), "<no error>") << width;
    expected.push_back("Facade width: " + std::to_string(width));
  }
  // The fixture's width answer is fixed: it is 12 although 49 was the last width set. This getter
  // follows the setters directly, so it also shows that no argument of theirs is left for a call
  // that takes none. The full record then holds 51 lines in call order.
  EXPECT_EQ(info->GetWidth(), 12);
  expected.push_back("Facade width");
  EXPECT_EQ(record->sends, expected);
}

// The integer getters reach script methods that answer a text or integers out of the usual range. A
// text's address must not be written into an integer's room (the sanitizer build sees any overflow).
TEST_F(FacadeTest, AnIntegerGetterNarrowsWhatTheScriptAnswersAndRefusesAText) {
  // This second stub file sends the getters to other selectors on purpose: method 4, behind
  // GetType, now reaches "fileName", which answers a text, and method 12, behind GetIndex, reaches
  // "type", which answers 11.
  std::ofstream(Data() + "/TextStubs.xml")
      << "<Stubs>" + Stub(597107, 869843, {{4, "fileName"}, {6, "negative"}, {8, "large"}, {10, "description"}, {12, "type"}}) +
             "</Stubs>";
  // Even the strict load accepts these stubs, so a wrong kind of answer comes to light only when
  // the method is called.
  ASSERT_TRUE(engine->LoadImage("Facades.image.xml", "", "TextStubs.xml", Core::scriptLoadStrict)->empty());
  AutoPtr<ILumiResourceInfo> info = Make<ILumiResourceInfo>(597107);
  struct Row {
    const char* what;
    std::function<Long()> call;
    Long value;
    std::string error;
  };
  // A text is refused with an error that names the method and the interface, while an integer is
  // cut down to the getter's width. A value of 4294967305, for example, is 2 to the power of 32
  // plus 9 and would leave 9. Negative values keep their sign.
  const Row rows[] = {
      {"a text", [&] { return info->GetType(); }, 0, "Script method 4 of interface 869843 answered a text where an integer is expected"},
      {"below zero", [&] { return info->GetWidth(); }, -7, "<no error>"},
      {"beyond 32 bits", [&] { return info->GetHeight(); }, 9, "<no error>"},
      {"another text", [&] { return info->GetFlags(); }, 0, "Script method 10 of interface 869843 answered a text where an integer is expected"},
      {"an integer", [&] { return info->GetIndex(); }, 11, "<no error>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // When the call raises, the assignment is not reached and the value stays 0. That is why the
    // two text rows expect 0 beside their error.
    Long value = 0;
    EXPECT_EQ(ErrorOf([&] { value = row.call(); }), row.error);
    EXPECT_EQ(value, row.value);
  }
}

TEST_F(FacadeTest, TheActionManagerKeepsTheActionItIsGivenAndAnswersBothInterfaces) {
  // This AutoPtr is the test's only counted reference to the facade. The two interface pointers
  // below are borrowed from it and must not be used once it is reset.
  AutoPtr<ICommon> object = kernel.CreateObject(757020);
  auto* manager = static_cast<IActionManager*>(object->GetInterface(IActionManager::iid));
  auto* proxy = static_cast<IScriptProxy*>(object->GetInterface(IScriptProxy::iid));
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(proxy, nullptr);
  // The system id is the facade's own constant, while the other two ids come from its binding and
  // only have to be set.
  EXPECT_EQ(proxy->GetSystemID(), 1u);
  EXPECT_NE(proxy->GetComputerID(), 0u);
  EXPECT_NE(proxy->GetStubID(), 0u);

  int alive = 0;
  IAction* action = new CAction(alive);
  EXPECT_EQ(manager->AddAction(action), Core::eInvokeRan);
  // The caller's reference is gone after this, so a count of 1 proves that another one was taken
  // during AddAction. Without it the action would be destroyed here and GetUndoAction would have
  // nothing valid to return.
  action->Release();  // the caller lets go right after the call
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(manager->GetUndoAction(), action);
  // The fixture answers true to undo and false to redo, so both boolean values are seen coming
  // back.
  EXPECT_TRUE(manager->Undo());
  EXPECT_FALSE(manager->Redo());
  EXPECT_EQ(record->sends,
            (std::vector<std::string>{"Facade addAction: object", "Facade undoAction", "Facade undo", "Facade redo"}));
  // Dropping the facade must also drop the script-side instance and with it the last reference to
  // the action. The counter can be read afterwards because it lives in the test, not in the
  // action.
  object = nullptr;
  EXPECT_EQ(alive, 0) << "the script-side instance went with its facade";
}

TEST_F(FacadeTest, NamesAndInterfacesAreTheClassesOwn) {
  struct Row {
    ULong classID;
    Long iid;
    const char* name;
  };
  // The name is no unique key: classes 597107 and 62348 both answer "LumiResourceInfo". The
  // implementation id is what tells them apart.
  const Row rows[] = {{757020, IActionManager::iid, "STActionManager"},
                      {597107, ILumiResourceInfo::iid, "LumiResourceInfo"},
                      {62348, ILumiResourceCollection::iid, "LumiResourceInfo"},
                      {896973, ILumiResource::iid, "LumiResource"},
                      {259980, ILumiGrobCollection::iid, "LumiPosedGarmentCollection"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AutoPtr<ICommon> object = kernel.CreateObject(row.classID);
    EXPECT_EQ(object->GetImplID(), row.classID);
    EXPECT_NE(object->GetInterface(row.iid), nullptr);
    EXPECT_NE(object->GetInterface(IScriptProxy::iid), nullptr);
    // GetName is reached through CSimpleBaseObject, so the object is first asked for IBaseObject
    // and then cast dynamically, which gives null instead of a bad pointer if the base is another.
    auto* named = dynamic_cast<CSimpleBaseObject*>(static_cast<IBaseObject*>(object->GetInterface(IBaseObject::iid)));
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->GetName(), row.name);
  }
}

// The engine is looked up while a facade is being made, so the error comes from CreateObject
// itself and not from the first method call.
TEST_F(FacadeTest, AFacadeMadeWithoutAnEngineFailsWithTheMissingPropertyError) {
  kernel.GetConfigSystem()->RemoveProperty("Script.script");
  for (ULong classID : {757020u, 597107u, 896973u, 62348u, 259980u}) {
    SCOPED_TRACE(classID);
    EXPECT_EQ(ErrorOf([&] { kernel.CreateObject(classID); }), "Error in GetProperty(\"Script.script\").\n  Can't GetProperty script. It doesn't exist");
  }
  // The engine is published again because TearDown removes this property and expects to find it.
  kernel.GetConfigSystem()->AddPropertyObject("Script.script", engine.Get());
}

// The plug-in's five classes as its table lists them, each found by its registered name as well as
// by its class id.
TEST_F(FacadeTest, ThePluginRegistersTheFiveFacadesUnderTheirNames) {
  struct Row {
    ULong classID;
    const char* name;
  };
  // These are the registered class names, which differ from what GetName answers: class 62348 is
  // registered as "Mirevo::CLumiResourcesManager" but calls itself "LumiResourceInfo".
  const Row rows[] = {{757020, "Mirevo::CSTActionManager"},
                      {597107, "Mirevo::CLumiResourceInfo"},
                      {896973, "Mirevo::CLumiResource"},
                      {62348, "Mirevo::CLumiResourcesManager"},
                      {259980, "Mirevo::CLumiPosedGarmentCollection"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(kernel.IsRegistered(row.classID));
    // Making the object by name and comparing its id ties both ways of finding a class to the same
    // entry.
    AutoPtr<ICommon> object = kernel.CreateObject(row.name);
    ASSERT_NE(object.Get(), nullptr);
    EXPECT_EQ(object->GetImplID(), row.classID);
  }
}

// Runs without the kernel fixture and opens the library directly. RTLD_NOW resolves its functions
// at load, so an unresolved one fails at dlopen, where dlerror gives the reason.
TEST(RootPlugin, ExportsItsBuildNumberAndConfiguration) {
  void* module = dlopen((std::string(PRODUCT_DIR) + "/Mirevo++.Root.so").c_str(), RTLD_NOW);
  ASSERT_NE(module, nullptr) << dlerror();
  auto buildNumber = reinterpret_cast<GetBuildNumberFunction>(dlsym(module, "GetBuildNumber"));
  auto configuration = reinterpret_cast<GetBuildConfigurationFunction>(dlsym(module, "GetBuildConfiguration"));
  ASSERT_NE(buildNumber, nullptr);
  ASSERT_NE(configuration, nullptr);
  EXPECT_EQ(buildNumber(), 257);
  EXPECT_EQ(configuration(), 5);
  // Both functions live in the library, so they are called before it is closed.
  dlclose(module);
}
