/*
 * Builds the script-facing description of the kernel, the virtual file system, the serialization
 * manager and the timer. DescribeCore empties the target, has one Describe function build each
 * class in a local ClassDesc, and then copies the finished descriptions into the list in a fixed
 * order. Each record pairs a script name with a C++ member. Casts choose between overloads, and
 * CBindingInvoker wraps free functions where a plain member call is not enough. The manager's
 * typed overloads become separately named methods, one for each value type, so a script picks the
 * type by name.
 */
#include "kernel/CoreBindings.h"

#include <tuple>
#include <type_traits>
#include <utility>

#include "FileSystem.h"
#include "IFile.h"
#include "Kernel.h"
#include "Reflection.h"
#include "SerializationManager.h"
#include "Timer.h"
#include "VirtualFileSystem.h"

namespace Varnoth::Core {

namespace {

using FileSystem::IFile;
using FileSystem::IFileDirectory;
using FileSystem::IFileSystem;
using Manager = CSerializationManager;

// A function that exists only for scripts: it gets the object it is called on as its first argument.
template <class Class, class... A>
class CBindingInvoker final : public FuncInvoker {
public:
  using Function = void (*)(Class&, A...);
  // The function is held as a plain pointer, so the invoker can be kept for as long as the code it
  // points to stays loaded.
  explicit CBindingInvoker(Function function) : m_function(function) {}
  // The function returns void, so no result goes back into the frame.
  void Invoke(void* object, CallFrame* frame) override {
    // The object arrives as an untyped pointer. It is checked before any argument is taken and
    // before the cast to Class below.
    Marshalling::CheckObject(object);
    // The tuple keeps the exact parameter types. A reference parameter stays a reference to the
    // script's own value, which is how UnserializeObj can replace the object the script passed.
    std::tuple<A...> arguments = Marshalling::TakeArguments<A...>(*frame);
    // Forwarding as A moves arguments taken by value out of the tuple and leaves reference
    // arguments as the references they are.
    std::apply([&](auto&&... args) { m_function(*static_cast<Class*>(object), std::forward<A>(args)...); },
               arguments);
  }

private:
  Function m_function;
};

// Adds a free function to a class description as if it were a method. Class& is left out of the
// described parameters, because the script supplies it as the object of the call: SerializeObj
// takes four parameters here but is described with three.
template <class Class, class... A>
ClassDesc& AddBindingMethod(ClassDesc& desc, const char* name, void (*function)(Class&, A...)) {
  // The new invoker starts with one reference and the pointer adds a second. The Release drops the
  // first, so the invoker lives exactly as long as the pointers to it.
  AutoPtr<FuncInvoker> invoker(new CBindingInvoker<Class, A...>(function));
  invoker->Release();
  desc.methods.push_back(MethodDesc{name, false, Describe<void>(), {Describe<A>()...}, invoker});
  return desc;
}

// Objects go through SerializeHelper and not through one of the manager's Serialize overloads, so
// this is registered with AddBindingMethod.
void SerializeObj(Manager& manager, const AutoPtr<ISerializable>& object, const char* name, void* data) {
  SerializeHelper::SerializeObject(manager, object, name, data);
}

// Before a read has begun there is nothing to read: the script's object stays as it is.
void UnserializeObj(Manager& manager, AutoPtr<ISerializable>& object, const char* name, void* data) {
  if (manager.GetState() == Manager::eStateIdle) return;
  SerializeHelper::UnserializeObject(manager, object, name, data);
}

// The serialize methods declare their value parameter const. A function's type drops the const of
// a value parameter, so the record is told it again.
template <class V>
ClassDesc& AddSerialize(ClassDesc& manager, const char* name) {
  // Serialize is overloaded. The cast selects the overload for V, and V has to be written out by
  // the caller since nothing else can supply it.
  manager.AddMethod(name, static_cast<void (Manager::*)(V, const char*, void*)>(&Manager::Serialize));
  // This corrects the record AddMethod has just appended, so it must follow directly. For V =
  // short the first parameter becomes const short again. A reference such as const std::string&
  // carries its const inside the type and has lost nothing.
  if constexpr (!std::is_reference_v<V>) manager.methods.back().parameters.front() = Describe<const V>();
  return manager;
}

// The value is taken as V&, so what is read lands in the variable the script passed.
template <class V>
ClassDesc& AddUnserialize(ClassDesc& manager, const char* name) {
  return manager.AddMethod(name, static_cast<void (Manager::*)(V&, const char*, void*)>(&Manager::Unserialize));
}

// A manager owns the chunks and the file of the one file it serves; a copy sharing them would end
// them twice. A copy is therefore a new, idle manager.
void* CopyManager(CallFrame* frame) {
  // Takes the source manager off the frame as the declared signature demands. Its value is
  // dropped, and the constructor below then runs without arguments.
  Marshalling::TakeArguments<const Manager&>(*frame);
  return Constructor<Manager>(frame);
}

// No constructor is described: a script reaches the kernel through getInstance.
ClassDesc DescribeKernel() {
  ClassDesc kernel("CKernel", TypeTag<CKernel>());
  // The two methods after this one are declared in base interfaces, so their member pointers have
  // the interface's type. Naming CKernel explicitly records them for the class itself.
  kernel.AddMethod("getInstance", &CKernel::GetInstance)
      .AddMethod<CKernel>("getVirtualFileSystem", &IKernel::GetVirtualFileSystem)
      .AddMethod<CKernel>("exec", &ICommand::Exec);
  return kernel;
}

// As with the kernel, no constructor is offered; a script gets this object from the kernel's
// getVirtualFileSystem.
ClassDesc DescribeVirtualFileSystem() {
  using V = CVirtualFileSystem;
  ClassDesc files("CVirtualFileSystem", TypeTag<V>());
  // The casts pick one overload each. The name existFile is recorded twice, and the two records
  // differ by the second parameter, through which a file system pointer can be handed back.
  files.AddMethod("mountFileSystem", &V::MountFileSystem)
      .AddMethod("unmountFileSystem", &V::UnMountFileSystem)
      .AddMethod("openFile", &V::OpenFile)
      .AddMethod("createFile", &V::CreateFile)
      .AddMethod("findDirectory", static_cast<AutoPtr<IFileDirectory> (V::*)(const char*)>(&V::FindDirectory))
      .AddMethod("linkDirectory", &V::LinkDirectory)
      .AddMethod("unlinkDirectory", &V::UnLinkDirectory)
      .AddMethod("existFile", static_cast<bool (V::*)(const char*)>(&V::ExistFile))
      .AddMethod("existFile", static_cast<bool (V::*)(const char*, IFileSystem*&)>(&V::ExistFile))
      .AddMethod("getFileSystemMount",
                 static_cast<IFileSystem* (V::*)(ULong, const char*, const char*)>(&V::GetFileSystemMount));
  return files;
}

// The names promise a width: Long is offered as Int32 and ULong as UInt32. Small types are passed
// by value, strings and math types by const reference.
void AddSerializeMethods(ClassDesc& manager) {
  manager.AddMethod("serializeBegin", &Manager::SerializeBegin).AddMethod("serializeEnd", &Manager::SerializeEnd);
  AddBindingMethod(manager, "serializeObj", &SerializeObj);
  AddSerialize<signed char>(manager, "serializeInt8");
  AddSerialize<unsigned char>(manager, "serializeUInt8");
  AddSerialize<short>(manager, "serializeInt16");
  AddSerialize<unsigned short>(manager, "serializeUInt16");
  AddSerialize<Long>(manager, "serializeInt32");
  AddSerialize<ULong>(manager, "serializeUInt32");
  AddSerialize<double>(manager, "serializeDouble");
  AddSerialize<bool>(manager, "serializeBool");
  AddSerialize<float>(manager, "serializeFloat");
  AddSerialize<const std::string&>(manager, "serializeString");
  AddSerialize<const Math::CPoint2<float>&>(manager, "serializePoint2f");
  AddSerialize<const Math::CPoint3<float>&>(manager, "serializePoint3f");
  AddSerialize<const Math::CPoint4<float>&>(manager, "serializePoint4f");
  AddSerialize<const Math::CQuat<float>&>(manager, "serializeQuatf");
  AddSerialize<const Math::CMatrix<float, 4, 4>&>(manager, "serializeMatrix4f");
  AddSerialize<const Math::CTransform<float>&>(manager, "serializeTransformf");
  AddSerialize<const Math::CColorf&>(manager, "serializeColorf");
  AddSerialize<const Math::CColorb&>(manager, "serializeColorb");
}

// The reading side of the list above, with the same value types, each taken by reference.
void AddUnserializeMethods(ClassDesc& manager) {
  manager.AddMethod("unserializeBegin", &Manager::UnserializeBegin)
      .AddMethod("unserializeEnd", &Manager::UnserializeEnd);
  AddBindingMethod(manager, "unserializeObj", &UnserializeObj);
  AddUnserialize<signed char>(manager, "unserializeInt8");
  AddUnserialize<unsigned char>(manager, "unserializeUInt8");
  AddUnserialize<short>(manager, "unserializeInt16");
  AddUnserialize<unsigned short>(manager, "unserializeUInt16");
  AddUnserialize<Long>(manager, "unserializeInt32");
  AddUnserialize<ULong>(manager, "unserializeUInt32");
  AddUnserialize<float>(manager, "unserializeFloat");
  AddUnserialize<double>(manager, "unserializeDouble");
  AddUnserialize<bool>(manager, "unserializeBool");
  AddUnserialize<std::string>(manager, "unserializeString");
  AddUnserialize<Math::CPoint2<float>>(manager, "unserializePoint2f");
  AddUnserialize<Math::CPoint3<float>>(manager, "unserializePoint3f");
  AddUnserialize<Math::CPoint4<float>>(manager, "unserializePoint4f");
  AddUnserialize<Math::CQuat<float>>(manager, "unserializeQuat4f");
  AddUnserialize<Math::CMatrix<float, 4, 4>>(manager, "unserializeMatrix4f");
  AddUnserialize<Math::CTransform<float>>(manager, "unserializeTransformf");
  AddUnserialize<Math::CColorf>(manager, "unserializeColorf");
  AddUnserialize<Math::CColorb>(manager, "unserializeColorb");
}

// The enum values come in ready-made from DescribeCore and are added to the enum records that
// AddEnum creates here.
ClassDesc DescribeSerializationManager(const EnumValueList& checkValues, const EnumValueList& modeValues) {
  ClassDesc manager("CSerializationManager", TypeTag<Manager>());
  AddSerializeMethods(manager);
  AddUnserializeMethods(manager);
  manager.AddMethod("reset", &Manager::Reset);
  // Both ways of construction give an idle manager; the second accepts a manager only so that a
  // script may write a copy.
  manager.AddConstructor<>(&Constructor<Manager>).AddConstructor<const Manager&>(&CopyManager);
  EnumDesc::AddValues(manager.AddEnum<Manager::SerializeMode>("SerializeMode"), modeValues);
  EnumDesc::AddValues(manager.AddEnum<Manager::SerializeCheck>("SerializeCheck"), checkValues);
  return manager;
}

// Unlike the manager, a timer is really copied: its second constructor passes the source on to the
// C++ copy constructor.
ClassDesc DescribeTimer() {
  using T = CHighPrecisionTimer;
  ClassDesc timer("CHighPrecisionTimer", TypeTag<T>());
  timer.AddMethod("getTime", &T::GetTime)
      .AddConstructor<>(&Constructor<T>)
      .AddConstructor<const T&>(&Constructor<T, const T&>);
  return timer;
}

}  // namespace

// Everything is built in locals first. The order of the two loops at the end, not the order of
// construction, decides the order in the list.
void DescribeCore(CReflectionInfo& info) {
  // A repeated call therefore replaces the descriptions and does not add them a second time.
  info.Clear();
  InterfaceDesc fileDirectory("IFileDirectory", IFileDirectory::iid, TypeTag<IFileDirectory>());
  InterfaceDesc fileSystem("IFileSystem", IFileSystem::iid, TypeTag<IFileSystem>());
  InterfaceDesc serializable("ISerializable", ISerializable::iid, TypeTag<ISerializable>());
  InterfaceDesc common("ICommon", ICommon::iid, TypeTag<ICommon>());

  ClassDesc kernel = DescribeKernel();
  ClassDesc files = DescribeVirtualFileSystem();
  EnumValueList checkValues = EnumValueDesc("eCheckTypes", Manager::eCheckTypes) +
                              EnumValueDesc("eNoCheckTypes", Manager::eNoCheckTypes);
  EnumValueList modeValues =
      EnumValueDesc("eModeXML", Manager::eModeXML) + EnumValueDesc("eModeBinary", Manager::eModeBinary);
  ClassDesc manager = DescribeSerializationManager(checkValues, modeValues);
  ClassDesc timer = DescribeTimer();

  for (const ClassDesc* described : {&timer, &manager, &files, &kernel}) ClassDesc::AddToList(info, *described);
  for (const InterfaceDesc* described : {&common, &serializable, &fileSystem, &fileDirectory}) {
    InterfaceDesc::AddToList(info, *described);
  }
}

}  // namespace Varnoth::Core
