#pragma once
// The grob browser: a panel that shows another grob's properties as a tree. Its child "TreeView"
// (a tree view) gets one item per property folder and one per property, each property item holding
// a property view whose value is linked to the browsed property, so that editing the view edits the
// grob and a change of the grob shows in the view; its child "Caption" shows the browsed grob's
// "sName". "BrowserData.iInstanceID" names the grob, "BrowserData.sFolder" the folder shown
// ("" for the properties without a dot) and "BrowserData.bRecursive" whether its sub-folders show
// too; each write of one of them builds the tree again from scratch. "BrowseGrob" browses the grob
// that sends it.
//
// A browser without "Caption" or "TreeView", or whose tree view takes no "AddItem", does without
// them and says so once at Init. A browsed grob that is not there, or that offers no property
// folders, leaves the tree empty with one warning for each such write.
#include <string>

#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"
#include "browser/TreeItems.h"

namespace Varnoth::Voxadel {
class IGrobFolder;
class IGrobPropertyIterator;
}  // namespace Varnoth::Voxadel

namespace Varnoth::Wexel {

class CGrobBrowserEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 315827;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CGrobBrowserEventProcessor";

  // Its own messages, after the base's. None is taken while the browser is disabled.
  enum Message : ULong { eTextChanged = eGUIMessageCount, eSelectionChanged, eBrowseGrob, eMessageCount };

  const char* GetName() override { return "CGrobBrowserEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

protected:
  ~CGrobBrowserEventProcessor() override;

private:
  void OnPropertyWritten(ULong handle);
  void Rebuild();
  // The browsed grob, or null with a warning when the instance id names none.
  Voxadel::IGrob* BrowsedGrob();
  void ShowCaption(Voxadel::IGrob* browsed);
  void AddFolderItem(Voxadel::IGrobFolder& folder, ULong parentId, ULong browsedId);
  void AddFolderItems(Voxadel::IGrobFolder& folder, ULong parentId, ULong browsedId);
  void AddPropertyItems(Voxadel::IGrobFolder& folder, ULong parentId, ULong browsedId);
  void AddPropertyItem(Voxadel::IGrobPropertyIterator& property, ULong parentId, ULong browsedId);
  Voxadel::IGrob* TreeView() const { return m_parts.Get("TreeView"); }
  void Warn(const std::string& what) const;

  CNamedChildren m_parts{"Caption", "TreeView"};
  CTreeItems m_items;
  ULong m_instanceIdHandle = 0;
  ULong m_folderHandle = 0;
  ULong m_recursiveHandle = 0;
  Long m_instanceId = 0;
  std::string m_folder;
  bool m_recursive = false;
  bool m_initialised = false;
};

}  // namespace Varnoth::Wexel
