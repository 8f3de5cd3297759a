// What the window layer's library registers with the kernel and describes to the script engine,
// as the kernel sees it after loading the engine folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Kelm/IKelm.h"
#include "Kelm/IKelmProcess.h"
#include "Kelm/KelmExecutionContext.h"
#include "Kelm/PMExecEnv.h"
#include "Kernel.h"
#include "Notifier.h"
#include "Reflection.h"
#include "kernel/ScriptCall.h"

namespace {

using namespace Varnoth;
using Kelm::CKelmExecutionContext;
using Kelm::CPMExecEnv;

// Loads the engine folder into the one kernel instance and compares what arrives there with tables
// written out here. Each test runs between an Init with registration and a Shutdown, so objects
// and descriptions are to be used within the test body. Registered classes are made through
// CreateObject; described ones are looked up in the reflection info, built by calling their
// factories on a call frame, read as plain C++ objects and given back to the deleter of the same
// description.
class KelmLibraryTest : public ::testing::Test {
protected:
  void SetUp() override {
    kernel.Init();
    kernel.RegisterDirectory(ENGINE_DIR);
  }
  void TearDown() override { kernel.Shutdown(); }

  // Searches by exact name and hands out a reference into the reflection info itself, so the
  // result is not to be kept past the kernel's Shutdown. An unknown name throws, which ends the
  // test with that name in the message instead of giving back an empty description.
  const ClassDesc& Described(const char* name) {
    for (const ClassDesc& desc : kernel.GetReflectionInfo().classes) {
      if (desc.name == name) return desc;
    }
    throw std::invalid_argument(std::string("Nothing describes ") + name);
  }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
};

TEST_F(KelmLibraryTest, ItsClassesAreMadeByIdAndByName) {
  struct Case {
    ULong implID;
    const char* registeredName;
    const char* objectName;
  };
  // The name a class is registered under and the name its objects answer are checked apart, since
  // they may differ: "Kelm::CKelm" makes an object called "Kelm".
  const Case cases[] = {{2, "Kelm::CKelm", "Kelm"},
                        {4000, "CCPUUsageDisplay", "CCPUUsageDisplay"},
                        {598542, "Kelm::CBaseKelmProcess", "CBaseKelmProcess"}};
  for (const Case& c : cases) {
    AutoPtr<ICommon> byId = kernel.CreateObject(c.implID);
    AutoPtr<ICommon> byName = kernel.CreateObject(c.registeredName);
    ASSERT_NE(byId.Get(), nullptr) << c.registeredName;
    ASSERT_NE(byName.Get(), nullptr) << c.registeredName;
    // The pointer is first cast to the very interface that was asked for. Only from that typed
    // pointer can dynamic_cast find its way across to CSimpleBaseObject.
    auto* object = dynamic_cast<CSimpleBaseObject*>(static_cast<IBaseObject*>(byId->GetInterface(IBaseObject::iid)));
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetName(), c.objectName);
  }
  // The timer needs the window layer published; its registration is what is checked here.
  EXPECT_TRUE(kernel.IsRegistered(702546));
  EXPECT_TRUE(kernel.IsRegistered("Kelm::CKelmTimer"));
}

TEST_F(KelmLibraryTest, TheWindowLayerObjectIsANotifierWithItsFiveSlots) {
  AutoPtr<ICommon> kelm = kernel.CreateObject(2);
  EXPECT_EQ(kelm->GetImplID(), 2u);
  EXPECT_NE(kelm->GetInterface(Kelm::IKelm::iid), nullptr);
  auto* notifier = static_cast<Core::INotifier*>(kelm->GetInterface(Core::INotifier::iid));
  ASSERT_NE(notifier, nullptr);
  std::vector<std::string> slots;
  for (ULong slot = 0; slot < notifier->GetNumSlots(); ++slot) slots.emplace_back(notifier->GetSlotName(slot));
  // Six names in all: "Destroy" comes first, followed by the five of the window layer. The order
  // counts too, as a slot is addressed by its index.
  EXPECT_EQ(slots, (std::vector<std::string>{"Destroy", "SubSysInit", "SubSysShutdown", "WndMsg", "MouseMsg", "KeybdMsg"}));
  EXPECT_EQ(static_cast<Kelm::IKelm*>(kelm->GetInterface(Kelm::IKelm::iid))->GetRootProcessID(), -1);
}

// Reduces a description to name and kind in declared order, so one comparison notices a field that
// is missing, renamed, retyped or moved. Offsets are left out and need a check of their own.
std::vector<std::pair<std::string, ULong>> FieldsOf(const ClassDesc& desc) {
  std::vector<std::pair<std::string, ULong>> fields;
  for (const ParamDesc& field : desc.members) fields.emplace_back(field.name, field.type.kind);
  return fields;
}

TEST_F(KelmLibraryTest, TheExecutionContextIsDescribedFieldByFieldAndMadeZeroOrCopied) {
  const ClassDesc& desc = Described("CKelmExecutionContext");
  EXPECT_EQ(desc.instanceSize, sizeof(CKelmExecutionContext));
  const std::vector<std::pair<std::string, ULong>> expected = {
      {"uiSysIniTimeMs", 2}, {"uiTimeMs", 2},      {"uiLastTimeMs", 2}, {"iLagTimeMs", 3},  {"processID", 2},
      {"subID", 6},          {"uiStartTimeMs", 2}, {"uiEndTimeMs", 2},  {"uiPeriodMs", 2}, {"bFirstCall", 8}};
  EXPECT_EQ(FieldsOf(desc), expected);
  // Starts at 1 because each field is compared with the one before it. Strictly growing offsets
  // mean that the description follows the memory layout and no two fields share a place.
  for (std::size_t i = 1; i < desc.members.size(); ++i) EXPECT_GT(desc.members[i].offset, desc.members[i - 1].offset);

  ASSERT_EQ(desc.constructors.size(), 2u);
  ScriptCall call;
  auto* zero = static_cast<CKelmExecutionContext*>(desc.constructors[0].factory(call.Push({})));
  const unsigned char nothing[sizeof(CKelmExecutionContext)] = {};
  // Compares every byte of the object, padding included, not just the described fields.
  EXPECT_EQ(std::memcmp(zero, nothing, sizeof nothing), 0);
  CKelmExecutionContext original;
  original.uiTimeMs = 1234;
  original.subID = 7;
  original.bFirstCall = true;
  EXPECT_EQ(desc.constructors[1].parameters.at(0).qualifier, 3u);
  auto* copy = static_cast<CKelmExecutionContext*>(desc.constructors[1].factory(call.Push({&original})));
  EXPECT_EQ(copy->uiTimeMs, 1234u);
  EXPECT_EQ(copy->subID, 7);
  EXPECT_TRUE(copy->bFirstCall);
  // A factory takes its arguments off the frame, so nothing may be left on it after the call.
  EXPECT_EQ(call.frame.top, 0);
  // The library's factories made these objects, so its own deleter takes them back rather than a
  // delete in the test.
  desc.deleter(zero);
  desc.deleter(copy);
}

TEST_F(KelmLibraryTest, TheSchedulingRecordsConstructorsSetLifeAndTimeWindow) {
  const ClassDesc& desc = Described("CPMExecEnv");
  const std::vector<std::pair<std::string, ULong>> fields = {{"life", 1}, {"periodms", 3}, {"priority", 3},
                                                             {"tini", 2}, {"tend", 2},     {"subID", 6}};
  EXPECT_EQ(FieldsOf(desc), fields);
  ASSERT_EQ(desc.constructors.size(), 5u);

  // The argument lists below hold the addresses of these variables, not their values, so they have
  // to live until the last factory call.
  Long period = 40;
  Long priority = 75;
  ULong start = 100;
  ULong end = 200;
  Byte subID = 3;
  struct Case {
    std::vector<void*> arguments;
    CPMExecEnv::TLife life;
    ULong tini;
    ULong tend;
  };
  // The time window follows from which arguments are given: none means Infinite with 0 and 0,
  // start and end mean Normal from 100 to 200, and a start alone runs to the greatest ULong.
  const Case cases[] = {
      {{&period, &priority, &subID}, CPMExecEnv::Infinite, 0, 0},
      {{&period, &priority, &start, &end, &subID}, CPMExecEnv::Normal, 100, 200},
      {{&period, &priority, &start, &subID}, CPMExecEnv::Normal, 100, 0xFFFFFFFFu},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Case i belongs to constructor i + 2, as the first two are passed over here; the rows must
    // stay in the order of the description.
    const TypeListDesc& constructor = desc.constructors[i + 2];
    ASSERT_EQ(constructor.parameters.size(), c.arguments.size());
    ScriptCall call;
    CallFrame* frame = call.Push({});
    std::vector<void*> words;
    // Lays the arguments down from last to first, four words each with the pointer in the first.
    // Three arguments give 12 words: subID at 0, priority at 4 and period at 8, nearest the top.
    for (auto it = c.arguments.rbegin(); it != c.arguments.rend(); ++it) {
      words.insert(words.end(), {*it, nullptr, nullptr, nullptr});
    }
    // The frame merely points at the words, so it is set once the vector has stopped growing, and
    // the vector has to outlive the call.
    frame->argumentWords = words.data();
    frame->top = static_cast<Long>(words.size());
    auto* env = static_cast<CPMExecEnv*>(constructor.factory(frame));
    EXPECT_EQ(frame->top, 0) << i;  // every argument taken
    EXPECT_EQ(env->life, c.life) << i;
    EXPECT_EQ(env->periodms, 40u) << i;
    EXPECT_EQ(env->priority, 75) << i;
    EXPECT_EQ(env->tini, c.tini) << i;
    EXPECT_EQ(env->tend, c.tend) << i;
    EXPECT_EQ(env->subID, 3) << i;
    desc.deleter(env);
  }

  ASSERT_EQ(desc.enums.size(), 2u);
  std::vector<std::pair<std::string, Long>> priorities;
  for (const EnumValueDesc& value : desc.enums[0].values) priorities.emplace_back(value.name, value.value);
  EXPECT_EQ(desc.enums[0].name, "TPriority");
  EXPECT_EQ(priorities, (std::vector<std::pair<std::string, Long>>{{"HighPriority", 100},
                                                                   {"AboveNormalPriority", 75},
                                                                   {"NormalPriority", 50},
                                                                   {"BelowNormalPriority", 25},
                                                                   {"LowPriority", 0}}));
  EXPECT_EQ(desc.enums[1].name, "TLife");
  EXPECT_EQ(desc.enums[1].values.size(), 2u);
  EXPECT_EQ(desc.enums[1].values[1].name, "Normal");
  EXPECT_EQ(desc.enums[1].values[1].value, 1);
}

}  // namespace
