#include "files/FileBrowserEventProcessor.h"

#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobManager.h"
#include "files/FolderListing.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kMessageNames[] = {"SelectionChanged"};
constexpr const char* kEntryFile = "Dat/GUI/Grobs/Instances/CheckText.grob.qxx";
// A list gives its entries its own width as it adds them.
constexpr Long kEntryWidth = 120;

}  // namespace

void CFileBrowserEventProcessor::Init() {
  CEventProcessor::Init();
  m_parts.Find(Grob(), GetName());
  if (IGrob* list = m_parts.Get("FileList")) ListRootFiles(list);
}

void CFileBrowserEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                                std::string& parameterComponent, ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

// What the browser shows does not follow the list's selection yet.
void CFileBrowserEventProcessor::Invoke(ULong index, Long parameter) {
  if (index < eGUIMessageCount) CEventProcessor::Invoke(index, parameter);
}

// Files only, in the order the folder gives them; folders are not listed.
void CFileBrowserEventProcessor::ListRootFiles(IGrob* list) {
  for (const CFolderEntry& file : ListFolder("", "", false)) AddEntry(list, file.name);
}

void CFileBrowserEventProcessor::AddEntry(IGrob* list, const std::string& file) {
  AutoPtr<IGrob> entry;
  GrobManager()->LoadInstance(entry, 0, kEntryFile, file.c_str(), 0);
  if (entry == nullptr) return;
  entry->SetProperty("sText", file.c_str());
  entry->SetProperty("iWidth", kEntryWidth);
  InvokeOn(list, "AddItemMsg", static_cast<Long>(entry->GetInstanceID()));
}

}  // namespace Varnoth::Wexel
