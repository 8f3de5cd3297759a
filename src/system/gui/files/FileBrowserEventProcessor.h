#pragma once
// The file browser: a panel that lists, once at Init, every file of the virtual file system's
// root folder in its "FileList" (a list), one check-text entry per file in the folder's order.
// Its "FolderTree" and "ComboBox" are held only, and its one message, "SelectionChanged", changes
// nothing. Without a "FileList" it lists nothing.
#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"

namespace Varnoth::Wexel {

class CFileBrowserEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 91645;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CFileBrowserEventProcessor";

  enum Message : ULong { eSelectionChanged = eGUIMessageCount, eMessageCount };

  const char* GetName() override { return "CFileBrowserEventProcessor"; }

  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;

protected:
  ~CFileBrowserEventProcessor() override = default;

private:
  void ListRootFiles(Voxadel::IGrob* list);
  void AddEntry(Voxadel::IGrob* list, const std::string& file);

  CNamedChildren m_parts{"ComboBox", "FolderTree", "FileList"};
};

}  // namespace Varnoth::Wexel
