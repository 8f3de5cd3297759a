/*
 * Drives the kernel singleton through its life cycle and its class registry, and checks which
 * class a given id, name or category leads to. Fake classes parameterised by their id are
 * registered with their factories, and the id of a created object tells which factory ran. The
 * kernel outlives the tests, so the fixture wraps each of its tests in Init and Shutdown, while
 * the life cycle tests make those calls themselves. Loggers placed on the stack must be given up
 * by the kernel before their test returns.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "support/ErrorText.h"
#include "ConfigSystem.h"
#include "Kernel.h"
#include "diagnostics/CrashFilter.h"
#include "support/RecordingLogger.h"

using namespace Varnoth;
using Varnoth::Core::CException;
using Varnoth::Core::CKernel;

namespace {

// A registrable class whose factory records which class id built it.
template <ULong Id>
class CFake : public CBaseObject {
public:
  static constexpr ULong implID = Id;
  // Each id gives a class of its own, so CFake<7> and CFake<8> count separately. The counters last
  // as long as the process, and a test that reads them resets them first.
  static int created;
  static int destroyed;
  CFake() { ++created; }
  ~CFake() override { ++destroyed; }
  const char* GetName() override { return "CFake"; }
  ULong GetImplID() override { return implID; }
  // The new object starts with one reference, which passes to whoever called the factory.
  static ICommon* Create() { return new CFake; }
  // Makes the inherited reference count readable for the tests.
  Long Count() const { return GetRefCount(); }
};
template <ULong Id>
int CFake<Id>::created = 0;
template <ULong Id>
int CFake<Id>::destroyed = 0;

// A factory that fails without raising. The kernel passes the null on as an empty pointer.
ICommon* CreateNothing() { return nullptr; }

class KernelTest : public ::testing::Test {
protected:
  // Init gives every test a new, empty registry, so ids such as 7 can be used again from test to
  // test.
  void SetUp() override { kernel.Init(); }
  void TearDown() override { kernel.Shutdown(); }


  std::vector<ULong> Category(const char* name) {
    std::vector<ULong> ids;
    // A category without classes must still yield an iterator, one already at its end, because the
    // pointer is used without a check. The ids come in ascending order.
    for (AutoPtr<CKernel::CImplIDIterator> it = kernel.GetObjectsInCategory(name); !it->End(); it->Next()) {
      ids.push_back(it->GetCurrentImplID());
    }
    return ids;
  }

  CKernel& kernel = CKernel::GetInstance();
};

}  // namespace

TEST_F(KernelTest, InitPublishesTheVersionAndShutdownRemovesTheKernelKeys) {
  Core::CConfigSystem* config = kernel.GetConfigSystem();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->GetPropertyString("Kernel.sVersion"), "0.25.711");
  EXPECT_EQ(config->GetPropertyString("Kernel.sCompiledDate").size(), 11u);  // "Dec 15 2004"
  EXPECT_EQ(config->GetPropertyString("Kernel.sCompiledTime").size(), 8u);   // "23:26:39"
  ASSERT_NE(kernel.GetLogger(), nullptr);
  EXPECT_EQ(kernel.GetLogger()->GetImplID(), Core::CNullLogger::implID);

  // Keeps the configuration alive past Shutdown, which drops the kernel's own reference. Without
  // it the checks below could read a destroyed object.
  config->AddReference();
  config->AddPropertyInt32("Other.iValue", 3);
  kernel.Shutdown();
  EXPECT_EQ(kernel.GetConfigSystem(), nullptr);
  EXPECT_EQ(kernel.GetLogger(), nullptr);
  // Shutdown takes out the whole Kernel domain but leaves keys that others added, such as
  // Other.iValue.
  EXPECT_EQ(config->FindSubDomain("Kernel"), nullptr);
  EXPECT_TRUE(config->ExistProperty("Other.iValue"));
  config->Release();
  kernel.Shutdown();  // a second shutdown does nothing more
}

TEST(KernelLifeCycle, ShutdownBeforeInitAndInitAgainStartFromNothing) {
  CKernel& kernel = CKernel::GetInstance();
  kernel.Shutdown();
  kernel.Init();
  kernel.RegisterObject(7, "X", CFake<7>::Create, "A");
  kernel.Init();  // starts with Shutdown: the registry is new and empty
  EXPECT_FALSE(kernel.IsRegistered(7u));
  EXPECT_FALSE(kernel.IsRegistered("A"));
  EXPECT_EQ(kernel.GetConfigSystem()->GetPropertyString("Kernel.sVersion"), "0.25.711");
  kernel.Shutdown();
}

TEST(KernelLifeCycle, KernelIsNeverDestroyedAndAnswersItsInterfaces) {
  CKernel& kernel = CKernel::GetInstance();
  EXPECT_EQ(GetKernel(), &kernel);
  // Release keeps answering 1 however often it is called, so unbalanced calls cannot destroy the
  // singleton.
  EXPECT_EQ(kernel.Release(), 1);
  EXPECT_EQ(kernel.Release(), 1);
  ICommon* common = kernel.GetInterface(ICommon::iid);
  // GetInterface returns the ICommon base of the interface asked for, so the cast down is right
  // only for the type whose iid was passed.
  auto* asKernel = static_cast<Core::IKernel*>(kernel.GetInterface(Core::IKernel::iid));
  auto* asCommand = static_cast<ICommand*>(kernel.GetInterface(ICommand::iid));
  ASSERT_NE(asKernel, nullptr);
  ASSERT_NE(asCommand, nullptr);
  // Asking for ICommon through either interface must lead back to the same pointer, which serves
  // as the identity of the object.
  EXPECT_EQ(asKernel->GetInterface(ICommon::iid), common);
  EXPECT_EQ(asCommand->GetInterface(ICommon::iid), common);
  EXPECT_NE(kernel.GetInterface(IBaseObject::iid), nullptr);
  EXPECT_EQ(kernel.GetInterface(5), nullptr);
  EXPECT_EQ(kernel.GetImplID(), 0u);
  EXPECT_STREQ(kernel.GetName(), "CKernel");
}

TEST_F(KernelTest, FirstRegistrationOfAnIdWinsAndTheLastOfANameWins) {
  kernel.RegisterObject(7, "X", CFake<7>::Create, "A");
  // Id 7 is taken, so the whole call is dropped: neither the name "B" nor the category "Y" comes
  // into being, and the factory of class 7 stays.
  kernel.RegisterObject(7, "Y", CFake<8>::Create, "B");
  EXPECT_TRUE(kernel.IsRegistered(7u));
  EXPECT_TRUE(kernel.IsRegistered("A"));
  EXPECT_FALSE(kernel.IsRegistered("B"));
  EXPECT_EQ(Category("X"), std::vector<ULong>{7});
  EXPECT_TRUE(Category("Y").empty());
  EXPECT_EQ(kernel.CreateObject(7u)->GetImplID(), 7u);

  // A new id with a used name is accepted and moves the name. Class 7 loses "A" but can still be
  // created by its id.
  kernel.RegisterObject(9, "X", CFake<9>::Create, "A");  // the name now leads to class 9
  EXPECT_EQ(kernel.CreateObject("A")->GetImplID(), 9u);
  EXPECT_EQ(kernel.CreateObject(7u)->GetImplID(), 7u);
}

TEST_F(KernelTest, CategoryCreatesTheSmallestClassId) {
  // The larger id is registered first, so the result 40 cannot come from the order of
  // registration.
  kernel.RegisterObject(900, "RenderSystem", CFake<900>::Create, "Big");
  kernel.RegisterObject(40, "RenderSystem", CFake<40>::Create, "Small");
  EXPECT_EQ(kernel.CreateObjectByCategory("RenderSystem")->GetImplID(), 40u);
  EXPECT_EQ(Category("RenderSystem"), (std::vector<ULong>{40, 900}));
  EXPECT_TRUE(Category("Nothing here").empty());
}

TEST_F(KernelTest, NoneIsNoCategoryAndEmptyNamesStayOutOfTheNameMap) {
  // An id alone is enough to register a class. The empty name is not stored, so looking it up
  // finds nothing.
  kernel.RegisterObject(11, "None", CFake<11>::Create, "");
  // Only the exact text "None" means no category. This longer text is an ordinary category name.
  kernel.RegisterObject(12, "CKernel::None", CFake<12>::Create, "Twelve");
  EXPECT_TRUE(kernel.IsRegistered(11u));
  EXPECT_FALSE(kernel.IsRegistered(""));
  EXPECT_TRUE(Category("None").empty());
  EXPECT_EQ(Category("CKernel::None"), std::vector<ULong>{12});
}

TEST_F(KernelTest, CreationFailuresRaiseTheirTexts) {
  // Registered so that two failures are telling: "eleven" differs only in case and is not found,
  // and category "None" creates nothing although a class was registered with it.
  kernel.RegisterObject(11, "None", CFake<11>::Create, "Eleven");
  struct Case {
    // The lambdas capture nothing and therefore convert to plain function pointers, which lets the
    // table hold them. The kernel is passed in as an argument instead.
    void (*call)(CKernel&);
    const char* text;
  } cases[] = {
      {[](CKernel& k) { k.CreateObject(12345u); }, "CreateObject with implID 12345"},
      {[](CKernel& k) { k.CreateObject("NoSuchClass"); }, "CreateObject NoSuchClass"},
      {[](CKernel& k) { k.CreateObject("eleven"); }, "CreateObject eleven"},
      {[](CKernel& k) { k.CreateObjectByCategory("None"); }, "CreateObject with category None"},
      {[](CKernel& k) { k.CreateObjectByCategory("Nothing"); }, "CreateObject with category Nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { c.call(kernel); }), c.text);
}

TEST_F(KernelTest, CreatedObjectsHoldTheOnlyReference) {
  // The counters are static and would carry over if the test ran twice in one process.
  CFake<21>::created = CFake<21>::destroyed = 0;
  kernel.RegisterObject(21, "Fakes", CFake<21>::Create, "Fake21");
  {
    // Creation by id, by name, by category and by the free helper makes a new object each time,
    // hence four in all.
    AutoPtr<ICommon> byId = kernel.CreateObject(21u);
    AutoPtr<ICommon> byName = kernel.CreateObject("Fake21");
    AutoPtr<ICommon> byCategory = kernel.CreateObjectByCategory("Fakes");
    AutoPtr<ICommon> byHelper = Core::CreateObjectByImplID(21);
    EXPECT_EQ(CFake<21>::created, 4);
    // A count of 1 shows that the kernel keeps no reference of its own and that the factory's
    // reference was taken over, not added to.
    EXPECT_EQ(static_cast<CFake<21>*>(static_cast<IBaseObject*>(byId.Get()))->Count(), 1);
  }
  // Leaving the block drops the only reference to each of the four objects, and all are destroyed.
  EXPECT_EQ(CFake<21>::destroyed, 4);

  // A null from a factory is not an error: both ways of creating give an empty pointer, where an
  // unknown id or name would raise.
  kernel.RegisterObject(22, "None", CreateNothing, "Nothing");
  EXPECT_EQ(kernel.CreateObject(22u).Get(), nullptr);
  EXPECT_EQ(kernel.CreateObject("Nothing").Get(), nullptr);
}

TEST_F(KernelTest, UnregisteringOneClassRemovesItsWholeCategory) {
  kernel.RegisterObject(31, "Trio", CFake<31>::Create, "One");
  kernel.RegisterObject(32, "Trio", CFake<32>::Create, "Two");
  kernel.RegisterObject(33, "Trio", CFake<33>::Create, "Three");
  // Takes out id 32 and its name, and with them the whole "Trio" category. Classes 31 and 33 stay
  // registered and can be created by id or name, but no longer through the category.
  kernel.UnRegisterObject(32);
  kernel.UnRegisterObject(4242);  // not registered: nothing happens
  EXPECT_FALSE(kernel.IsRegistered(32u));
  EXPECT_FALSE(kernel.IsRegistered("Two"));
  EXPECT_TRUE(Category("Trio").empty());
  EXPECT_EQ(kernel.CreateObject(31u)->GetImplID(), 31u);
  EXPECT_EQ(kernel.CreateObject("Three")->GetImplID(), 33u);
}

TEST_F(KernelTest, UnregisteringAClassKeepsANameThatNowLeadsElsewhere) {
  kernel.RegisterObject(41, "None", CFake<41>::Create, "Shared");
  kernel.RegisterObject(42, "None", CFake<42>::Create, "Shared");
  // "Shared" led to 41 and then to 42. Removing 41 must leave the name in place, since it now
  // belongs to 42.
  kernel.UnRegisterObject(41);
  EXPECT_EQ(kernel.CreateObject("Shared")->GetImplID(), 42u);
}

TEST_F(KernelTest, SetLoggerCountsReferencesAndNeverLeavesNoLogger) {
  RecordingLogger logger;
  // The test holds one reference and the kernel takes a second. Setting the same logger again
  // leaves the count at 2, so the old reference is given back when the new one is taken.
  kernel.SetLogger(&logger);
  EXPECT_EQ(logger.Count(), 2);
  kernel.SetLogger(&logger);
  EXPECT_EQ(logger.Count(), 2);
  // Null puts the null logger in place. It also makes the kernel let go of the logger on the stack
  // before that goes out of scope.
  kernel.SetLogger(nullptr);
  EXPECT_EQ(logger.Count(), 1);
  ASSERT_NE(kernel.GetLogger(), nullptr);
  EXPECT_EQ(kernel.GetLogger()->GetImplID(), Core::CNullLogger::implID);
}

TEST(KernelLifeCycle, InitReplacesALoggerSetBeforeIt) {
  CKernel& kernel = CKernel::GetInstance();
  RecordingLogger logger;
  kernel.SetLogger(&logger);
  EXPECT_EQ(logger.Count(), 2);
  // The kernel's reference is given back, so the count falls from 2 to 1 and the stack object can
  // end with the test.
  kernel.Init();
  EXPECT_EQ(logger.Count(), 1);
  EXPECT_NE(kernel.GetLogger(), static_cast<ILogger*>(&logger));
  kernel.Shutdown();
}

TEST(KernelLifeCycle, RegistryCallsOutsideInitRaise) {
  CKernel& kernel = CKernel::GetInstance();
  // Makes the test independent of what ran before it, because only a kernel without a registry
  // raises here.
  kernel.Shutdown();
  EXPECT_THROW(kernel.CreateObject(1u), CException);
  EXPECT_THROW(kernel.RegisterObject(1, "None", CFake<1>::Create, "One"), CException);
}

// Init's handler is the crash filter's: whatever handler stood before, the report goes out and the
// process ends as a failure.
TEST(KernelLifeCycleDeathTest, AnUncaughtExceptionEndsTheProcessAsAFailure) {
  // The block runs in a child process. An exception that leaves a noexcept function calls
  // std::terminate, so the handler installed last decides the exit code: the one set first would
  // end with 0, and the expected code shows that Init replaced it.
  EXPECT_EXIT(
      {
        std::set_terminate([] { std::_Exit(0); });
        CKernel::GetInstance().Init();
        []() noexcept { CKernel::GetInstance().CreateObject(999u); }();
      },
      ::testing::ExitedWithCode(Core::kUnhandledExceptionExitCode),
      "Unhandled Varnoth Exception catched\nCreateObject with implID 999\n");
}
