/*
 * Loads real fixture libraries through RegisterDirectory and checks what the kernel keeps of them:
 * registered classes, module keys, reflection records and the loaded libraries themselves. A
 * refused or failing library must leave no key behind, and the current directory must be the same
 * after the call as before it. The later tests use what was loaded, calling a class through its
 * reflection records and passing a notification between two libraries. Objects made from a library
 * have to be released before Shutdown unloads their code.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ErrorText.h"
#include "ConfigSystem.h"
#include "Kernel.h"
#include "ModuleContract.h"
#include "Platform/Modules.h"
#include "plugins/NotificationFixture.h"
#include "support/RecordingLogger.h"
#include "Reflection.h"
#include "kernel/ScriptCall.h"

using namespace Varnoth;
using Varnoth::Core::CException;
using Varnoth::Core::CKernel;

namespace {

const std::string kFixtures = FIXTURE_DIR;

std::string CurrentDirectory() {
  std::string directory;
  Platform::GetCurrentDirectory(directory);
  return directory;
}

class PluginTest : public ::testing::Test {
protected:
  void SetUp() override {
    kernel.Init();
    // Has to follow Init, which replaces any logger set before it.
    kernel.SetLogger(&logger);
    before = CurrentDirectory();
  }
  // The kernel holds a reference to the logger member, so it must be shut down before the fixture
  // object is destroyed.
  void TearDown() override { kernel.Shutdown(); }

  std::string ErrorOfRegistering(const std::string& dir) {
    return ErrorOf([&] { kernel.RegisterDirectory(dir.c_str()); });
  }
  // Usable only while the kernel runs, because after Shutdown there is no configuration to ask.
  bool HasKey(const char* key) { return kernel.GetConfigSystem()->ExistProperty(key); }

  CKernel& kernel = CKernel::GetInstance();
  RecordingLogger logger;
  std::string before;
};

// The result points into the kernel's own list, so it is good only while that list stays as it is.
// It is null when no class has the name.
const ClassDesc* FindClass(const char* name) {
  const auto& classes = CKernel::GetInstance().GetReflectionInfo().classes;
  auto found = std::find_if(classes.begin(), classes.end(), [&](const ClassDesc& c) { return c.name == name; });
  return found != classes.end() ? &*found : nullptr;
}

// The name must exist in the class, since the search result is used without a check. With several
// methods of one name the first is taken.
const MethodDesc& Method(const ClassDesc& desc, const char* name) {
  return *std::find_if(desc.methods.begin(), desc.methods.end(), [&](const MethodDesc& m) { return m.name == name; });
}

}  // namespace

TEST_F(PluginTest, LoadsEveryLibraryThatKeepsTheContract) {
  EXPECT_EQ(kernel.RegisterDirectory((kFixtures + "/Loading").c_str()), 0);
  // RegisterDirectory makes the folder current while it works and has to restore the old one
  // before it returns.
  EXPECT_EQ(CurrentDirectory(), before);

  EXPECT_TRUE(kernel.IsRegistered("Fixture::CWidget"));
  EXPECT_TRUE(kernel.IsRegistered("Fixture::Beta"));  // a Unicode release build loads too
  EXPECT_TRUE(HasKey("Kernel.Modules.Widget.so"));
  EXPECT_TRUE(HasKey("Kernel.Modules.Beta.so"));
  // The dots in a key separate domains, so the file name Widget.so becomes a domain Widget with a
  // property "so" in it.
  ASSERT_NE(kernel.GetConfigSystem()->FindSubDomain("Kernel.Modules.Widget"), nullptr);
  EXPECT_TRUE(kernel.GetConfigSystem()->FindSubDomain("Kernel.Modules.Widget")->ExistProperty("so"));

  // Without RegisterObjects a library is unloaded again and leaves no trace, even though the
  // library it depends on exports one.
  EXPECT_FALSE(HasKey("Kernel.Modules.NoContract.so"));
  EXPECT_FALSE(kernel.IsRegistered(7003u));
  // Keys and classes alone would not show a library that was refused but left in memory, so the
  // loader is asked as well.
  EXPECT_FALSE(Platform::IsModuleLoaded((kFixtures + "/Loading/NoContract.so").c_str()));
  EXPECT_TRUE(Platform::IsModuleLoaded((kFixtures + "/Loading/Widget.so").c_str()));

  // A library that cannot be linked is skipped, and said so.
  EXPECT_FALSE(HasKey("Kernel.Modules.Unlinkable.so"));
  // rfind with position 0 can match only at the start of the line, which makes this a prefix test.
  auto unlinkable = std::find_if(logger.lines.begin(), logger.lines.end(),
                                 [](const std::string& line) { return line.rfind("Can't load Unlinkable.so: ", 0) == 0; });
  ASSERT_NE(unlinkable, logger.lines.end());
  // The log line must carry the loader's reason, here the name of the symbol it could not find.
  EXPECT_NE(unlinkable->find("FunctionThatNoLibraryDefines"), std::string::npos) << *unlinkable;

  AutoPtr<ICommon> widget = kernel.CreateObjectByCategory("Widgets");
  ASSERT_NE(widget.Get(), nullptr);
  EXPECT_EQ(widget->GetImplID(), 7001u);
}

TEST_F(PluginTest, ALibraryLinkedInFromAnotherFolderLoadsAndIsSaidSo) {
  // The process id keeps test runs going on at the same time from sharing a folder.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("linked-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::create_symlink(kFixtures + "/Loading/Widget.so", folder / "Linked.so");
  // Worked out while the folder still exists, because canonical needs a real path. It also
  // resolves links, so the text matches even if the temporary directory is itself reached through
  // one.
  std::string expected = "Linked.so is a link to " + std::filesystem::canonical(kFixtures + "/Loading/Widget.so").string() +
                         ", outside " + std::filesystem::canonical(folder).string();
  kernel.RegisterDirectory(folder.c_str());
  // Removes the link and not the library it leads to. A loaded library stays usable without its
  // link.
  std::filesystem::remove_all(folder);

  // The key follows the name of the link, while the registered class is the one inside Widget.so.
  EXPECT_TRUE(HasKey("Kernel.Modules.Linked.so"));
  EXPECT_TRUE(kernel.IsRegistered("Fixture::CWidget"));
  EXPECT_NE(std::find(logger.lines.begin(), logger.lines.end(), expected), logger.lines.end()) << expected;
}

TEST_F(PluginTest, ShutdownUnloadsTheLibrariesLastLoadedFirst) {
  std::filesystem::path record = std::filesystem::temp_directory_path() / ("life-" + std::to_string(getpid()));
  // Set before loading and removed only after Shutdown, because the libraries write to the record
  // both when they are loaded and when they are unloaded.
  setenv("FIXTURE_LIFE_RECORD", record.c_str(), 1);
  kernel.RegisterDirectory((kFixtures + "/Loading").c_str());
  kernel.Shutdown();
  unsetenv("FIXTURE_LIFE_RECORD");
  EXPECT_FALSE(Platform::IsModuleLoaded((kFixtures + "/Loading/Widget.so").c_str()));
  EXPECT_FALSE(Platform::IsModuleLoaded((kFixtures + "/Loading/Beta.so").c_str()));

  // The two libraries that stay loaded go in the opposite order to the one they came in.
  std::vector<std::string> kept;
  std::ifstream lines(record);
  for (std::string line; std::getline(lines, line);) {
    // Libraries that are loaded and dropped again during the scan also leave lines, and those
    // would break the pairing checked below.
    if (line.find("Widget") != std::string::npos || line.find("Beta") != std::string::npos) kept.push_back(line);
  }
  std::filesystem::remove(record);
  ASSERT_EQ(kept.size(), 4u);
  // Cuts off "load ", which is five characters. Which of the two libraries loads first is not
  // fixed here, so the order is read from the record and only the reversal is tested.
  std::string first = kept[0].substr(5), second = kept[1].substr(5);
  EXPECT_EQ(kept, (std::vector<std::string>{"load " + first, "load " + second, "unload " + second, "unload " + first}));
}

TEST_F(PluginTest, FailuresLeaveTheCurrentDirectoryAsItWas) {
  // The three cases fail at different points: a library refused for its build, an exception raised
  // while registering, and a folder that cannot be entered at all.
  struct Case {
    std::string dir;
    std::string error;
  } cases[] = {
      {kFixtures + "/Unicode", "Unicode.so Trying to load an Unicode module with kernel in MBCS"},
      {kFixtures + "/Throwing", "Variant refuses to register"},
      {kFixtures + "/Missing", "Can't SetCurrentDirectory to " + kFixtures + "/Missing"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOfRegistering(c.dir), c.error);
    // Checked after every case, since one folder left current would also spoil the cases after it.
    EXPECT_EQ(CurrentDirectory(), before) << c.dir;
  }
  EXPECT_FALSE(kernel.IsRegistered("Fixture::Unicode"));
  EXPECT_FALSE(HasKey("Kernel.Modules.Unicode.so"));
  // A refused library is not left loaded.
  EXPECT_FALSE(Platform::IsModuleLoaded((kFixtures + "/Unicode/Unicode.so").c_str()));
}

// The current directory is the process's: the case runs in a child.
TEST_F(PluginTest, ACurrentDirectoryThatCannotBeReadIsAnErrorBeforeAnythingChanges) {
  // In this style the child starts the test program afresh and runs only this test, rather than
  // going on from a fork of the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The removed directory has no path to compare, so device and inode numbers tell whether the
  // process is still in it. The child exits with 0 only if it entered the folder, stayed there,
  // got the expected text and registered nothing.
  EXPECT_EXIT(
      {
        std::filesystem::path gone = std::filesystem::temp_directory_path() / ("gone-" + std::to_string(getpid()));
        std::filesystem::create_directories(gone);
        bool entered = chdir(gone.c_str()) == 0;
        std::filesystem::remove(gone);  // the process stays in it, but its path is no more
        struct stat inside {};
        stat(".", &inside);
        std::string error = ErrorOfRegistering(kFixtures + "/Loading");
        struct stat after {};
        stat(".", &after);
        bool stayed = after.st_dev == inside.st_dev && after.st_ino == inside.st_ino;
        bool refused = error == "Can't read the current directory before registering " + kFixtures + "/Loading";
        std::_Exit(entered && stayed && refused && !kernel.IsRegistered("Fixture::CWidget") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(PluginTest, RegisteringADirectoryTwiceFailsOnItsFirstLibrary) {
  std::string dir = kFixtures + "/Loading";
  kernel.RegisterDirectory(dir.c_str());
  // The first library of the second pass tries to add a module key that the first pass already
  // made, and the configuration refuses a duplicate.
  std::string error = ErrorOfRegistering(dir);
  EXPECT_NE(error.find("property already exists"), std::string::npos) << error;
  EXPECT_EQ(CurrentDirectory(), before);
}

TEST_F(PluginTest, TheEngineDirectoryRegistersCoresOwnClasses) {
  kernel.RegisterDirectory(ENGINE_DIR);
  EXPECT_TRUE(HasKey("Kernel.Modules.Core.so"));
  EXPECT_FALSE(HasKey("Kernel.Modules.Platform.so"));  // no contract of its own
  EXPECT_TRUE(kernel.IsRegistered("Core::CNullLogger"));
  EXPECT_TRUE(kernel.IsRegistered("Core::CControlCenter"));
  // The console has the category's smallest class id.
  AutoPtr<ICommon> console = kernel.CreateObjectByCategory("Logger");
  ASSERT_NE(console.Get(), nullptr);
  EXPECT_EQ(console->GetImplID(), 3u);
  // The conversion asks the object for ICommand, so a filled pointer proves that the console is a
  // command as well as a logger.
  AutoPtr<ICommand> asCommand = console;
  EXPECT_NE(asCommand.Get(), nullptr);
}

TEST_F(PluginTest, ReflectionRecordsDriveAFixtureClass) {
  kernel.RegisterDirectory((kFixtures + "/Loading").c_str());
  const CReflectionInfo& merged = kernel.GetReflectionInfo();
  // The kernel merges the records of the loaded libraries into one list.
  ASSERT_EQ(merged.classes.size(), 2u);  // the empty export of the other library adds nothing
  EXPECT_EQ(merged.classes[0].name, "CWidget");
  EXPECT_EQ(merged.classes[1].name, "WidgetSize");
  ASSERT_EQ(merged.interfaces.size(), 1u);
  EXPECT_EQ(merged.interfaces[0].iid, 7100u);

  const ClassDesc& widget = *FindClass("CWidget");
  ScriptCall call;
  // The first constructor takes no arguments. The caller owns the instance and must hand it to the
  // deleter of the same class record.
  void* instance = widget.constructors[0].factory(call.Push({}));
  ASSERT_NE(instance, nullptr);

  Long a = 40, b = 2;
  // Arguments are passed as addresses of the caller's variables, pushed in the order of the
  // parameters. The result is fetched from the call afterwards by its type.
  Method(widget, "add").invoker->Invoke(instance, call.Push({&a, &b}));
  EXPECT_EQ(call.Result<Long>(), 42);
  // The invoker has taken both arguments off the frame, leaving it empty for the next call.
  EXPECT_EQ(call.frame.top, 0);

  Long value = 21;
  // The parameter is a reference, so 21 is doubled in the variable itself and no result is
  // produced.
  Method(widget, "scale").invoker->Invoke(instance, call.Push({&value}));
  EXPECT_EQ(value, 42);           // written back through the reference
  EXPECT_EQ(call.Result<Long>(), 42);  // a void call leaves the previous result

  Method(widget, "big").invoker->Invoke(instance, call.Push({}));
  // This value does not fit in 32 bits, so it shows that a 64-bit result comes through whole.
  EXPECT_EQ(call.Result<std::int64_t>(), std::int64_t{1} << 40);
  Method(widget, "isEven").invoker->Invoke(instance, call.Push({&value}));
  EXPECT_TRUE(call.Result<bool>());

  Method(widget, "clone").invoker->Invoke(instance, call.Push({}));
  ICommon* clone = call.Result<ICommon*>();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetImplID(), 7001u);
  // Taking and giving back one reference is a way to read the count: a return of 1 means it was 1
  // before.
  clone->AddReference();
  EXPECT_EQ(clone->Release(), 1);  // the holder's is the only reference

  std::string text = "four";
  Method(widget, "length").invoker->Invoke(instance, call.Push({&text}));
  EXPECT_EQ(call.Result<Long>(), 4);
  Method(widget, "label").invoker->Invoke(instance, call.Push({}));
  EXPECT_STREQ(call.Result<const char*>(), "widget");
  // This method needs no object and accepts null, whereas a call to "add" without one raises.
  Method(widget, "version").invoker->Invoke(nullptr, call.Push({}));
  EXPECT_EQ(call.Result<Long>(), 3);

  // The second constructor takes an existing instance and copies it.
  void* copy = widget.constructors[1].factory(call.Push({instance}));
  Method(widget, "scale").invoker->Invoke(copy, call.Push({&value}));
  // The original doubles, so the copy multiplies by 3, and 42 becomes 126.
  EXPECT_EQ(value, 126);  // the copy's factor is one more

  widget.deleter(copy);
  widget.deleter(instance);

  const ClassDesc& size = *FindClass("WidgetSize");
  void* plain = size.constructors[0].factory(call.Push({}));
  // The offset is in bytes, and dividing it by the element size turns it into an index. The member
  // must read 0 although no value was passed to the constructor.
  EXPECT_EQ(static_cast<Long*>(plain)[size.members[1].offset / sizeof(Long)], 0);
  size.deleter(plain);
}

TEST_F(PluginTest, ScriptCallsWithTooFewArgumentsOrNoObjectAreRefused) {
  kernel.RegisterDirectory((kFixtures + "/Loading").c_str());
  const ClassDesc& widget = *FindClass("CWidget");
  ScriptCall call;
  void* instance = widget.constructors[0].factory(call.Push({}));
  Long a = 1;
  // "add" takes two arguments and gets one. The check comes before anything is taken from the
  // frame, so the pushed argument is still there afterwards.
  EXPECT_THROW(Method(widget, "add").invoker->Invoke(instance, call.Push({&a})), CException);
  EXPECT_EQ(call.frame.top, 4);  // nothing was taken
  EXPECT_THROW(Method(widget, "add").invoker->Invoke(nullptr, call.Push({&a, &a})), CException);
  widget.deleter(instance);
}

// FindExport looks names up as they are written, so an export with C++ name mangling would not be
// found. No fixture is needed, because the contract functions are called directly and the kernel
// need not be running.
TEST(CoreModule, ExportsTheModuleContractWithCLinkage) {
  std::string error;
  void* core = Platform::LoadModule((std::string(ENGINE_DIR) + "/Core.so").c_str(), error);
  ASSERT_NE(core, nullptr) << error;
  for (const char* name : {"RegisterObjects", "GetBuildNumber", "GetBuildConfiguration", "GetReflectionInfo", "GetKernel"}) {
    EXPECT_NE(Platform::FindExport(core, name), nullptr) << name;
  }
  EXPECT_EQ(reinterpret_cast<GetBuildNumberFunction>(Platform::FindExport(core, "GetBuildNumber"))(), 528);
  EXPECT_EQ(reinterpret_cast<GetBuildConfigurationFunction>(Platform::FindExport(core, "GetBuildConfiguration"))(), 5);
  using GetKernelFunction = Core::CKernel* (*)();
  // The same address shows that loading Core.so by path gives the library this program already
  // uses, and not a second copy with a kernel of its own.
  EXPECT_EQ(reinterpret_cast<GetKernelFunction>(Platform::FindExport(core, "GetKernel"))(), &CKernel::GetInstance());
  Platform::UnloadModule(core);
}

TEST_F(PluginTest, CoreRegistersItsLoggersUnderTheirNames) {
  kernel.RegisterDirectory(ENGINE_DIR);
  EXPECT_TRUE(kernel.IsRegistered(4u));
  EXPECT_TRUE(kernel.IsRegistered("Core::CLogger"));
  std::vector<ULong> loggers;
  for (AutoPtr<CKernel::CImplIDIterator> it = kernel.GetObjectsInCategory("Logger"); !it->End(); it->Next()) {
    loggers.push_back(it->GetCurrentImplID());
  }
  // The iterator gives the ids in ascending order, so 3 comes first, the one that creation by
  // category picks.
  EXPECT_EQ(loggers, (std::vector<ULong>{3, 4, 5}));
}

TEST_F(PluginTest, ANotifierAndAListenerInTwoLibrariesTalk) {
  // Read before either library is loaded, since loading is what uses up the ids. It hides the
  // fixture's member of the same name.
  ULong before = Core::CNotificationCIDDispatcher::m_uiNextCID;
  kernel.RegisterDirectory((kFixtures + "/Notifier").c_str());
  kernel.RegisterDirectory((kFixtures + "/Listener").c_str());
  // Both objects run code from the loaded libraries. As locals they are released at the end of the
  // test body, before TearDown shuts the kernel down and unloads that code.
  AutoPtr<IFixtureNotifier> notifier = kernel.CreateObject("Fixture::Notifier");
  AutoPtr<IFixtureListener> listener = kernel.CreateObject("Fixture::Listener");
  ASSERT_NE(notifier.Get(), nullptr);
  ASSERT_NE(listener.Get(), nullptr);
  // Payload ids come from Core's one counter, in the order the libraries loaded.
  EXPECT_EQ(notifier->GetPayloadCID(), before);
  // The notifier's library was loaded first and took the first id, so the listener's has the next.
  // Swapping the two RegisterDirectory calls would swap the ids.
  EXPECT_EQ(listener->OwnCID(), before + 1);

  AutoPtr<Core::INotifier> slots = notifier;
  AutoPtr<Core::INotifyListener> receiver = listener;
  // The handle is what later removes this listener again. The priority is given as a plain number
  // and cast to the enum type.
  ULong handle = slots->AddListener("Fire", receiver, static_cast<Core::INotifier::ListenerPriority>(500));
  notifier->Fire(42);
  // Checked straight after Fire, so the listener must have been called before Fire returned.
  EXPECT_EQ(listener->Received(), 1);
  EXPECT_EQ(listener->LastValue(), 42);
  slots->RemoveListener(handle);
  notifier->Fire(7);
  // The count stays at 1, so the second Fire with 7 did not reach the removed listener.
  EXPECT_EQ(listener->Received(), 1);
}
