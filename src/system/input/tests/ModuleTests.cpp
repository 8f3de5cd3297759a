// The library as the kernel loads it: its exports, its classes and the description of its event
// record.
#include <dlfcn.h>

#include <algorithm>

#include "Kelm/IKelmProcess.h"
#include "TactorFixture.h"
#include "Marshalling.h"
#include "Reflection.h"

namespace TactorTesting {
namespace {

class ModuleTest : public TactorTest {
protected:
  void SetUp() override {
    TactorTest::SetUp();
    // The kernel has to be initialised by the base SetUp first. Registering the directory is what
    // makes the library's classes and descriptions available to these tests.
    kernel.RegisterDirectory(ENGINE_DIR);
  }
  const ClassDesc& LogicEventClass() {
    for (const ClassDesc& desc : kernel.GetReflectionInfo().classes) {
      if (desc.name == "LogicEvent") return desc;
    }
    ADD_FAILURE() << "no LogicEvent";
    // ADD_FAILURE does not end the test, so the caller still needs a valid reference. The static
    // outlives this call, and its empty lists stop the caller at its ASSERT on their size before
    // anything is indexed.
    static ClassDesc none;
    return none;
  }
};

TEST_F(ModuleTest, ReportsItsBuildAndConfiguration) {
  // RTLD_NOLOAD yields a handle only if the library is already loaded, so this also checks that
  // SetUp brought it in. The handle counts as one more reference, which dlclose gives back at the
  // end without unloading the kernel's copy.
  void* module = dlopen((std::string(ENGINE_DIR) + "/Tactor.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  // dlsym searches by the plain name, so the exports need C linkage; a mangled name would come
  // back as null.
  auto build = reinterpret_cast<int (*)()>(dlsym(module, "GetBuildNumber"));
  auto configuration = reinterpret_cast<int (*)()>(dlsym(module, "GetBuildConfiguration"));
  ASSERT_TRUE(build != nullptr && configuration != nullptr);
  EXPECT_EQ(build(), 345);
  EXPECT_EQ(configuration(), 5);
  dlclose(module);
}

TEST_F(ModuleTest, TheInputSystemIsMadeByCategoryAndTheProcessById) {
  EXPECT_TRUE(kernel.IsRegistered("Tactor::CDITactor"));
  EXPECT_TRUE(kernel.IsRegistered("Tactor::CInputProcess"));
  AutoPtr<Kelm::IKelmSubSystem> subsystem = kernel.CreateObjectByCategory("Tactor");
  ASSERT_NE(subsystem.Get(), nullptr);
  EXPECT_STREQ(subsystem->GetName(), "DITactor");
  EXPECT_EQ(subsystem->GetImplID(), 15000u);
  AutoPtr<Kelm::IKelmProcess> process = kernel.CreateObject(15001u);
  ASSERT_NE(process.Get(), nullptr);
  EXPECT_STREQ(process->GetName(), "CInputProcess");
  std::vector<ULong> tactors;
  // Only the input system may be listed. The process was created by its id above, which needs no
  // category.
  for (auto ids = kernel.GetObjectsInCategory("Tactor"); !ids->End(); ids->Next()) tactors.push_back(ids->GetCurrentImplID());
  EXPECT_EQ(tactors, std::vector<ULong>{15000}) << "the process is in no category";
}

TEST_F(ModuleTest, TheEventRecordIsDescribedFieldByField) {
  const ClassDesc& desc = LogicEventClass();
  EXPECT_EQ(desc.instanceSize, sizeof(LogicEvent));
  struct Field {
    const char* name;
    ULong offset;
    ULong kind;
    ULong qualifier;
  };
  // Rows stand in the order in which the members must be described. Offsets come from offsetof, so
  // a changed record layout fails here unless its description follows.
  const Field fields[] = {{"eventName", offsetof(LogicEvent, eventName), TypeInfo::kChar, TypeInfo::kConstPointer},
                          {"eventID", offsetof(LogicEvent, eventID), TypeInfo::kLong, TypeInfo::kValue},
                          {"type", offsetof(LogicEvent, type), TypeInfo::kNamed, TypeInfo::kValue},
                          {"state", offsetof(LogicEvent, state), TypeInfo::kNamed, TypeInfo::kValue},
                          {"value", offsetof(LogicEvent, value), TypeInfo::kLong, TypeInfo::kValue},
                          {"timeStamp", offsetof(LogicEvent, timeStamp), TypeInfo::kULong, TypeInfo::kValue},
                          {"visited", offsetof(LogicEvent, visited), TypeInfo::kBool, TypeInfo::kValue}};
  // A fatal check, because the loop below indexes both lists with the same counter.
  ASSERT_EQ(desc.members.size(), std::size(fields));
  for (std::size_t n = 0; n < std::size(fields); ++n) {
    EXPECT_EQ(desc.members[n].name, fields[n].name);
    EXPECT_EQ(desc.members[n].offset, fields[n].offset) << fields[n].name;
    EXPECT_EQ(desc.members[n].type.kind, fields[n].kind) << fields[n].name;
    EXPECT_EQ(desc.members[n].type.qualifier, fields[n].qualifier) << fields[n].name;
  }
  // kNamed says only that a member has a named type; comparing the names ties members 2 and 3 to
  // the right enums.
  EXPECT_EQ(desc.members[2].type.name, desc.enums[0].type.name) << "type is an EventType";
  EXPECT_EQ(desc.members[3].type.name, desc.enums[1].type.name) << "state is an EventState";
  ASSERT_EQ(desc.constructors.size(), 2u);
  EXPECT_TRUE(desc.constructors[0].parameters.empty());
  ASSERT_EQ(desc.constructors[1].parameters.size(), 1u);
  EXPECT_EQ(desc.constructors[1].parameters[0].qualifier, TypeInfo::kConstReference);
}

TEST_F(ModuleTest, TheEnumsListTheirValuesInOrder) {
  const ClassDesc& desc = LogicEventClass();
  ASSERT_EQ(desc.enums.size(), 3u);
  EXPECT_EQ(desc.enums[0].name, "EventType");
  EXPECT_EQ(desc.enums[1].name, "EventState");
  std::vector<Long> states;
  for (const EnumValueDesc& value : desc.enums[1].values) states.push_back(value.value);
  // The state values have a gap: 3 is not used, so a position in the list is not the same as a
  // value.
  EXPECT_EQ(states, (std::vector<Long>{0, 1, 2, 4, 5}));
  const EnumDesc& physic = desc.enums[2];
  EXPECT_EQ(physic.name, "PhysicEventID");
  // Ids run from 0 to 199 and eSentinel closes the list with 200, which makes 201 entries. The
  // loop then shows that here position and value are equal.
  ASSERT_EQ(physic.values.size(), 201u);
  for (Long n = 0; n < 201; ++n) EXPECT_EQ(physic.values[n].value, n);
  EXPECT_EQ(physic.values[96].name, "eKeyNumpadEquals");
  EXPECT_EQ(physic.values[106].name, "eKeyNumpadEnter");
  EXPECT_EQ(physic.values[200].name, "eSentinel");
}

// A script calls the two comparisons through their invokers, with the other event as argument.
TEST_F(ModuleTest, TheComparisonsAnswerThroughTheirInvokers) {
  const ClassDesc& desc = LogicEventClass();
  ASSERT_EQ(desc.methods.size(), 2u);
  EXPECT_EQ(desc.methods[0].name, "= operand");
  EXPECT_EQ(desc.methods[1].name, "< operand");
  auto call = [](const MethodDesc& method, LogicEvent& self, LogicEvent& other) {
    CallFrame frame;
    // An argument takes kWordsPerArgument words. The reference parameter needs just the first, the
    // address of the other event; `top` tells the frame how many words are filled.
    void* words[CallFrame::kWordsPerArgument] = {&other, nullptr, nullptr, nullptr};
    frame.argumentWords = words;
    frame.top = CallFrame::kWordsPerArgument;
    method.invoker->Invoke(&self, &frame);
    // The result is an object that holds the bool, so the value is copied out before Destroy gives
    // the object up.
    bool result = *static_cast<bool*>(frame.result->GetValue());
    frame.result->Destroy(0);
    return result;
  };
  LogicEvent beforeWrap;
  beforeWrap.eventID = 8;
  // The stamps lie on both sides of the 32-bit wrap: from 0xFFFFFFFE to 3 is five steps forward. A
  // plain unsigned comparison would put 3 first, so the order must come from the wrapped
  // difference.
  beforeWrap.timeStamp = 0xFFFFFFFEu;
  LogicEvent afterWrap;
  afterWrap.eventID = 8;
  afterWrap.timeStamp = 3;
  afterWrap.value = 12;
  // The events differ in stamp and value yet compare equal, as they share id 8. Once one id
  // becomes 9, further down, they no longer do.
  EXPECT_TRUE(call(desc.methods[0], beforeWrap, afterWrap));
  EXPECT_TRUE(call(desc.methods[1], beforeWrap, afterWrap));
  EXPECT_FALSE(call(desc.methods[1], afterWrap, beforeWrap));
  afterWrap.eventID = 9;
  EXPECT_FALSE(call(desc.methods[0], beforeWrap, afterWrap));
  for (const MethodDesc& method : desc.methods) {
    EXPECT_EQ(method.result.kind, TypeInfo::kBool);
    ASSERT_EQ(method.parameters.size(), 1u);
    EXPECT_EQ(method.parameters[0].qualifier, TypeInfo::kConstReference);
  }
}

}  // namespace
}  // namespace TactorTesting
