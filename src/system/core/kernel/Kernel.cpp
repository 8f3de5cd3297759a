/*
 * Starts and stops the engine's services, loads its libraries, and creates objects from the
 * classes they register. Init and Shutdown run as named lists of steps whose order matters,
 * because later services use earlier ones. In between, RegisterDirectory loads the libraries of a
 * folder; each one calls back into RegisterObject, which fills the shared registry behind
 * g_registry. The CreateObject methods look a class up there by id, name or category and call its
 * factory. Functions that need the registry raise an error outside that span.
 */
#include "Kernel.h"

#include <exception>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "ConfigSystem.h"
#include "ControlCenter.h"
#include "ErrorHandler.h"
#include "HashString.h"
#include "Logger.h"
#include "MemoryManager.h"
#include "ModuleContract.h"
#include "Profiler.h"
#include "kernel/NeverDestroyed.h"
#include "Platform/Directory.h"
#include "Platform/Modules.h"
#include "Platform/Process.h"
#include "Reflection.h"
#include "StackWalker.h"
#include "SystemInfo.h"
#include "VirtualFileSystem.h"
#include "diagnostics/CrashFilter.h"

namespace Varnoth::Core {

namespace {

// The three numbers are joined into the key Kernel.sVersion, here "0.25.711".
constexpr int kVersionMajor = 0;
constexpr int kVersionMinor = 25;
constexpr int kVersionBuild = 711;

// What is known of one registered class. The factory points into the library that registered it,
// so a record must not outlive that library.
struct ClassRecord {
  std::string name;
  ULong implID;
  std::string category;
  ObjectFactory factory;
};

// The class registry. It exists only between Init and Shutdown.
struct Registry {
  // Owns the records. byName points into this map, which works because an unordered_map never
  // moves its elements when it grows.
  std::unordered_map<ULong, ClassRecord> byId;
  std::unordered_map<HashString, ClassRecord*, HashString::Hasher> byName;
  // The ids are kept sorted, so the first one in a category is the smallest.
  std::unordered_map<HashString, std::set<ULong>, HashString::Hasher> categories;
  std::set<ULong> serializable;  // the classes a file may ask for
  std::vector<void*> modules;  // in load order
  CReflectionInfo reflection;
};

// Null outside the span from Init to Shutdown; this is how the other functions tell whether the
// kernel is running.
Registry* g_registry = nullptr;
// Read once, when Init sets up the memory manager.
ULong g_reservedMemory = 0;
CKernel::StepObserver g_stepObserver = nullptr;

constexpr char kMainThreadName[] = "VarnothMainThread";

// The way in for functions that cannot work without a registry: an early or late call ends in an
// error and not in a null pointer.
Registry& TheRegistry() {
  if (g_registry == nullptr) Raise("The kernel is not initialised");
  return *g_registry;
}

// Puts the current directory back however the scan of a directory ends.
class CurrentDirectoryGuard {
public:
  explicit CurrentDirectoryGuard(const std::string& previous) : m_previous(previous) {}
  ~CurrentDirectoryGuard() { Platform::SetCurrentDirectory(m_previous.c_str()); }

private:
  std::string m_previous;
};

// The name must be longer than the suffix. With the suffix ".so", "a.so" is compared from position
// 1 and matches, while a file called just ".so" does not. Case counts.
bool IsModuleFile(const std::string& name) {
  const std::string suffix = Platform::kModuleSuffix;
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Gives null when the library lacks the function, so callers check before they call. The cast is
// unchecked: F has to match the real signature.
template <class F>
F Export(void* module, const char* name) {
  return reinterpret_cast<F>(Platform::FindExport(module, name));
}

// The keys fall under "Kernel" and "CPU", the two subdomains that Shutdown removes as a whole. A
// key under any other prefix would need its own removal there.
void AddSystemAndProcessorKeys(CConfigSystem& config) {
  config.AddProperty("Kernel.sSystemName", GetOSName(), CProperty::eNone);
  config.AddProperty("Kernel.bUnicodeOS", IsUnicodeOS(), CProperty::eNone);
  ProcessorInfo processor;
  DetectProcessor(processor);
  config.AddProperty("CPU.vendorName", processor.vendorName, CProperty::eNone);
  config.AddProperty("CPU.familyName", processor.familyName, CProperty::eNone);
  config.AddProperty("CPU.modelName", processor.modelName, CProperty::eNone);
  config.AddProperty("CPU.frequency", processor.frequency, CProperty::eNone);
  config.AddProperty("CPU.mmx", processor.mmx, CProperty::eNone);
  config.AddProperty("CPU.sse", processor.sse, CProperty::eNone);
  config.AddProperty("CPU.sse2", processor.sse2, CProperty::eNone);
  config.AddProperty("CPU.3dnow", processor.amd3DNow, CProperty::eNone);
  config.AddProperty("CPU.e3dnow", processor.amdExtended3DNow, CProperty::eNone);
}

// Releases one of the kernel's services and forgets it; nothing when there is none.
template <class T>
void ReleaseService(T*& service) {
  if (service == nullptr) return;
  service->Release();
  service = nullptr;
}

// The name table goes before the records it points to.
void DestroyRegistry() {
  if (g_registry == nullptr) return;
  // The records and class factories hold code of the libraries: drop them before unloading.
  g_registry->reflection.Clear();
  g_registry->byName.clear();
  g_registry->categories.clear();
  g_registry->byId.clear();
  // Libraries are unloaded in the reverse of their load order.
  for (auto module = g_registry->modules.rbegin(); module != g_registry->modules.rend(); ++module) {
    Platform::UnloadModule(*module);
  }
  delete g_registry;
  g_registry = nullptr;
}

// Hands out a new object from a factory so that the returned pointer holds the only reference.
AutoPtr<ICommon> Adopt(ICommon* created) {
  // A factory may return null; the caller then gets an empty pointer.
  if (created == nullptr) return AutoPtr<ICommon>();
  AutoPtr<ICommon> object(created);
  created->Release();
  return object;
}

}  // namespace

// Walks the given set without copying it, so the set must outlive the iterator.
CKernel::CImplIDIterator::CImplIDIterator(const std::set<ULong>* ids) : m_ids(ids), m_position(ids->begin()) {}

// Valid only while End() is false, since at the end there is no id to read. The same holds for
// Next().
ULong CKernel::CImplIDIterator::GetCurrentImplID() { return *m_position; }

void CKernel::CImplIDIterator::Next() { ++m_position; }

bool CKernel::CImplIDIterator::End() { return m_position == m_ids->end(); }

CKernel::CKernel() {
  // Never destroyed: frees that static destructors make after the kernel is gone still reach it.
  static CNeverDestroyed<CMemoryManager> memoryManager;
  m_memoryManager = &memoryManager.Get();
}

CKernel::~CKernel() = default;

CKernel& CKernel::GetInstance() {
  // Built on first use, before any engine object; it allocates nothing.
  static CKernel kernel;
  return kernel;
}

void CKernel::SetStepObserver(StepObserver observer) { g_stepObserver = observer; }

// Runs the steps in order and reports each one by name after it has finished. If a step throws,
// the remaining ones do not run and the finished ones stay done.
void CKernel::RunSteps(const Step* steps, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    steps[i].run(*this);
    if (g_stepObserver != nullptr) g_stepObserver(steps[i].name);
  }
}

// Each step may rely on the ones before it: the keys need the configuration system, and commands
// need the console. Since the second step is a full Shutdown, a logger set before Init is released
// and replaced by the null logger, and SetReservedMemory must have been called by then to have an
// effect.
void CKernel::Init() {
  static const Step steps[] = {
      {"terminate handler", [](CKernel&) { std::set_terminate(OnUncaughtException); }},
      // A repeated Init starts from nothing.
      {"shutdown", [](CKernel& kernel) { static_cast<IKernel&>(kernel).Shutdown(); }},
      // Made while the memory manager is not yet initialised, so that a logger is there from the start.
      {"null logger", [](CKernel& kernel) { kernel.m_logger = new CNullLogger; }},
      {"memory manager", [](CKernel& kernel) { kernel.m_memoryManager->Init(g_reservedMemory); }},
      {"registry", [](CKernel&) { g_registry = new Registry; }},
      {"configuration and console",
       [](CKernel& kernel) {
         kernel.m_configSystem = new CConfigSystem;
         kernel.m_controlCenter = new CControlCenter;
       }},
      {"kernel keys", [](CKernel& kernel) { kernel.AddSystemKeys(); }},
      {"service commands",
       [](CKernel& kernel) {
         kernel.m_memoryManager->RegisterFunctions();
         kernel.m_controlCenter->RegisterFunctions();
       }},
      {"kernel commands", [](CKernel& kernel) { kernel.AddCommands(); }},
      {"thread name", [](CKernel& kernel) { kernel.NameMainThread(); }},
      {"system and processor keys", [](CKernel& kernel) { AddSystemAndProcessorKeys(*kernel.m_configSystem); }},
      {"virtual file system",
       [](CKernel& kernel) {
         kernel.m_virtualFileSystem = new CVirtualFileSystem;
         kernel.m_virtualFileSystem->Init();
       }},
      {"profiler",
       [](CKernel& kernel) {
         kernel.m_profileManager = new CProfileManager;
         kernel.m_profileManager->Init();
       }},
      {"realtime statistics", [](CKernel& kernel) { kernel.m_memoryManager->EnableRealtimeStats(true); }},
  };
  RunSteps(steps, std::size(steps));
}

void CKernel::AddSystemKeys() {
  m_configSystem->AddProperty("Kernel.sCompiledDate", std::string(__DATE__), CProperty::eNone);
  m_configSystem->AddProperty("Kernel.sCompiledTime", std::string(__TIME__), CProperty::eNone);
  m_configSystem->AddProperty("Kernel.sVersion",
                              std::string(Format("%d.%d.%d", kVersionMajor, kVersionMinor, kVersionBuild)),
                              CProperty::eNone);
}

// Debuggers and process listings show the application's main thread by this name.
void CKernel::NameMainThread() {
  if (!Platform::SetCurrentThreadName(kMainThreadName)) {
    m_logger->Log(ILogger::eMsgInfo, "", "The main thread could not be named %s", kMainThreadName);
  }
}

// Each step is skipped when its object does not exist, so a second Shutdown does nothing more.
void CKernel::Shutdown() {
  static const Step steps[] = {
      {"keys and commands",
       [](CKernel& kernel) {
         // Without a configuration system Init has not got far enough for keys or commands to
         // exist.
         if (kernel.m_configSystem == nullptr) return;
         kernel.m_memoryManager->EnableRealtimeStats(false);
         kernel.m_memoryManager->UnregisterFunctions();
         if (kernel.m_controlCenter != nullptr) kernel.m_controlCenter->UnregisterFunctions();
         // This also removes the Kernel.Modules keys that LoadModule added.
         kernel.m_configSystem->RemoveSubDomain("Kernel");
         kernel.m_configSystem->RemoveSubDomain("CPU");
       }},
      {"profiler",
       [](CKernel& kernel) {
         if (kernel.m_profileManager == nullptr) return;
         kernel.m_profileManager->Shutdown();
         ReleaseService(kernel.m_profileManager);
       }},
      {"virtual file system",
       [](CKernel& kernel) {
         if (kernel.m_virtualFileSystem == nullptr) return;
         kernel.m_virtualFileSystem->Shutdown();
         ReleaseService(kernel.m_virtualFileSystem);
       }},
      {"console", [](CKernel& kernel) { ReleaseService(kernel.m_controlCenter); }},
      {"configuration", [](CKernel& kernel) { ReleaseService(kernel.m_configSystem); }},
      {"registry", [](CKernel&) { DestroyRegistry(); }},
      {"memory manager",
       [](CKernel& kernel) {
         if (kernel.m_memoryManager->IsInitialised()) kernel.m_memoryManager->ShutDown();
       }},
      {"logger", [](CKernel& kernel) { ReleaseService(kernel.m_logger); }},
  };
  RunSteps(steps, std::size(steps));
}

// Loads every library found directly in dir; subfolders are not entered. Failures are raised as
// errors, so the return value is always 0.
Long CKernel::RegisterDirectory(const char* dir) {
  // Called only for its check: an uninitialised kernel is reported before the current directory
  // changes.
  TheRegistry();
  std::string previous;
  // Without the way back the process would be left in the scanned directory.
  if (!Platform::GetCurrentDirectory(previous)) {
    Raise(Format("Can't read the current directory before registering %s", dir));
  }
  if (!Platform::SetCurrentDirectory(dir)) {
    Raise(Format("Can't SetCurrentDirectory to %s", dir));
  }
  bool loadedAny = false;
  {
    // Ends with this block, so the old directory is back before the stack walker reloads, and also
    // when LoadModule raises an error.
    CurrentDirectoryGuard restore(previous);
    std::vector<Platform::DirectoryEntry> entries;
    Platform::ListDirectory(".", entries);
    for (const Platform::DirectoryEntry& entry : entries) {
      if (entry.isDirectory || !IsModuleFile(entry.name)) continue;
      if (entry.isLink) ReportLinkOutside(entry.name);
      // The operator |= still makes the call when loadedAny is already true; a short-circuiting ||
      // would stop loading after the first library.
      loadedAny |= LoadModule(entry.name.c_str());
    }
  }
  // The new libraries' symbols must be known to stack traces.
  if (loadedAny) CStackWalker::GetInstance().Reload();
  return 0;
}

// A library linked in from another folder still loads, but whoever reads the log can see where
// the code comes from.
void CKernel::ReportLinkOutside(const std::string& file) {
  // The file name is relative, so this relies on the scanned folder being the current directory.
  std::error_code failed;
  std::filesystem::path folder = std::filesystem::current_path(failed);
  // Resolves the links. A link without a target fails here and is left for LoadModule to report.
  std::filesystem::path target = std::filesystem::canonical(file, failed);
  if (failed) return;
  // With the folder /a/b, the target /a/b/c/x.so gives c/x.so and stays silent; /a/d/x.so gives
  // ../d/x.so and is logged. An empty result means there is no relative path between them, which
  // counts as outside.
  std::filesystem::path inside = target.lexically_relative(folder);
  if (!inside.empty() && *inside.begin() != "..") return;
  m_logger->Log(ILogger::eMsgInfo, "", "%s is a link to %s, outside %s", file.c_str(), target.c_str(), folder.c_str());
}

// Loads one library from the current directory, lets it register its classes and adds its script
// descriptions to the kernel's.
bool CKernel::LoadModule(const char* file) {
  std::string error;
  void* module = Platform::LoadModule(file, error);
  if (module == nullptr) {
    // A library that does not load is skipped, but a link error must not go unseen.
    m_logger->Log(ILogger::eMsgError, "", "Can't load %s: %s", file, error.c_str());
    return false;
  }
  auto registerObjects = Export<RegisterObjectsFunction>(module, "RegisterObjects");
  auto getBuildNumber = Export<GetBuildNumberFunction>(module, "GetBuildNumber");
  auto getBuildConfiguration = Export<GetBuildConfigurationFunction>(module, "GetBuildConfiguration");
  auto getReflectionInfo = Export<GetReflectionInfoFunction>(module, "GetReflectionInfo");
  // Without this function the library has no classes to offer, so it is unloaded and no key is
  // added for it.
  if (registerObjects == nullptr) {
    Platform::UnloadModule(module);
    return true;
  }
  if (getBuildNumber != nullptr) getBuildNumber();
  // Checked before registerObjects, so a refused library leaves no records pointing into unloaded
  // code. A library that does not export the function passes.
  if (getBuildConfiguration != nullptr && getBuildConfiguration() == DebugUnicode) {
    Platform::UnloadModule(module);
    Raise(Format("%s Trying to load an Unicode module with kernel in MBCS", file));
  }
  registerObjects(*this);
  // From here on the registry keeps the handle, and DestroyRegistry unloads it.
  g_registry->modules.push_back(module);
  m_configSystem->AddProperty((std::string("Kernel.Modules.") + file).c_str(), true, CProperty::eNone);
  if (getReflectionInfo != nullptr) {
    // A library may empty the list it is given, as DescribeCore does. Passing the kernel's own
    // list would wipe out what earlier libraries described.
    CReflectionInfo described;
    getReflectionInfo(described);
    g_registry->reflection.Append(described);
  }
  return true;
}

// The reference is good until Shutdown, which deletes the registry it belongs to.
CReflectionInfo& CKernel::GetReflectionInfo() { return TheRegistry().reflection; }

// Makes a class available by id, by name if it has one, and by category unless that is "None". A
// null name or category is stored as an empty string.
void CKernel::RegisterObject(ULong implID, const char* category, ObjectFactory factory, const char* name) {
  Registry& registry = TheRegistry();
  auto [entry, added] = registry.byId.emplace(implID, ClassRecord{name != nullptr ? name : "", implID,
                                                                   category != nullptr ? category : "", factory});
  if (!added) return;  // the first registration of a class id wins
  ClassRecord& record = entry->second;
  // For names the last registration wins, unlike for ids: a second class with the same name takes
  // over the lookup, and the first stays reachable by id.
  if (!record.name.empty()) registry.byName[HashString(record.name)] = &record;
  if (record.category != "None") registry.categories[HashString(record.category)].insert(implID);
}

void CKernel::UnRegisterObject(ULong implID) {
  Registry& registry = TheRegistry();
  auto entry = registry.byId.find(implID);
  if (entry == registry.byId.end()) return;
  ClassRecord& record = entry->second;
  auto named = registry.byName.find(HashString::Refer(record.name.c_str()));
  // The name may by now belong to another class registered later; that entry must stay.
  if (named != registry.byName.end() && named->second == &record) registry.byName.erase(named);
  registry.categories.erase(HashString::Refer(record.category.c_str()));
  registry.serializable.erase(implID);
  // Comes last because record refers into this entry and is used until here.
  registry.byId.erase(entry);
}

// The factory must be the registered one. If a second class comes with an id already taken, its
// registration was ignored, and it must not mark the first class as serializable. A mismatch is
// passed over silently.
void CKernel::RegisterSerializable(ULong implID, ObjectFactory factory) {
  Registry& registry = TheRegistry();
  auto entry = registry.byId.find(implID);
  if (entry != registry.byId.end() && entry->second.factory == factory) registry.serializable.insert(implID);
}

bool CKernel::IsSerializable(ULong implID) { return TheRegistry().serializable.count(implID) != 0; }

bool CKernel::IsRegistered(ULong implID) { return TheRegistry().byId.count(implID) != 0; }

bool CKernel::IsRegistered(const char* name) {
  return TheRegistry().byName.count(HashString::Refer(name)) != 0;
}

// An unknown id raises an error; IsRegistered lets a caller ask first.
AutoPtr<ICommon> CKernel::CreateObject(ULong implID) {
  Registry& registry = TheRegistry();
  auto entry = registry.byId.find(implID);
  if (entry == registry.byId.end()) {
    Raise(Format("CreateObject with implID %d", static_cast<int>(implID)));
  }
  return Adopt(entry->second.factory());
}

AutoPtr<ICommon> CKernel::CreateObject(const char* name) {
  Registry& registry = TheRegistry();
  auto entry = registry.byName.find(HashString::Refer(name));
  if (entry == registry.byName.end()) {
    Raise(Format("CreateObject %s", name));
  }
  return Adopt(entry->second->factory());
}

AutoPtr<ICommon> CKernel::CreateObjectByCategory(const char* category) {
  Registry& registry = TheRegistry();
  auto entry = registry.categories.find(HashString::Refer(category));
  if (entry == registry.categories.end()) {
    Raise(Format("CreateObject with category %s", category));
  }
  IKernel& kernel = *this;
  // Takes the smallest id: a category with 40, 7 and 12 creates class 7, whatever the order of
  // registration. The set is never empty here, since it is made together with its first id.
  return kernel.CreateObject(*entry->second.begin());
}

// An unknown category gives an iterator that is at its end from the start, not an error. The
// iterator looks into the registry's own set, so it must not be used after that category is
// removed or the kernel is shut down.
AutoPtr<CKernel::CImplIDIterator> CKernel::GetObjectsInCategory(const char* category) {
  // Static, so that iterators over it stay valid after this call returns.
  static const std::set<ULong> kNoClasses;
  Registry& registry = TheRegistry();
  auto entry = registry.categories.find(HashString::Refer(category));
  const std::set<ULong>* ids = entry != registry.categories.end() ? &entry->second : &kNoClasses;
  AutoPtr<CImplIDIterator> iterator(new CImplIDIterator(ids));
  iterator->Release();
  return iterator;
}

// The kernel takes its own reference; the caller keeps the one it has.
void CKernel::SetLogger(ILogger* logger) {
  // Setting the current logger again changes nothing. Null is let through, so it always installs a
  // new null logger.
  if (logger != nullptr && logger == m_logger) return;
  ILogger* replacement = logger;
  if (replacement != nullptr) {
    replacement->AddReference();
  } else {
    replacement = new CNullLogger;  // the kernel always has a logger; null means "log nothing"
  }
  // The old logger is released only once the replacement is held.
  if (m_logger != nullptr) m_logger->Release();
  m_logger = replacement;
}

// Only stores the number, so a call after Init counts for the next Init.
void CKernel::SetReservedMemory(ULong bytes) { g_reservedMemory = bytes; }

}  // namespace Varnoth::Core

// C linkage keeps the exported name plain, so it can be looked up as "GetKernel". It gives the
// same single instance as GetInstance and builds it if this is the first use.
extern "C" Varnoth::Core::CKernel* GetKernel() { return &Varnoth::Core::CKernel::GetInstance(); }
