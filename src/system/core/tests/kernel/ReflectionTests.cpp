/*
 * Checks that C++ types, classes, interfaces and enums turn into the right description records,
 * and that the factories, deleters and invokers behind those records work when called. Records are
 * built first and then read back field by field, with ExpectType comparing one type description at
 * a time. For calls, ScriptCall puts argument addresses on a call frame; the called function takes
 * them from there, and a method's result stays in the frame for the test to read. Static
 * destruction counters and the engine heap's block count show when objects and memory are given
 * back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "Kernel.h"
#include "MemoryManager.h"
#include "Reflection.h"
#include "kernel/ScriptCall.h"

using namespace Varnoth;

namespace {

class IFile : public ICommon {
public:
  static constexpr Long iid = 77;
};
class IFileSystem : public ICommon {
public:
  static constexpr Long iid = 6;
};
struct Empty {};

// Failures of kind and qualifier print the expected name, which helps only for types that have
// one; built-in kinds expect an empty name.
void ExpectType(const TypeInfo& type, ULong kind, ULong qualifier, const std::string& name) {
  EXPECT_EQ(type.kind, kind) << name;
  EXPECT_EQ(type.qualifier, qualifier) << name;
  EXPECT_EQ(type.name, name);
}

// Counts the lives of the objects a script call hands back.
class CCounted : public CBaseObject {
public:
  static int destroyed;
  ~CCounted() override { ++destroyed; }
  const char* GetName() override { return "CCounted"; }
  Long Count() const { return GetRefCount(); }
};
int CCounted::destroyed = 0;

class CResults : public CBaseObject {
public:
  const char* GetName() override { return "CResults"; }
  std::int64_t Wide() { return -5; }
  bool Flag() { return true; }
  AutoPtr<ICommon> Counted() {
    // A new object starts with one reference and the AutoPtr adds its own, so the Release below
    // leaves the returned pointer as sole owner. The raw pointer in last owns nothing and must not
    // be followed once that owner lets go.
    AutoPtr<ICommon> object(static_cast<IBaseObject*>(last = new CCounted));
    last->Release();
    return object;
  }
  AutoPtr<ICommon> None() { return AutoPtr<ICommon>(); }
  void Nothing() {}
  CCounted* last = nullptr;
};


}  // namespace

TEST(Reflection, DescribesTypesByKindAndQualifier) {
  // Kind tells what the type is and qualifier how it is passed: 0 plain value, 1 pointer, 2
  // reference, 3 const reference, 4 pointer to const, 5 const value. Types without a kind of their
  // own, such as classes and 64-bit integers, share kind 1 and are told apart by name.
  ExpectType(Describe<const char*>(), 13, 4, "");
  ExpectType(Describe<void*>(), 0, 1, "");
  ExpectType(Describe<void>(), 0, 0, "");
  ExpectType(Describe<ULong&>(), 2, 2, "");
  ExpectType(Describe<const std::string&>(), 14, 3, "");
  ExpectType(Describe<const signed char>(), 7, 5, "");
  ExpectType(Describe<Long>(), 3, 0, "");
  ExpectType(Describe<bool>(), 8, 0, "");
  ExpectType(Describe<double>(), 10, 0, "");
  ExpectType(Describe<Word>(), 4, 0, "");
  ExpectType(Describe<unsigned char>(), 6, 0, "");
  ExpectType(Describe<Core::CKernel&>(), 1, 2, "Varnoth::Core::CKernel");
  // The qualifier records the reference; the pointer beneath it survives only in the type name.
  ExpectType(Describe<IFileSystem*&>(), 1, 2, RuntimeTypeName(typeid(IFileSystem*)));
  ExpectType(Describe<const Math::CColorf&>(), 1, 3, "CColorf");
  ExpectType(Describe<Math::CColorb&>(), 1, 2, "CColorb");
  ExpectType(Describe<std::int64_t>(), 1, 0, RuntimeTypeName(typeid(std::int64_t)));

  // A smart pointer has its own kind and no name; what it points to is described by a nested
  // record.
  TypeInfo file = Describe<AutoPtr<IFile>>();
  ExpectType(file, 15, 0, "");
  ASSERT_NE(file.elementType.Get(), nullptr);
  ExpectType(*file.elementType, 1, 0, RuntimeTypeName(typeid(IFile)));
  EXPECT_NE(file.elementType->name.find("IFile"), std::string::npos);
}

TEST(Reflection, BuildersRecordWhatTheyAreGiven) {
  ClassDesc empty("Empty", TypeTag<Empty>());
  // C++ gives even a class without members a size of one byte.
  EXPECT_EQ(empty.instanceSize, 1u);
  EXPECT_EQ(empty.deleter, &Deleter<Empty>);
  EXPECT_STREQ(empty.GetName(), "ClassDesc");
  // The template arguments are the constructor's parameter types and become its parameter records,
  // so the second entry has one parameter with qualifier 3.
  empty.AddConstructor<>(Constructor<Empty>).AddConstructor<const Empty&>(Constructor<Empty, const Empty&>);
  ASSERT_EQ(empty.constructors.size(), 2u);
  EXPECT_EQ(empty.constructors[0].name, "new");
  ExpectType(empty.constructors[1].parameters.at(0), 1, 3, RuntimeTypeName(typeid(Empty)));

  ClassDesc results("CResults", TypeTag<CResults>());
  // The repeated name is deliberate: a second "wide" must be added beside the first, not replace
  // it. Its result kind 8 (bool) shows which method it came from.
  results.AddMethod("wide", &CResults::Wide).AddMethod("wide", &CResults::Flag).AddMethod("nothing", &CResults::Nothing);
  ASSERT_EQ(results.methods.size(), 3u);
  EXPECT_EQ(results.methods[0].name, "wide");
  EXPECT_EQ(results.methods[1].name, "wide");
  ExpectType(results.methods[1].result, 8, 0, "");
  ExpectType(results.methods[2].result, 0, 0, "");
  EXPECT_FALSE(results.methods[0].reserved);

  // A copy shares the invoker.
  FuncInvoker* invoker = results.methods[0].invoker.Get();
  {
    MethodDesc copy = results.methods[0];
    EXPECT_EQ(copy.invoker.Get(), invoker);
  }
  // The copy is gone by now, so counting up to 2 and back must return 1, the stored record's own
  // reference. A copy that failed to release would leave 2.
  invoker->AddReference();
  EXPECT_EQ(invoker->Release(), 1);
  EXPECT_STREQ(invoker->GetName(), "FuncInvoker");
}

TEST(Reflection, ClassesWithoutPublicDestructorsCanBeDescribed) {
  // Part of the test is that this compiles although outside code cannot destroy the class.
  ClassDesc kernel("CKernel", TypeTag<Core::CKernel>());
  EXPECT_EQ(kernel.instanceSize, sizeof(Core::CKernel));
  EXPECT_EQ(kernel.type.name, "Varnoth::Core::CKernel");
}

namespace {

// A value class with a member that owns memory; counts its destructions.
struct Labelled {
  explicit Labelled(const std::string& text) : label(text) {}
  ~Labelled() { ++destroyed; }
  std::string label;
  static inline int destroyed = 0;
};

}  // namespace

TEST(Reflection, TheDeleterRunsTheDestructorOfAClassThatNeedsOne) {
  std::string text(200, 'L');  // long enough to live on the heap, not inside the string
  ScriptCall call;
  // The frame carries the address of the string, which the factory binds to the const reference
  // parameter.
  void* instance = Constructor<Labelled, const std::string&>(call.Push({&text}));
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(static_cast<Labelled*>(instance)->label, text);
  Deleter<Labelled>(instance);
  EXPECT_EQ(Labelled::destroyed, 1);
  // Deleting null must not run the destructor, so the count stays at 1.
  Deleter<Labelled>(nullptr);
  EXPECT_EQ(Labelled::destroyed, 1);
}

namespace {

// A class whose constructor refuses; it is large enough that a leak of it shows in the heap.
struct Refusing {
  // Passing false gives the one object that can exist, needed as the source for the copy
  // constructor, which refuses whatever it is given.
  explicit Refusing(bool refuse) {
    if (refuse) throw std::runtime_error("refused");
  }
  Refusing() : Refusing(true) {}
  Refusing(const Refusing&) : Refusing(true) {}
  char payload[48] = {};
};

// On the started engine heap, which hands out blocks filled with a pattern of its own.
class FactoryOnEngineHeap : public ::testing::Test {
protected:
  void SetUp() override { Core::CKernel::GetInstance().Init(); }
  void TearDown() override { Core::CKernel::GetInstance().Shutdown(); }
  // Needs the memory manager, so it may be called only between SetUp and TearDown.
  ULong LiveBlocks() { return Core::CKernel::GetInstance().GetMemoryManager()->GetMemoryStatus().uiAllocsCurrent; }
};

}  // namespace

TEST_F(FactoryOnEngineHeap, AnEmptyClassGetsItsOneByteSetToZero) {
  ScriptCall call;
  Empty original;
  // Both factories get the same frame; the default one has no parameter and ignores the pushed
  // address.
  for (FactoryFunction factory : {&Constructor<Empty>, &Constructor<Empty, const Empty&>}) {
    void* instance = factory(call.Push({&original}));
    ASSERT_NE(instance, nullptr);
    // The heap's fill pattern would show here if the factory did not clear the byte itself.
    EXPECT_EQ(*static_cast<unsigned char*>(instance), 0);
    Deleter<Empty>(instance);
  }
}

TEST_F(FactoryOnEngineHeap, AConstructorThatThrowsLeavesNoMemoryTaken) {
  ScriptCall call;
  Refusing original(false);
  struct Case {
    FactoryFunction factory;
    std::initializer_list<void*> arguments;
  } cases[] = {{&Constructor<Refusing>, {}}, {&Constructor<Refusing, const Refusing&>, {&original}}};
  for (const Case& c : cases) {
    // Pushing may allocate the word vector, so it comes before the count; otherwise that block
    // could look like a leak.
    CallFrame* frame = call.Push(c.arguments);
    ULong before = LiveBlocks();
    EXPECT_THROW(c.factory(frame), std::runtime_error);
    EXPECT_EQ(LiveBlocks(), before);
  }
}

TEST(Reflection, InterfaceRecordsKeepTheirIdAndExportsStartAfresh) {
  CReflectionInfo info;
  auto describe = [](CReflectionInfo& target) {
    // Without this, the second run below would leave two interfaces and two classes.
    target.Clear();
    InterfaceDesc::AddToList(target, InterfaceDesc("IFile", IFile::iid, TypeTag<IFile>()));
    ClassDesc::AddToList(target, ClassDesc("Empty", TypeTag<Empty>()));
  };
  describe(info);
  describe(info);
  ASSERT_EQ(info.interfaces.size(), 1u);
  ASSERT_EQ(info.classes.size(), 1u);
  const InterfaceDesc& file = info.interfaces[0];
  EXPECT_EQ(file.iid, 77u);
  // An interface without data holds just its virtual table pointer; the static id takes no room in
  // the object.
  EXPECT_EQ(file.instanceSize, sizeof(void*));
  EXPECT_TRUE(file.methods.empty() && file.members.empty() && file.constructors.empty() && file.enums.empty());

  CReflectionInfo merged;
  merged.Append(info);
  // Appending adds without merging duplicates: 1 + 0 + 1 records make 2.
  merged.Append(CReflectionInfo());
  merged.Append(info);
  EXPECT_EQ(merged.classes.size(), 2u);
  EXPECT_EQ(merged.interfaces[1].iid, 77u);
}

TEST(Reflection, EnumerationsKeepTheirValuesInOrder) {
  enum Mode { A = 1, B = 5, C = -2 };
  ClassDesc owner("Empty", TypeTag<Empty>());
  // The plus operator gathers the values into a list, and AddValues returns the owning class so
  // that calls can be chained.
  ClassDesc& same = EnumDesc::AddValues(owner.AddEnum<Mode>("Mode"),
                                        EnumValueDesc("A", A) + EnumValueDesc("B", B) + EnumValueDesc("C", C));
  EXPECT_EQ(&same, &owner);
  ASSERT_EQ(owner.enums.size(), 1u);
  ASSERT_EQ(owner.enums[0].values.size(), 3u);
  EXPECT_EQ(owner.enums[0].values[2].name, "C");
  EXPECT_EQ(owner.enums[0].values[2].value, -2);
  ExpectType(owner.enums[0].type, 1, 0, RuntimeTypeName(typeid(Mode)));
}

TEST(Marshalling, ResultsReplaceEachOtherInTheFrame) {
  ClassDesc desc("CResults", TypeTag<CResults>());
  desc.AddMethod("wide", &CResults::Wide)
      .AddMethod("flag", &CResults::Flag)
      .AddMethod("counted", &CResults::Counted)
      .AddMethod("none", &CResults::None)
      .AddMethod("nothing", &CResults::Nothing);
  CResults object;
  ScriptCall call;
  // The number is the method's position in the AddMethod order above. Push resets only the
  // arguments, so the previous result is still in the frame when the next method runs.
  auto invoke = [&](int method) { desc.methods[method].invoker->Invoke(&object, call.Push({})); };

  invoke(0);
  EXPECT_EQ(call.Result<std::int64_t>(), -5);
  std::size_t wideSize = call.frame.resultStorage.size();
  invoke(1);
  EXPECT_TRUE(call.Result<bool>());
  EXPECT_LT(call.frame.resultStorage.size(), wideSize);  // the smaller shape

  CCounted::destroyed = 0;
  invoke(2);
  ASSERT_NE(object.last, nullptr);
  EXPECT_EQ(object.last->Count(), 1);  // held by the frame alone
  // A void method must leave the earlier holder untouched, and with it the only reference to the
  // object.
  invoke(4);                           // no result: the object stays held
  EXPECT_EQ(CCounted::destroyed, 0);
  // A null result still makes a new holder, so the old one is destroyed and drops the last
  // reference.
  invoke(3);                           // replacing the holder lets the object go first
  EXPECT_EQ(CCounted::destroyed, 1);
  EXPECT_EQ(call.Result<ICommon*>(), nullptr);
}
