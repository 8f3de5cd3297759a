/*
 * Checks the descriptions through which scripts reach the core's classes, both as data and by
 * calling through them. The first tests take the kernel's reflection info and turn described types
 * and methods into short texts, so that a whole class is compared in one step. The others play the
 * script's part: they look a method up by name, push the addresses of its arguments on a
 * ScriptCall frame, run the invoker and take the result off the same frame. Objects made by a
 * described factory are ended by the deleter of the same description.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "FileSystem.h"
#include "IFile.h"
#include "Kernel.h"
#include "MemoryManager.h"
#include "Reflection.h"
#include "SerializationManager.h"
#include "Timer.h"
#include "VirtualFileSystem.h"
#include "kernel/ScriptCall.h"
#include "support/ErrorText.h"
#include "support/KernelWithFolder.h"
#include "support/MemoryFile.h"

using namespace Varnoth;
using Varnoth::Core::CKernel;
using Varnoth::Core::CSerializationManager;
using Varnoth::Core::ISerializable;
using Varnoth::FileSystem::IFile;
using Varnoth::FileSystem::IFileSystem;
using ::testing::ElementsAreArray;

namespace {

constexpr ULong kFolderFileSystem = 500;

// "kind/qualifier", followed by the name of a named type or of the type an AutoPtr points to.
std::string TypeText(const TypeInfo& type) {
  // Kind and qualifier appear as bare numbers, so the expected texts depend on the numeric values
  // of those enumerations: renumbering either one changes them. A named type T with qualifier 2
  // reads "1/2 T", and an AutoPtr to T with qualifier 0 reads "15/0 T".
  std::string text = std::to_string(type.kind) + "/" + std::to_string(type.qualifier);
  if (type.kind == TypeInfo::kNamed) text += " " + type.name;
  // An AutoPtr described without an element type gives "?" instead of a null dereference, so the
  // mismatch shows up in the compared text.
  if (type.kind == TypeInfo::kAutoPtr) text += " " + (type.elementType.Get() != nullptr ? type.elementType->name : "?");
  return text;
}

// "name(parameter, ...) result"
std::string Signature(const MethodDesc& method) {
  // A method taking a 13/4 and a 2/0 and returning an AutoPtr to T with qualifier 0 becomes
  // "openFile(13/4, 2/0) 15/0 T". An empty parameter list leaves "()".
  std::string text = method.name + "(";
  for (std::size_t i = 0; i < method.parameters.size(); ++i) {
    text += (i != 0 ? ", " : "") + TypeText(method.parameters[i]);
  }
  return text + ") " + TypeText(method.result);
}

// Builds the text TypeText gives for a named type. It goes through RuntimeTypeName, so the
// expectation follows whatever spelling that function gives T.
template <class T>
std::string Named(int qualifier) {
  return "1/" + std::to_string(qualifier) + " " + RuntimeTypeName(typeid(T));
}

// A serialize method of a value: the value, its name, the caller's data.
std::string Serializer(const std::string& name, const std::string& value) {
  // Serializer("serializeInt8", "7/5") gives "serializeInt8(7/5, 13/4, 0/1) 0/0". The value's type
  // is the one part that differs between these methods, and the result is always 0/0.
  return name + "(" + value + ", 13/4, 0/1) 0/0";
}

// Gives the tests access to the descriptions held by the fixture's kernel. Class and Method throw
// when a name is not described, so a missing binding ends the test with that name in the message
// instead of going on with a bad reference.
class CoreBindingsTest : public KernelWithFolder {
protected:
  // The result refers into the kernel's own list, so it holds only while that list is unchanged.
  const ClassDesc& Class(const char* name) {
    const std::vector<ClassDesc>& classes = kernel.GetReflectionInfo().classes;
    auto found = std::find_if(classes.begin(), classes.end(), [&](const ClassDesc& c) { return c.name == name; });
    if (found == classes.end()) throw std::runtime_error(std::string("no class ") + name);
    return *found;
  }
  // The `overload`-th method of that name, as the engine finds it by name.
  FuncInvoker& Method(const char* className, const char* name, int overload = 0) {
    for (const MethodDesc& method : Class(className).methods) {
      // The countdown runs only on a name match, because && stops before it otherwise. With
      // overload 1, the first existFile compares 1 with 0 and leaves 0, and the second one
      // matches. Overloads are therefore numbered in the order they are described.
      if (method.name == name && overload-- == 0) return *method.invoker;
    }
    throw std::runtime_error(std::string("no method ") + name);
  }
  std::vector<std::string> Signatures(const char* className) {
    std::vector<std::string> signatures;
    for (const MethodDesc& method : Class(className).methods) signatures.push_back(Signature(method));
    return signatures;
  }
  // The number of allocations the kernel's heap holds now. Two readings around an operation show
  // whether it gave back exactly what it took.
  ULong LiveBlocks() { return kernel.GetMemoryManager()->GetMemoryStatus().uiAllocsCurrent; }
};

}  // namespace

TEST_F(CoreBindingsTest, CoreDescribesFourClassesAndFourInterfacesInOrder) {
  const CReflectionInfo& info = kernel.GetReflectionInfo();
  // The position of the first class is looked up, not assumed, so other classes may be described
  // before it. The four themselves must be adjacent and in this order.
  auto timer = std::find_if(info.classes.begin(), info.classes.end(),
                            [](const ClassDesc& c) { return c.name == "CHighPrecisionTimer"; });
  // The loop below advances the iterator without a bound of its own, so the test stops here unless
  // four entries are left.
  ASSERT_LE(timer + 4, info.classes.end());
  struct Expected {
    const char* name;
    ULong size;
    std::string type;
    std::size_t constructors;
  };
  // Sizes come from sizeof, so the expectation follows a class that grows. The file system and the
  // kernel have no constructors: a script gets the existing ones through getInstance and
  // getVirtualFileSystem.
  const Expected classes[] = {
      {"CHighPrecisionTimer", sizeof(Core::CHighPrecisionTimer), RuntimeTypeName(typeid(Core::CHighPrecisionTimer)), 2},
      {"CSerializationManager", sizeof(CSerializationManager), RuntimeTypeName(typeid(CSerializationManager)), 2},
      {"CVirtualFileSystem", sizeof(Core::CVirtualFileSystem), RuntimeTypeName(typeid(Core::CVirtualFileSystem)), 0},
      {"CKernel", sizeof(CKernel), RuntimeTypeName(typeid(CKernel)), 0},
  };
  for (const Expected& expected : classes) {
    const ClassDesc& described = *timer++;
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(described.name, expected.name);
    EXPECT_EQ(described.instanceSize, expected.size);
    EXPECT_EQ(TypeText(described.type), "1/0 " + expected.type);
    EXPECT_EQ(described.constructors.size(), expected.constructors);
    EXPECT_TRUE(described.members.empty() && described.typeList.empty());
    // A deleter is expected even for the two classes without constructors.
    EXPECT_NE(described.deleter, nullptr);
  }

  auto common = std::find_if(info.interfaces.begin(), info.interfaces.end(),
                             [](const InterfaceDesc& i) { return i.name == "ICommon"; });
  ASSERT_LE(common + 4, info.interfaces.end());
  // The second number is the interface's iid, compared exactly. The list order counts as well,
  // since the loop walks the descriptions in step with it.
  const std::pair<const char*, ULong> interfaces[] = {
      {"ICommon", 1}, {"ISerializable", 30}, {"IFileSystem", 6}, {"IFileDirectory", 905518}};
  for (const auto& [name, iid] : interfaces) {
    const InterfaceDesc& described = *common++;
    SCOPED_TRACE(name);
    EXPECT_EQ(described.name, name);
    EXPECT_EQ(described.iid, iid);
    // An interface is described as the size of one pointer, with no methods, members, constructors
    // or enumerations of its own.
    EXPECT_EQ(described.instanceSize, sizeof(void*));
    EXPECT_TRUE(described.methods.empty() && described.members.empty() && described.constructors.empty() &&
                described.enums.empty());
  }
}

TEST_F(CoreBindingsTest, EveryMethodIsDescribedWithItsParametersAndResult) {
  // ElementsAreArray compares count and order as well as text. Entries that would be plain
  // literals are wrapped in std::string because a braced list needs one element type for the
  // template to deduce.
  EXPECT_THAT(Signatures("CKernel"), ElementsAreArray({"getInstance() " + Named<CKernel>(2),
                                                       "getVirtualFileSystem() " + Named<Core::CVirtualFileSystem>(1),
                                                       std::string("exec(13/4) 0/0")}));

  // Used without Named because an AutoPtr result shows its own kind, 15, followed by the name of
  // the type it points to.
  const std::string file = RuntimeTypeName(typeid(IFile));
  EXPECT_THAT(Signatures("CVirtualFileSystem"),
              ElementsAreArray({std::string("mountFileSystem(2/0, 13/4, 13/4) 0/0"),
                                std::string("unmountFileSystem(2/0, 13/4, 13/4) 0/0"),
                                "openFile(13/4, 2/0) 15/0 " + file,
                                "createFile(13/4, 2/0, 2/0, 13/4, 13/4) 15/0 " + file,
                                "findDirectory(13/4) 15/0 " + RuntimeTypeName(typeid(FileSystem::IFileDirectory)),
                                std::string("linkDirectory(13/4, 13/4) 0/0"), std::string("unlinkDirectory(13/4) 0/0"),
                                std::string("existFile(13/4) 8/0"),
                                "existFile(13/4, " + Named<IFileSystem*>(2) + ") 8/0",
                                "getFileSystemMount(2/0, 13/4, 13/4) " + Named<IFileSystem>(1)}));

  using M = CSerializationManager;
  const std::string serializable = RuntimeTypeName(typeid(ISerializable));
  // Values to write carry qualifier 5 for numbers and bools and 3 for strings, objects, math types
  // and colours. Values to read all carry 2, since the result comes back through the parameter.
  // Scripts find methods by name, so the spellings are fixed here too, including serializeQuatf
  // beside unserializeQuat4f. The two colour types are expected under literal names, the other
  // named types under their run-time names.
  EXPECT_THAT(
      Signatures("CSerializationManager"),
      ElementsAreArray({
          "serializeBegin(" + Named<IFile>(1) + ", " + Named<M::SerializeMode>(0) + ", " + Named<M::SerializeCheck>(0) +
              ") 0/0",
          std::string("serializeEnd() 0/0"),
          Serializer("serializeObj", "15/3 " + serializable),
          Serializer("serializeInt8", "7/5"),
          Serializer("serializeUInt8", "6/5"),
          Serializer("serializeInt16", "5/5"),
          Serializer("serializeUInt16", "4/5"),
          Serializer("serializeInt32", "3/5"),
          Serializer("serializeUInt32", "2/5"),
          Serializer("serializeDouble", "10/5"),
          Serializer("serializeBool", "8/5"),
          Serializer("serializeFloat", "9/5"),
          Serializer("serializeString", "14/3"),
          Serializer("serializePoint2f", Named<Math::CPoint2<float>>(3)),
          Serializer("serializePoint3f", Named<Math::CPoint3<float>>(3)),
          Serializer("serializePoint4f", Named<Math::CPoint4<float>>(3)),
          Serializer("serializeQuatf", Named<Math::CQuat<float>>(3)),
          Serializer("serializeMatrix4f", Named<Math::CMatrix<float, 4, 4>>(3)),
          Serializer("serializeTransformf", Named<Math::CTransform<float>>(3)),
          Serializer("serializeColorf", "1/3 CColorf"),
          Serializer("serializeColorb", "1/3 CColorb"),
          "unserializeBegin(" + Named<IFile>(1) + ") 0/0",
          std::string("unserializeEnd() 0/0"),
          Serializer("unserializeObj", "15/2 " + serializable),
          Serializer("unserializeInt8", "7/2"),
          Serializer("unserializeUInt8", "6/2"),
          Serializer("unserializeInt16", "5/2"),
          Serializer("unserializeUInt16", "4/2"),
          Serializer("unserializeInt32", "3/2"),
          Serializer("unserializeUInt32", "2/2"),
          Serializer("unserializeFloat", "9/2"),
          Serializer("unserializeDouble", "10/2"),
          Serializer("unserializeBool", "8/2"),
          Serializer("unserializeString", "14/2"),
          Serializer("unserializePoint2f", Named<Math::CPoint2<float>>(2)),
          Serializer("unserializePoint3f", Named<Math::CPoint3<float>>(2)),
          Serializer("unserializePoint4f", Named<Math::CPoint4<float>>(2)),
          Serializer("unserializeQuat4f", Named<Math::CQuat<float>>(2)),
          Serializer("unserializeMatrix4f", Named<Math::CMatrix<float, 4, 4>>(2)),
          Serializer("unserializeTransformf", Named<Math::CTransform<float>>(2)),
          Serializer("unserializeColorf", "1/2 CColorf"),
          Serializer("unserializeColorb", "1/2 CColorb"),
          std::string("reset() 0/0"),
      }));

  // The 64-bit time is described as a named type, not by a kind number of its own as the smaller
  // integers are.
  EXPECT_THAT(Signatures("CHighPrecisionTimer"), ElementsAreArray({"getTime() " + Named<UInt64>(0)}));

  for (const char* name : {"CKernel", "CVirtualFileSystem", "CSerializationManager", "CHighPrecisionTimer"}) {
    for (const MethodDesc& method : Class(name).methods) {
      EXPECT_FALSE(method.reserved) << method.name;
      // Method dereferences the invoker without a check, so the calling tests rely on what is
      // established here.
      ASSERT_NE(method.invoker.Get(), nullptr) << method.name;
    }
  }
}

TEST_F(CoreBindingsTest, TheManagersEnumerationsAndConstructorsAreDescribed) {
  const ClassDesc& manager = Class("CSerializationManager");
  // The loop below indexes both enumerations, so the test stops if the count differs.
  ASSERT_EQ(manager.enums.size(), 2u);
  struct Expected {
    const char* name;
    std::string type;
    std::vector<std::pair<std::string, Long>> values;
  };
  const Expected enums[] = {
      {"SerializeMode", RuntimeTypeName(typeid(CSerializationManager::SerializeMode)), {{"eModeXML", 0}, {"eModeBinary", 1}}},
      {"SerializeCheck", RuntimeTypeName(typeid(CSerializationManager::SerializeCheck)),
       {{"eCheckTypes", 0}, {"eNoCheckTypes", 1}}},
  };
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(manager.enums[i].name, enums[i].name);
    EXPECT_EQ(TypeText(manager.enums[i].type), "1/0 " + enums[i].type);
    // Gathering the pairs first lets one comparison cover names, numbers, order and count.
    std::vector<std::pair<std::string, Long>> values;
    for (const EnumValueDesc& value : manager.enums[i].values) values.emplace_back(value.name, value.value);
    EXPECT_EQ(values, enums[i].values);
  }
  // Both constructors are called "new" and differ only in parameters: none for the first, one of
  // the class's own type with qualifier 3 for the copy. Later tests pick them by index 0 and 1, so
  // this order must hold.
  for (const char* name : {"CSerializationManager", "CHighPrecisionTimer"}) {
    const ClassDesc& described = Class(name);
    ASSERT_EQ(described.constructors.size(), 2u);
    EXPECT_EQ(described.constructors[0].name, "new");
    EXPECT_TRUE(described.constructors[0].parameters.empty());
    EXPECT_EQ(described.constructors[1].name, "new");
    ASSERT_EQ(described.constructors[1].parameters.size(), 1u);
    EXPECT_EQ(TypeText(described.constructors[1].parameters[0]), "1/3 " + described.type.name);
  }
}

// The way a script reaches a file: the kernel's instance, then its file system, then the file.
TEST_F(CoreBindingsTest, AScriptReachesAFileThroughTheKernelByName) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before anything reads it.
  std::ofstream(root / "data" / "Notes.txt") << "noted";
  MountData(kFolderFileSystem);
  ScriptCall call;

  // getInstance needs no object, so null is passed. The address it returns is then the object for
  // the next call, and that result the object for the file calls.
  Method("CKernel", "getInstance").Invoke(nullptr, call.Push({}));
  void* instance = call.Result<void*>();  // a reference travels as the address
  EXPECT_EQ(instance, static_cast<void*>(&kernel));

  Method("CKernel", "getVirtualFileSystem").Invoke(instance, call.Push({}));
  void* files = call.Result<void*>();
  EXPECT_EQ(files, static_cast<void*>(kernel.GetVirtualFileSystem()));

  // The frame is given the address of each argument, so even a string pointer must sit in a
  // variable that outlives the call.
  const char* notes = "Notes.txt";
  const char* missing = "Missing.txt";
  Method("CVirtualFileSystem", "existFile").Invoke(files, call.Push({&notes}));
  EXPECT_TRUE(call.Result<bool>());
  Method("CVirtualFileSystem", "existFile").Invoke(files, call.Push({&missing}));
  EXPECT_FALSE(call.Result<bool>());

  IFileSystem* holder = nullptr;  // written through the reference
  Method("CVirtualFileSystem", "existFile", 1).Invoke(files, call.Push({&notes, &holder}));
  EXPECT_TRUE(call.Result<bool>());
  // The same question asked directly in C++ gives the reference answer: the script's call must
  // name the same file system.
  IFileSystem* expected = nullptr;
  ASSERT_TRUE(vfs->ExistFile(notes, expected));
  EXPECT_EQ(holder, expected);
  // The invoker has taken both arguments off the frame, so nothing is left to shift the arguments
  // of the next call.
  EXPECT_EQ(call.frame.top, 0);

  ULong mode = FileSystem::eFileRead;
  Method("CVirtualFileSystem", "openFile").Invoke(files, call.Push({&notes, &mode}));
  AutoPtr<IFile> file = AutoPtr<ICommon>(call.Result<ICommon*>());  // as the engine asks for the interface
  ASSERT_NE(file.Get(), nullptr);
  // Eight zero bytes for a five-byte read: the remaining zeros end the string for the comparison
  // below.
  char text[8] = {};
  EXPECT_EQ(file->Read(text, 5), 5u);
  EXPECT_STREQ(text, "noted");
}

TEST_F(CoreBindingsTest, AScriptRunsTheKernelsCommands) {
  ScriptCall call;
  const char* log = "Log";
  const char* error = "Error boom";
  const char* unknown = "Boom";
  // This call stands outside ErrorOf, so an error raised by a known command without arguments
  // fails the test. In the next one the first word selects the command and the rest, "boom",
  // becomes the error text.
  Method("CKernel", "exec").Invoke(&kernel, call.Push({&log}));
  EXPECT_EQ(ErrorOf([&] { Method("CKernel", "exec").Invoke(&kernel, call.Push({&error})); }), "boom");
  EXPECT_EQ(ErrorOf([&] { Method("CKernel", "exec").Invoke(&kernel, call.Push({&unknown})); }),
            "Unknown command: Boom");
}

// The timer's time is the time-stamp counter, a 64-bit count of cycles.
TEST_F(CoreBindingsTest, TheTimerGivesTheCycleCounterInA64BitHolder) {
  ScriptCall call;
  FuncInvoker& getTime = Method("CHighPrecisionTimer", "getTime");
  getTime.Invoke(nullptr, call.Push({}));
  // The value is copied out before the second call, because the same frame receives the next
  // result.
  UInt64 first = call.Result<UInt64>();
  EXPECT_EQ(call.frame.resultStorage.size(), sizeof(Marshalling::CValue64Holder));
  getTime.Invoke(nullptr, call.Push({}));
  EXPECT_GT(call.Result<UInt64>(), first);

  const ClassDesc& timer = Class("CHighPrecisionTimer");
  void* made = timer.constructors[0].factory(call.Push({}));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(*static_cast<unsigned char*>(made), 0);
  // The copy constructor takes its source by reference, so the object's address itself is pushed,
  // not the address of the variable holding it.
  void* copy = timer.constructors[1].factory(call.Push({made}));
  ASSERT_NE(copy, nullptr);
  timer.deleter(copy);
  timer.deleter(made);
}

// Values written and read back through the script's methods: bytes, 16-bit values, doubles and
// values held by reference each take their own way off the frame.
TEST_F(CoreBindingsTest, AScriptWritesAFileAndReadsItBack) {
  const ClassDesc& described = Class("CSerializationManager");
  ScriptCall call;
  void* manager = described.constructors[0].factory(call.Push({}));
  ASSERT_NE(manager, nullptr);
  // Looks the method up by name on each call, as a script would, and passes the one manager as its
  // object. Arguments keep the order value, name, data.
  auto invoke = [&](const char* method, std::initializer_list<void*> arguments) {
    Method("CSerializationManager", method).Invoke(manager, call.Push(arguments));
  };

  CMemoryFile memory("");
  IFile* file = &memory;
  auto mode = CSerializationManager::eModeBinary;
  auto check = CSerializationManager::eCheckTypes;
  void* data = nullptr;
  const char* names[] = {"a", "b", "c", "d", "e", "f", "g"};
  // The values reveal a wrong width: 0xBEEF cut to a byte would be 0xEF, and -123456 cut to 16
  // bits would be 7616. The double and the point's coordinates are exact in binary, so plain
  // equality is enough later.
  signed char int8 = -7;
  Word uint16 = 0xBEEF;
  double real = 2.5;
  bool flag = true;
  Long int32 = -123456;
  std::string text = "script";
  Math::CPoint3<float> point{1.0f, 2.0f, 3.0f};
  invoke("serializeBegin", {&file, &mode, &check});
  invoke("serializeInt8", {&int8, &names[0], &data});
  invoke("serializeUInt16", {&uint16, &names[1], &data});
  invoke("serializeDouble", {&real, &names[2], &data});
  invoke("serializeBool", {&flag, &names[3], &data});
  invoke("serializeInt32", {&int32, &names[4], &data});
  invoke("serializeString", {&text, &names[5], &data});
  invoke("serializePoint3f", {&point, &names[6], &data});
  invoke("serializeEnd", {});
  ASSERT_FALSE(memory.contents.empty());

  // The scalars and the string start out different from what was written, so a read that leaves
  // its target untouched fails the comparison.
  signed char int8Read = 0;
  Word uint16Read = 0;
  double realRead = 0;
  bool flagRead = false;
  Long int32Read = 0;
  std::string textRead;
  Math::CPoint3<float> pointRead;
  // Only the file is passed: neither mode nor check is repeated, and the test does not rewind the
  // file itself. The values are then read in the order and under the names they were written with.
  invoke("unserializeBegin", {&file});
  invoke("unserializeInt8", {&int8Read, &names[0], &data});
  invoke("unserializeUInt16", {&uint16Read, &names[1], &data});
  invoke("unserializeDouble", {&realRead, &names[2], &data});
  invoke("unserializeBool", {&flagRead, &names[3], &data});
  invoke("unserializeInt32", {&int32Read, &names[4], &data});
  invoke("unserializeString", {&textRead, &names[5], &data});
  invoke("unserializePoint3f", {&pointRead, &names[6], &data});
  invoke("unserializeEnd", {});
  EXPECT_EQ(int8Read, int8);
  EXPECT_EQ(uint16Read, uint16);
  EXPECT_EQ(realRead, real);
  EXPECT_EQ(flagRead, flag);
  EXPECT_EQ(int32Read, int32);
  EXPECT_EQ(textRead, text);
  EXPECT_EQ(pointRead, point);
  described.deleter(manager);
}

namespace {

// The smallest object that can stand in the script's variable. The test compares its address and
// does not save or load it.
class CSaved : public Core::CBaseSerializable {
public:
  const char* GetName() override { return "CSaved"; }
  ULong GetImplID() override { return 4242; }
};

}  // namespace

TEST_F(CoreBindingsTest, ReadingAnObjectBeforeTheReadBeganLeavesTheScriptsObjectAlone) {
  const ClassDesc& described = Class("CSerializationManager");
  ScriptCall call;
  void* manager = described.constructors[0].factory(call.Push({}));
  ASSERT_NE(manager, nullptr);
  AutoPtr<ISerializable> object(static_cast<ISerializable*>(new CSaved));
  // Gives up the reference held since creation, leaving the AutoPtr as the owner, so the object
  // ends with it.
  object->Release();
  ISerializable* before = object.Get();
  const char* name = "object";
  void* data = nullptr;
  // The AutoPtr itself is passed by reference, so the method could replace the object. With no
  // unserializeBegin before it, the pointer must stay the same, and the arguments must still be
  // taken off the frame.
  Method("CSerializationManager", "unserializeObj").Invoke(manager, call.Push({&object, &name, &data}));
  EXPECT_EQ(object.Get(), before);
  EXPECT_EQ(call.frame.top, 0);
  described.deleter(manager);
}

// A manager owns the chunks and the file it serves; its copy is a manager of its own, idle, that
// neither shares nor ends them.
TEST_F(CoreBindingsTest, ACopiedManagerIsANewIdleManager) {
  const ClassDesc& described = Class("CSerializationManager");
  ScriptCall call;
  void* manager = described.constructors[0].factory(call.Push({}));
  CMemoryFile memory("");
  IFile* file = &memory;
  auto mode = CSerializationManager::eModeXML;
  auto check = CSerializationManager::eNoCheckTypes;
  Method("CSerializationManager", "serializeBegin").Invoke(manager, call.Push({&file, &mode, &check}));

  // The argument is pushed before the blocks are counted, so anything the frame allocates stays
  // out of the difference.
  CallFrame* frame = call.Push({manager});
  ULong before = LiveBlocks();
  void* copy = described.constructors[1].factory(frame);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(static_cast<CSerializationManager*>(copy)->GetState(), CSerializationManager::eStateIdle);
  described.deleter(copy);
  // Equality works in both directions: a higher count would mean the copy left blocks behind, a
  // lower one that it freed blocks of the original.
  EXPECT_EQ(LiveBlocks(), before);
  EXPECT_EQ(static_cast<CSerializationManager*>(manager)->GetState(), CSerializationManager::eStateWriting);
  // The original must still be able to finish its document after the copy is gone, which the XML
  // header in the file confirms.
  Method("CSerializationManager", "serializeEnd").Invoke(manager, call.Push({}));
  EXPECT_NE(memory.contents.find("<?xml"), std::string::npos);
  described.deleter(manager);
}
