// The resource manager: one system of each class of the category "ResourceSystem", found in a
// real plug-in, its keys and commands, and named loads by a system's class id.
#include <gtest/gtest.h>

#include <string>

#include "Kelm/ResourceManager.h"
#include "ResourceTestSupport.h"

namespace ResourceFixture {
namespace {

using Kelm::CBaseResourceSystem;
using Kelm::CResourceManager;
using Kelm::IResource;
using Kelm::IResourceManager;
using Kelm::IResourceSystem;

// Drives a resource manager over the systems of a real plug-in and over two classes registered by
// hand. The fixture makes the manager but does not start it: a test first registers classes and
// settings, then calls Init, which creates the systems and publishes the keys, and ends with
// Shutdown, which takes them away. Loads are then sent by class id and commands through the
// console, and the results are read from the counters of the single systems.
constexpr ULong kTextures = 7700;  // the plug-in's systems
constexpr ULong kFonts = 7701;
constexpr ULong kNotASystem = 7702;

class ResourceManagerTest : public ResourceTest {
protected:
  void SetUp() override {
    ResourceTest::SetUp();
    // Not started here, because Init picks up the classes and settings that exist at that moment,
    // and each test prepares its own.
    manager = new CResourceManager;
    manager->Release();
  }
  void TearDown() override {
    // The manager goes before the base fixture takes down what it was built on.
    manager = nullptr;
    ResourceTest::TearDown();
  }
  void RegisterFixture() { kernel.RegisterDirectory(RESOURCE_FIXTURE_DIR); }
  // For ids of started systems alone: the result of the cast is dereferenced unchecked, and an
  // unknown id, or any id after Shutdown, gives null.
  CBaseResourceSystem& System(ULong implID) {
    return *dynamic_cast<CBaseResourceSystem*>(manager->GetResourceSystem(implID));
  }
  AutoPtr<IResource> Load(const char* name, ULong implID) {
    AutoPtr<IResource> out;
    manager->LoadResource(out, name, implID);
    return out;
  }
  // A line as the console runs it.
  void ExecLine(const std::string& line) {
    AutoPtr<ICommon> console(Config().GetProperty("ExecLine").GetInterface(ICommand::iid));
    // Wraps the line in quotes to pass it as one argument, commas and spaces included. Quotes
    // inside the line are not escaped, so it must not contain any.
    AutoPtr<ICommand>(console)->Exec(("ExecLine \"" + line + "\"").c_str());
  }

  AutoPtr<CResourceManager> manager;
};

TEST_F(ResourceManagerTest, InitStartsOneSystemOfEachClassOfTheCategory) {
  RegisterFixture();
  manager->Init();
  IResourceSystem* textures = manager->GetResourceSystem(kTextures);
  IResourceSystem* fonts = manager->GetResourceSystem(kFonts);
  ASSERT_NE(textures, nullptr);
  ASSERT_NE(fonts, nullptr);
  EXPECT_NE(textures, fonts);
  EXPECT_EQ(manager->GetResourceSystem(kNotASystem), nullptr);  // in the category, but no resource system
  // The keys are built from the name a system gives itself, not from its class name or id.
  EXPECT_TRUE(HasKey("Kelm.ResourceManager.FixtureTextures.Dump"));
  EXPECT_TRUE(HasKey("Kelm.ResourceManager.FixtureFonts.Dump"));
  manager->Shutdown();
}

TEST_F(ResourceManagerTest, ItPublishesItselfAndTakesEveryKeyAwayAtShutdown) {
  // Four keys for one object: each leads to the manager's ICommand. "Kelm.resourceManager",
  // checked apart, lies one level higher and leads to its IResourceManager.
  const char* commands[] = {"Kelm.ResourceManager.resourceManager", "Kelm.ResourceManager.Dump",
                            "Kelm.ResourceManager.CompactDataBase", "Kelm.ResourceManager.ClearDataBase"};
  RegisterFixture();
  manager->Init();
  Core::CProperty& self = Config().GetProperty("Kelm.resourceManager");
  EXPECT_EQ(self.GetAttributes(), Core::CProperty::ePrivate);
  // The manager has several base interfaces, whose addresses inside the object can differ, so the
  // pointer is cast to the interface asked for before comparing.
  EXPECT_EQ(self.GetInterface(IResourceManager::iid), static_cast<IResourceManager*>(manager.Get()));
  for (const char* key : commands) {
    SCOPED_TRACE(key);
    Core::CProperty& command = Config().GetProperty(key);
    EXPECT_EQ(command.GetAttributes(), Core::CProperty::eNone);
    EXPECT_EQ(command.GetInterface(ICommand::iid), static_cast<ICommand*>(manager.Get()));
  }

  manager->Shutdown();
  EXPECT_FALSE(HasKey("Kelm.resourceManager"));
  for (const char* key : commands) EXPECT_FALSE(HasKey(key)) << key;
  Core::CPropertyDomain* domain = Config().FindSubDomain("Kelm.ResourceManager");
  // The domain may be gone or merely empty; either way no system has left settings behind.
  EXPECT_TRUE(domain == nullptr || domain->GetSubDomainIterator().End());
  EXPECT_EQ(manager->GetResourceSystem(kTextures), nullptr);
}

TEST_F(ResourceManagerTest, ASecondInitFindsItsKeysTaken) {
  manager->Init();
  EXPECT_EQ(ErrorOf([&] { manager->Init(); }),
            "Error in AddProperty(\"Kelm.resourceManager\").\n  resourceManager property already exists");
  // The failed second Init does not undo the first, so one Shutdown still has to follow.
  manager->Shutdown();
}

TEST_F(ResourceManagerTest, LoadsGoToTheSystemOfTheClassId) {
  RegisterFixture();
  manager->Init();
  AutoPtr<IResource> cursor = Load("Dat/Textures/Cursor.tga", kTextures);
  ASSERT_NE(cursor, nullptr);
  EXPECT_TRUE(cursor->IsLoaded());
  EXPECT_EQ(Load("DAT/textures/cursor.TGA", kTextures), cursor);
  AutoPtr<IResource> inFonts = Load("Dat/Textures/Cursor.tga", kFonts);
  EXPECT_NE(inFonts, cursor);  // each system has a database of its own
  EXPECT_EQ(System(kTextures).GetLoadCount(), 1u);
  EXPECT_EQ(System(kFonts).GetLoadCount(), 1u);

  // Starts with a resource in it, so that null afterwards shows that a failed load clears the
  // result.
  AutoPtr<IResource> out = cursor;
  manager->LoadResource(out, "Dat/Textures/missing.tga", kTextures);
  EXPECT_EQ(out, nullptr);
  manager->Shutdown();
}

TEST_F(ResourceManagerTest, AClassIdOfNoSystemIsFatalAndLeavesTheResultAlone) {
  RegisterFixture();
  manager->Init();
  AutoPtr<IResource> out = Load("Dat/Textures/Stone.tga", kTextures);
  IResource* before = out;
  EXPECT_EQ(ErrorOf([&] { manager->LoadResource(out, "Dat/Textures/Cursor.tga", 700); }),
            "Can't find ResourceManager with ImplID 700 for resource Dat/Textures/Cursor.tga");
  // Unlike a load that fails inside a system, an unknown id is noticed before the result is
  // touched.
  EXPECT_EQ(out, before);
  manager->Shutdown();
}

TEST_F(ResourceManagerTest, ALimitSetByAScriptLineBeforeStartLimitsThatSystemOnly) {
  RegisterFixture();
  // Has to run before Init, which is when the systems read their limits.
  ExecLine("CreateProperty(int32, Kelm.ResourceManager.FixtureTextures.iMaxMemory, 1)");
  manager->Init();
  EXPECT_EQ(manager->GetResourceSystem(kTextures)->GetMaxMemory(), 1u << 20);
  EXPECT_EQ(manager->GetResourceSystem(kFonts)->GetMaxMemory(), 0u);
  Load("a#600000", kTextures);
  Load("b#600000", kTextures);
  // Together 1200000 bytes exceed the limit of 1048576, so the first of the two has to go.
  EXPECT_EQ(System(kTextures).GetUnloadCount(), 1u);
  manager->Shutdown();
}

TEST_F(ResourceManagerTest, ItsCommandsReachEverySystemThroughTheConsole) {
  RegisterFixture();
  manager->Init();
  // Held by the test, while the two loaded next are kept by their databases alone; this decides
  // what compaction may drop.
  AutoPtr<IResource> held = Load("held.tga", kTextures);
  Load("dropped.tga", kTextures);
  Load("font.ttf", kFonts);

  ExecLine("Kelm.ResourceManager.Dump");
  for (ULong id : {kTextures, kFonts}) {
    EXPECT_EQ(System(id).GetUnloadCount(), 0u);
    // A name without a size counts as one byte, so the textures use 2 and the fonts 1.
    EXPECT_EQ(System(id).GetUsedMemory(), id == kTextures ? 2u : 1u);
  }

  ExecLine("Kelm.ResourceManager.CompactDataBase");
  EXPECT_TRUE(held->IsLoaded());
  EXPECT_EQ(System(kTextures).GetUnloadCount(), 1u);
  EXPECT_EQ(System(kFonts).GetUnloadCount(), 1u);

  ExecLine("Kelm.ResourceManager.ClearDataBase");
  // Compaction spared the held resource, but clearing unloads it. Its entry stays, which is why
  // the next load gives back the same object.
  EXPECT_FALSE(held->IsLoaded());
  EXPECT_EQ(Load("HELD.tga", kTextures), held);
  manager->Shutdown();
}

TEST_F(ResourceManagerTest, DumpPassesOverSettingsOfASystemThatIsNotThere) {
  RegisterFixture();
  // Creates a settings domain that no system belongs to, which the dump will come across below the
  // manager's keys.
  SetMaxMemory("Absent", 4);
  manager->Init();
  EXPECT_EQ(ErrorOf([&] { manager->Exec("Dump"); }), "<no error>");
  manager->Shutdown();
}

TEST_F(ResourceManagerTest, AnUnknownCommandIsFatalAndNamesTheLine) {
  manager->Init();
  EXPECT_EQ(ErrorOf([&] { manager->Exec("Flush all"); }), "Unknown command: Flush all");
  manager->Shutdown();
}

// Two classes whose systems answer the same class id.
class CFirstOfId : public CTestResourceSystem {
public:
  CFirstOfId() : CTestResourceSystem("First", 8800) {}
};
class CSecondOfId : public CTestResourceSystem {
public:
  CSecondOfId() : CTestResourceSystem("Second", 8800) {}
};

TEST_F(ResourceManagerTest, ASystemReplacedByOneOfTheSameIdIsShutDown) {
  // The classes are registered under 8801 and 8802, but the manager files a system under the id it
  // answers itself, 8800 for both.
  kernel.RegisterObject(8801, "ResourceSystem", Core::CreateInstance<CFirstOfId>, "Test::CFirstOfId");
  kernel.RegisterObject(8802, "ResourceSystem", Core::CreateInstance<CSecondOfId>, "Test::CSecondOfId");
  // Gives the first system a setting, so that its domain can be seen to vanish when it is shut
  // down.
  SetMaxMemory("First", 1);
  manager->Init();
  // The class registered last takes the place; the earlier system must not leave keys behind that
  // lead to it.
  EXPECT_STREQ(System(8800).GetName(), "Second");
  EXPECT_EQ(Config().FindSubDomain("Kelm.ResourceManager.First"), nullptr);
  EXPECT_TRUE(HasKey("Kelm.ResourceManager.Second.Dump"));
  manager->Shutdown();
  EXPECT_FALSE(HasKey("Kelm.ResourceManager.Second.Dump"));
}

}  // namespace
}  // namespace ResourceFixture
