// The grob browser: its properties and messages, and the tree it builds of a grob's properties.
#include "browser/GrobBrowserEventProcessor.h"

#include "Kernel.h"
#include "Logger.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobDataBrowser.h"
#include "Voxadel/IGrobManager.h"
#include "browser/PropertyViews.h"
#include "Wexel/OwnPropertyWrite.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;
using Voxadel::IGrobFolder;

namespace {

// Listed in the same order as the header's Message enumerators, which Invoke compares against; a
// name moved here has to move there too.
constexpr const char* kMessageNames[] = {"TextChanged", "SelectionChanged", "BrowseGrob"};

constexpr const char* kInstanceId = "BrowserData.iInstanceID";
constexpr const char* kFolder = "BrowserData.sFolder";
constexpr const char* kRecursive = "BrowserData.bRecursive";
// The limits are kept for the properties' editors; nothing holds a write to them.
constexpr Long kMaxInstanceId = 100000;
constexpr ULong kMaxFolderLength = 256;

}  // namespace

CGrobBrowserEventProcessor::~CGrobBrowserEventProcessor() {
  m_items.Stop();
  m_parts.Clear();
}

// ---- Properties ---------------------------------------------------------------------------------

void CGrobBrowserEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  IGrob* grob = Grob();
  const ULong mode = Voxadel::ePropertyModeDefault;
  // The three handles returned here are kept because writes are recognised by them in
  // OnPropertyWritten, and Init reads the starting values through them.
  m_instanceIdHandle = grob->AddProperty(kInstanceId, "InstanceID del grob cuyas propiedades se van a mostrar.",
                                         Long{0}, Long{0}, kMaxInstanceId, mode);
  m_folderHandle = grob->AddProperty(kFolder, "Folder de propiedades que se va a mostrar.", "", kMaxFolderLength, mode);
  m_recursiveHandle =
      grob->AddProperty(kRecursive, "Si no es true no se mostrar\xE1n las propiedades de subfolders.", false, mode);
}

// Properties already gone (removed by someone else) are skipped.
void CGrobBrowserEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  IGrob* grob = Grob();
  // A handle of 0 means there is no property to remove, and a null name means the handle no longer
  // names one. Each handle is zeroed whether or not it was removed, so a second call finds nothing
  // left to do.
  for (ULong* handle : {&m_instanceIdHandle, &m_folderHandle, &m_recursiveHandle}) {
    if (grob != nullptr && *handle != 0 && grob->GetPropertyName(*handle) != nullptr) grob->RemoveProperty(*handle);
    *handle = 0;
  }
}

Core::INotifyListener::ListenerRetInfo CGrobBrowserEventProcessor::Notify(const FastString& key,
                                                                         Core::INotifier* notifier,
                                                                         Core::CNotificationInfo* info) {
  // The base handles every notification first. OwnPropertyWritten gives 0 for anything that is not
  // a write of this grob's own property, so only real handles go on to OnPropertyWritten.
  CEventProcessor::Notify(key, notifier, info);
  if (const ULong written = OwnPropertyWritten(key, Grob(), info)) OnPropertyWritten(written);
  return eContinue;
}

// Reads back just the property that was written and then rebuilds, so the other two members must
// already match their properties; Init sees to that. A write to any other property returns early
// and leaves the tree alone.
void CGrobBrowserEventProcessor::OnPropertyWritten(ULong handle) {
  if (handle == m_instanceIdHandle) {
    Grob()->GetProperty(handle, m_instanceId);
  } else if (handle == m_folderHandle) {
    Grob()->GetProperty(handle, m_folder);
  } else if (handle == m_recursiveHandle) {
    Grob()->GetProperty(handle, m_recursive);
  } else {
    return;
  }
  Rebuild();
}

// ---- Init and messages --------------------------------------------------------------------------

// The tree is built at the first write after Init; what the grob's file wrote before is only read.
void CGrobBrowserEventProcessor::Init() {
  CEventProcessor::Init();
  m_parts.Find(Grob(), GetName());
  if (TreeView() != nullptr && !TreeView()->ExistMessage("AddItem")) {
    Warn("has a \"TreeView\" without \"AddItem\"; it shows no tree");
  }
  Grob()->GetProperty(m_instanceIdHandle, m_instanceId);
  Grob()->GetProperty(m_folderHandle, m_folder);
  Grob()->GetProperty(m_recursiveHandle, m_recursive);
  // The item message grob has to exist before the flag below is set, because Rebuild adds every
  // item through it.
  m_items.Start(*GrobManager());
  // Set last: from here on a property write gets past Rebuild's first check, and by now the parts,
  // the cached values and the message grob are in place.
  m_initialised = true;
}

void CGrobBrowserEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                                std::string& parameterComponent, ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

// "TextChanged" and "SelectionChanged" are taken and change nothing.
void CGrobBrowserEventProcessor::Invoke(ULong index, Long parameter) {
  // The base's messages are passed on before the disabled check, so that check holds back only
  // this class's own.
  if (index < eGUIMessageCount) return CEventProcessor::Invoke(index, parameter);
  if (index != eBrowseGrob || IsDisabled()) return;
  IGrob* sender = GrobById(parameter);
  if (sender == nullptr) {
    Warn("was asked to browse #" + std::to_string(parameter) + ", which names no grob");
    return;
  }
  // Writes the property instead of calling Rebuild, so browsing by message takes the same path as
  // any other write: Notify, OnPropertyWritten, then Rebuild. It also keeps the property and
  // m_instanceId in agreement.
  Grob()->SetProperty(m_instanceIdHandle, static_cast<Long>(sender->GetInstanceID()));
}

// ---- The tree -----------------------------------------------------------------------------------

// Sub-folders come before the properties of their level; below the top level every depth shows.
void CGrobBrowserEventProcessor::Rebuild() {
  if (!m_initialised) return;
  IGrob* treeView = TreeView();
  if (auto* items = treeView != nullptr ? static_cast<Voxadel::IGrobContainer*>(
                                              treeView->GetInterface(Voxadel::IGrobContainer::iid))
                                        : nullptr) {
    // The old items go before the browsed grob is looked up, so an id that names no grob leaves an
    // empty tree and not the previous grob's properties.
    items->ClearSubGrobs();
  }
  IGrob* browsed = BrowsedGrob();
  if (browsed == nullptr) return;
  // Done ahead of the folder checks, so the caption names the browsed grob even when it offers no
  // folders or the tree view is missing. When nothing is browsed, the caption keeps its last text.
  ShowCaption(browsed);
  auto* data = static_cast<Voxadel::IGrobDataBrowser*>(browsed->GetInterface(Voxadel::IGrobDataBrowser::iid));
  if (data == nullptr) {
    Warn("browses " + GrobLabel(browsed) + ", which offers no property folders");
    return;
  }
  AutoPtr<IGrobFolder> folder = data->GetFolder(m_folder.c_str());
  if (folder == nullptr || treeView == nullptr || !treeView->ExistMessage("AddItem")) return;
  const ULong browsedId = browsed->GetInstanceID();
  // The flag is tested only here; AddFolderItem descends without looking at it. For a folder
  // holding sub-folder A and property p, true gives A with its whole contents and then p, while
  // false gives p alone.
  if (m_recursive) AddFolderItems(*folder, treeView->GetInstanceID(), browsedId);
  AddPropertyItems(*folder, treeView->GetInstanceID(), browsedId);
}

// Instance id 0 browses nothing, and says nothing.
IGrob* CGrobBrowserEventProcessor::BrowsedGrob() {
  // Negative ids are as silent as 0. An id of 5 that no grob has does warn.
  if (m_instanceId <= 0) return nullptr;
  IGrob* browsed = GrobById(m_instanceId);
  if (browsed == nullptr) Warn("browses #" + std::to_string(m_instanceId) + ", which names no grob");
  return browsed;
}

void CGrobBrowserEventProcessor::ShowCaption(IGrob* browsed) {
  IGrob* caption = m_parts.Get("Caption");
  if (caption == nullptr || !caption->ExistProperty("sText", nullptr)) return;
  std::string name;
  browsed->GetProperty("sName", name);
  caption->SetProperty("sText", name.c_str());
}

void CGrobBrowserEventProcessor::AddFolderItems(IGrobFolder& folder, ULong parentId, ULong browsedId) {
  // A null iterator counts as an empty folder, and a null current entry is passed over without
  // ending the walk.
  for (AutoPtr<Voxadel::IGrobFolderIterator> sub = folder.GetFolders(); sub != nullptr && !sub->IsEnd(); sub->Next()) {
    if (IGrobFolder* child = sub->GetCurrent()) AddFolderItem(*child, parentId, browsedId);
  }
}

// A folder whose item the tree view did not make leaves out what it holds: there is nothing to hang it on.
void CGrobBrowserEventProcessor::AddFolderItem(IGrobFolder& folder, ULong parentId, ULong browsedId) {
  IGrob* item = m_items.Add(*GrobManager(), TreeView(), parentId, folder.GetFolderName());
  if (item == nullptr) return;
  // Add returns a plain pointer, and filling the folder sends the tree view many more "AddItem"
  // messages. This reference keeps the item alive until its id has been used for the last time.
  AutoPtr<IGrob> held(item);
  // Recurses through AddFolderItem with the new item as parent. If A holds sub-folder B and
  // property p, the order is A, B under A, B's contents, then p under A.
  AddFolderItems(folder, item->GetInstanceID(), browsedId);
  AddPropertyItems(folder, item->GetInstanceID(), browsedId);
}

void CGrobBrowserEventProcessor::AddPropertyItems(IGrobFolder& folder, ULong parentId, ULong browsedId) {
  for (AutoPtr<Voxadel::IGrobPropertyIterator> property = folder.GetProperties();
       property != nullptr && !property->IsEnd(); property->Next()) {
    AddPropertyItem(*property, parentId, browsedId);
  }
}

// The view lives on through its item once the item holds it; a view no item took goes with this call.
void CGrobBrowserEventProcessor::AddPropertyItem(Voxadel::IGrobPropertyIterator& property, ULong parentId,
                                                 ULong browsedId) {
  // The full name is what the view's value is linked by; the short name is only shown. A null
  // view, as for a type that has none, does not stop the item from being added below.
  AutoPtr<IGrob> view = MakeLinkedView(*GrobManager(), property.GetPropertyType(), browsedId, property.GetFullName(),
                                       property.GetPropertyName());
  IGrob* item = m_items.Add(*GrobManager(), TreeView(), parentId, property.GetPropertyName());
  // The view is handed over by instance id, so it must still be held here while the message runs.
  // An item without "SetLinkedGrob" simply shows the name.
  if (item != nullptr && view != nullptr && item->ExistMessage("SetLinkedGrob")) {
    InvokeOn(item, "SetLinkedGrob", static_cast<Long>(view->GetInstanceID()));
  }
}

void CGrobBrowserEventProcessor::Warn(const std::string& what) const {
  // Without a logger the warning is dropped. The text passed in continues a sentence that starts
  // with the class and the grob's label, as in: CGrobBrowserEventProcessor "Browser" browses #42,
  // which names no grob.
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Wexel", "Warning: %s \"%s\" %s", "CGrobBrowserEventProcessor",
                GrobLabel(Grob()).c_str(), what.c_str());
  }
}

}  // namespace Varnoth::Wexel
