/*
 * Runs the tools kernel: it publishes itself in the configuration, fills the shared registries and
 * answers look-ups from them. Init reads the path, registers the cursors and has InitKernel scan
 * the folder into a new tool registry and initialise the tools. ShutdownKernel undoes this,
 * shutting the factories down before they are detached and released. While no tool registry
 * stands, the counts are 0 and most look-ups give null, but GetToolFactory and GetTool raise.
 */
#include "tools/kernel/MirevoToolsKernel.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Render/IRenderSystem.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobManager.h"
#include "Voxadel/PropertyTypes.h"
#include "tools/InterfaceOf.h"
#include "tools/kernel/KernelRegistries.h"
#include "tools/kernel/ToolScan.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char kPathProperty[] = "[sPath]";
constexpr const char kActiveFactoryProperty[] = "Data.iActiveFactory";
constexpr ULong kPathLimit = 256;

struct CBuiltInCursor {
  const char* name;
  const char* file;
  ULong hotSpotX;
  ULong hotSpotY;
};

// Index 0 is the arrow and 1 the cross, as the viewport and the tools ask for them.
constexpr CBuiltInCursor kBuiltInCursors[] = {
    {"ArrowCursor", "Dat/Textures/CursorArrow.tga", 13, 11},
    {"CrossCursor", "Dat/Textures/CursorCross.tga", 15, 16},
    {"Sombra_ojos", "Dat/Textures/MouseCursor/Sombra_ojos.tga", 6, 23},
    {"pintalabios", "Dat/Textures/MouseCursor/pintalabios.tga", 6, 23},
    {"Perfilador", "Dat/Textures/MouseCursor/Perfilador.tga", 6, 23},
    {"Desmakeup", "Dat/Textures/MouseCursor/Desmakeup.tga", 6, 23},
    {"Base", "Dat/Textures/MouseCursor/Base.tga", 6, 23},
    {"Tattoo", "Dat/Textures/MouseCursor/Tattoo.tga", 6, 23},
};

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// The id asked for comes from T itself, so the cast matches the interface that was requested.
template <class T>
T* Published(const char* key) {
  return static_cast<T*>(Config().GetProperty(key).GetInterface(T::iid));
}

const char* Text(const char* text) { return text != nullptr ? text : ""; }

CToolsKernelRegistries& Registries() { return ToolsKernelRegistries(); }
CToolRegistry* Tools() { return Registries().tools.get(); }

// Null while no registry stands or for a factory it does not have.
const CToolRegistry::ToolList* ToolsOf(const char* factoryID) {
  return Tools() != nullptr ? Tools()->FindTools(factoryID) : nullptr;
}

}  // namespace

CMirevoToolsKernel::CMirevoToolsKernel() {
  m_grobManager = Published<Voxadel::IGrobManager>("Kelm.grobManager");
  // The cast goes through IToolsKernel to choose which ICommon base is published.
  Config().AddProperty(kPublishedKey, static_cast<ICommon*>(static_cast<IToolsKernel*>(this)), Core::CProperty::eNone);
}

CMirevoToolsKernel::~CMirevoToolsKernel() {
  // The factories shut down while the key is still published, so their tools can still find this
  // kernel during finalisation.
  ShutdownKernel();
  Unpublish();
}

void CMirevoToolsKernel::Unpublish() {
  Core::CConfigSystem& config = Config();
  if (!config.ExistProperty(kPublishedKey)) return;
  // The comparison keeps the key when it names a different kernel.
  if (config.GetProperty(kPublishedKey).GetInterface(IToolsKernel::iid) == static_cast<IToolsKernel*>(this)) {
    config.RemoveProperty(kPublishedKey);
  }
}

// The path must be read before InitKernel, which scans it. The built-in cursors are also
// registered first: in an empty registry the eight of them take indexes 0 to 7, and a cursor added
// during the scan comes after them. The render system is taken last, so on a first Init a
// SetCursor call made during the scan has no effect.
void CMirevoToolsKernel::Init() {
  CBaseGrobContainerVector::Init();
  ReadToolsPath();
  RegisterBuiltInCursors();
  InitKernel();
  ReadActiveFactory();
  m_renderSystem = Published<Render::IRenderSystem>("RenderSystem.renderSystem");
}

void CMirevoToolsKernel::ReadToolsPath() {
  // A grob without the property gets an empty one, so the read below has something to find.
  if (!ExistProperty(kPathProperty, nullptr)) AddProperty(kPathProperty, "", "", kPathLimit, Voxadel::ePropertyModeDefault);
  m_toolsPath.clear();
  GetProperty(kPathProperty, m_toolsPath);
}

void CMirevoToolsKernel::RegisterBuiltInCursors() {
  for (const CBuiltInCursor& cursor : kBuiltInCursors) RegisterCursor(cursor.file, cursor.name, cursor.hotSpotX, cursor.hotSpotY);
}

// The value is kept for whoever asks the grob; no factory is activated from it.
void CMirevoToolsKernel::ReadActiveFactory() {
  // Whichever branch runs, the handle is set before the value is read through it.
  if (!ExistProperty(kActiveFactoryProperty, &m_activeFactoryHandle)) {
    m_activeFactoryHandle = AddProperty(kActiveFactoryProperty, "", Long{0}, Voxadel::ePropertyModeDefault);
  }
  GetProperty(m_activeFactoryHandle, m_activeFactory);
}

// Also serves to rebuild: a standing registry is shut down first. The scan uses the grob manager
// taken in the constructor, which must therefore have been published by then. Tools are
// initialised after the whole scan, when every factory it found can be looked up.
void CMirevoToolsKernel::InitKernel() {
  if (Tools() != nullptr) ShutdownKernel();
  Registries().tools = std::make_unique<CToolRegistry>();
  CToolScan scan(*m_grobManager, *this, *Tools());
  scan.ScanToolsFolder(m_toolsPath);
  Tools()->InitializeTools();
}

void CMirevoToolsKernel::ShutdownKernel() {
  // The cursors are cleared even when no tool registry stands.
  Registries().cursors.Clear();
  if (Tools() == nullptr) return;
  Tools()->ShutdownFactories();
  // This walks the registry, so it must come before the reset.
  LetGoOfFactories();
  // The registry is out of reach before its factories and tools are released.
  Registries().tools.reset();
}

void CMirevoToolsKernel::LetGoOfFactories() {
  const CToolRegistry& tools = *Tools();
  for (ULong i = 0; i < tools.GetNumFactories(); ++i) {
    auto* grob = As<Voxadel::IGrob>(tools.FactoryAt(i));
    // The registry is shared, so a factory may be no grob or have another parent; such a factory
    // is left where it is. The registry's own reference keeps the factory alive through the
    // removal.
    if (grob != nullptr && grob->GetParent() == static_cast<Voxadel::IGrobContainer*>(this)) RemoveSubGrob(grob);
  }
}

CMirevoToolsKernel::ULong CMirevoToolsKernel::GetNumFactories() { return Tools() != nullptr ? Tools()->GetNumFactories() : 0; }

CMirevoToolsKernel::ULong CMirevoToolsKernel::GetNumToolInFactory(const char* factoryID) {
  const CToolRegistry::ToolList* tools = ToolsOf(factoryID);
  return tools != nullptr ? static_cast<ULong>(tools->size()) : 0;
}

CMirevoToolsKernel::ULong CMirevoToolsKernel::GetNumToolInFactoryWithID(const char* factoryID, const char* toolsID) {
  const CToolRegistry::ToolList* tools = ToolsOf(factoryID);
  return tools != nullptr ? CToolRegistry::CountWithToolsID(*tools, toolsID) : 0;
}

IToolsFactory* CMirevoToolsKernel::GetToolFactory(const char* factoryID) {
  IToolsFactory* factory = Tools() != nullptr ? Tools()->FindFactory(factoryID) : nullptr;
  // An unknown factory raises here, and Text keeps a null id out of the format.
  if (factory == nullptr) Raise(Format("GetToolFactory with ID %s", Text(factoryID)));
  return factory;
}

// Past the last factory the answer is null, so a caller can walk up from 0 until it meets null.
const char* CMirevoToolsKernel::GetToolFactoryID(ULong index) {
  IToolsFactory* factory = Tools() != nullptr ? Tools()->FactoryAt(index) : nullptr;
  return factory != nullptr ? factory->GetFactoryID() : nullptr;
}

// An unknown factory raises, while an index past the end gives null: with three tools, 2 is the
// last and 3 gives null.
ITool* CMirevoToolsKernel::GetTool(const char* factoryID, ULong index) {
  const CToolRegistry::ToolList* tools = ToolsOf(factoryID);
  if (tools == nullptr) Raise(Format("GetTool with ToolFactory ID %s", Text(factoryID)));
  return index < tools->size() ? (*tools)[index].tool.Get() : nullptr;
}

// Unlike GetTool, an unknown factory gives null here, and the index counts just the tools with
// this toolsID.
ITool* CMirevoToolsKernel::GetToolID(const char* factoryID, const char* toolsID, ULong index) {
  const CToolRegistry::ToolList* tools = ToolsOf(factoryID);
  return tools != nullptr ? CToolRegistry::NthWithToolsID(*tools, toolsID, index) : nullptr;
}

ITool* CMirevoToolsKernel::GetToolName(const char* factoryID, const char* toolsID, const char* toolName) {
  const CToolRegistry::ToolList* tools = ToolsOf(factoryID);
  return tools != nullptr ? CToolRegistry::Named(*tools, toolsID, toolName) : nullptr;
}

void CMirevoToolsKernel::RegisterCursor(const char* imageFile, const char* cursorName, ULong hotSpotX, ULong hotSpotY) {
  Registries().cursors.Register(imageFile, cursorName, hotSpotX, hotSpotY);
}

// An unknown name leaves the current cursor in place.
void CMirevoToolsKernel::SetCursor(const char* cursorName) { ShowCursor(m_renderSystem, Registries().cursors.Find(cursorName)); }

void CMirevoToolsKernel::SetCursor(ULong cursorIndex) { ShowCursor(m_renderSystem, Registries().cursors.At(cursorIndex)); }

}  // namespace Mirevo
