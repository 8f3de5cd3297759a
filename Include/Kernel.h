#pragma once
// The kernel: starts and stops the core services, keeps the class registry and creates objects
// by class id, name or category.
#include <cstddef>
#include <new>
#include <set>
#include <string>
#include <type_traits>

#include "BaseObject.h"
#include "ICommand.h"
#include "Logger.h"

namespace Varnoth {
class CReflectionInfo;
}

namespace Varnoth::Core {

class CConfigSystem;
class CControlCenter;
class CMemoryManager;
class CProfileManager;
class CVirtualFileSystem;
class ISerializable;

// A class factory: a new object with reference count 1, as its ICommon, or null on failure.
using ObjectFactory = ICommon* (*)();

class IKernel : public ICommon {
public:
  static constexpr Long iid = 2;

  virtual void Init() = 0;
  virtual void Shutdown() = 0;
  virtual Long RegisterDirectory(const char* dir) = 0;
  virtual AutoPtr<ICommon> CreateObject(const char* name) = 0;
  virtual AutoPtr<ICommon> CreateObject(ULong implID) = 0;
  virtual AutoPtr<ICommon> CreateObjectByCategory(const char* category) = 0;
  virtual void SetLogger(ILogger* logger) = 0;
  virtual ILogger* GetLogger() = 0;
  virtual void SetReservedMemory(ULong bytes) = 0;
  virtual CMemoryManager* GetMemoryManager() = 0;
  virtual CConfigSystem* GetConfigSystem() = 0;
  virtual CVirtualFileSystem* GetVirtualFileSystem() = 0;

protected:
  ~IKernel() = default;
};

class CKernel : public CObject<CBaseObject, IKernel, ICommand> {
public:
  // Walks the class ids of one category in ascending order.
  class CImplIDIterator : public CBaseObject {
  public:
    explicit CImplIDIterator(const std::set<ULong>* ids);
    const char* GetName() override { return "CImplIDIterator"; }
    virtual ULong GetCurrentImplID();
    virtual void Next();
    virtual bool End();

  private:
    const std::set<ULong>* m_ids;
    std::set<ULong>::const_iterator m_position;
  };

  static CKernel& GetInstance();

  // The kernel is never destroyed by its holders.
  Long Release() override { return 1; }
  void AddReference() override {}
  ULong GetImplID() override { return 0; }
  const char* GetName() override { return "CKernel"; }

  // IKernel
  void Init() override;
  void Shutdown() override;
  Long RegisterDirectory(const char* dir) override;
  AutoPtr<ICommon> CreateObject(const char* name) override;
  AutoPtr<ICommon> CreateObject(ULong implID) override;
  AutoPtr<ICommon> CreateObjectByCategory(const char* category) override;
  void SetLogger(ILogger* logger) override;
  ILogger* GetLogger() override { return m_logger; }
  void SetReservedMemory(ULong bytes) override;
  CMemoryManager* GetMemoryManager() override { return m_memoryManager; }
  CConfigSystem* GetConfigSystem() override { return m_configSystem; }
  CVirtualFileSystem* GetVirtualFileSystem() override { return m_virtualFileSystem; }

  // ICommand: the kernel's own commands, "ShowModules", "Log", "Error", "Warning", "Crash" and
  // "SendInfoToServer", each published as "Kernel.<word>".
  void Exec(const char* line) override;

  void RegisterObject(ULong implID, const char* category, ObjectFactory factory, const char* name);
  // Lets files name the class to create; only the class registered under that id with this
  // factory is marked. RegisterObjectClass does it for every class that implements ISerializable.
  void RegisterSerializable(ULong implID, ObjectFactory factory);
  bool IsSerializable(ULong implID);
  void UnRegisterObject(ULong implID);
  bool IsRegistered(ULong implID);
  bool IsRegistered(const char* name);
  AutoPtr<CImplIDIterator> GetObjectsInCategory(const char* category);
  CProfileManager* GetProfileManager() { return m_profileManager; }
  // The reflection records of every loaded library, in load order; valid between Init and Shutdown.
  CReflectionInfo& GetReflectionInfo();

  // Init and Shutdown run their steps in a fixed order. The observer, when set, is told the name of
  // each step once it has run (Shutdown's steps also while Init runs it); null removes it.
  using StepObserver = void (*)(const char* step);
  static void SetStepObserver(StepObserver observer);

private:
  CKernel();
  ~CKernel() override;
  CKernel(const CKernel&) = delete;
  CKernel& operator=(const CKernel&) = delete;

  struct Step {
    const char* name;
    void (*run)(CKernel& kernel);
  };
  void RunSteps(const Step* steps, std::size_t count);

  void AddSystemKeys();
  void AddCommands();
  void NameMainThread();

  // The kernel's commands.
  void ShowModules();
  void SendInfoToServer();
  static void Crash();
  // Loads one library of the current directory; false when it takes no part.
  bool LoadModule(const char* file);
  void ReportLinkOutside(const std::string& file);

  ILogger* m_logger = nullptr;
  CControlCenter* m_controlCenter = nullptr;
  CConfigSystem* m_configSystem = nullptr;
  CVirtualFileSystem* m_virtualFileSystem = nullptr;
  CMemoryManager* m_memoryManager = nullptr;
  CProfileManager* m_profileManager = nullptr;
};

// Registers a class; one that implements ISerializable may also be created by a file being read.
template <class T>
void RegisterObjectClass(CKernel& kernel, ULong implID, const char* category, ObjectFactory factory, const char* name) {
  kernel.RegisterObject(implID, category, factory, name);
  if constexpr (std::is_base_of_v<ISerializable, T>) kernel.RegisterSerializable(implID, factory);
}

// The factory of a class: a new T as its ICommon, or null when memory runs out. It allocates through
// operator new, which is the engine heap's, so that any library may release the object.
template <class T>
ICommon* CreateInstance() {
  T* object = new (std::nothrow) T;
  return object != nullptr ? static_cast<ICommon*>(static_cast<IBaseObject*>(object)) : nullptr;
}

// Registers a class from what it says of itself: `implID`, `category` and `className`.
template <class T>
void RegisterClass(CKernel& kernel) {
  RegisterObjectClass<T>(kernel, T::implID, T::category, CreateInstance<T>, T::className);
}

// Creates an object by class id through the kernel; convert the result with AutoPtr.
inline AutoPtr<ICommon> CreateObjectByImplID(ULong implID) {
  IKernel& kernel = CKernel::GetInstance();
  return kernel.CreateObject(implID);
}

}  // namespace Varnoth::Core

extern "C" Varnoth::Core::CKernel* GetKernel();
