#pragma once
// A listener on a tool's edition slots that writes down every notification "Slot i,j" with the
// indexes of the edition record it carries, and the classes a kernel lists under a category: what
// the tool tests share.
#include <string>
#include <vector>

#include "BaseObject.h"
#include "Kernel.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "Notifier.h"

namespace ViewportTesting {

class CToolSlotLog : public Varnoth::Core::CBaseNotifyListener {
public:
  // The four slots of a line edition tool unless told otherwise.
  explicit CToolSlotLog(Varnoth::ICommon* tool,
                        std::vector<std::string> slots = {"BeginUpdate", "Update", "FinishUpdate", "SelectionUpdate"})
      : m_slots(std::move(slots)) {
    auto* notifier = static_cast<Varnoth::Core::INotifier*>(tool->GetInterface(Varnoth::Core::INotifier::iid));
    for (const std::string& slot : m_slots)
      notifier->AddListener(slot.c_str(), this, Varnoth::Core::INotifier::eDefaultPriority);
  }
  const char* GetName() override { return "ToolSlotLog"; }
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier*,
                         Varnoth::Core::CNotificationInfo* info) override {
    for (const std::string& slot : m_slots) {
      if (!(key == Varnoth::FastString(slot.c_str()))) continue;
      std::string line = slot;
      if (info != nullptr && info->m_uiCID == Mirevo::CLinesEditionToolsNotificationInfo::CID) {
        const auto& record = *static_cast<Mirevo::CLinesEditionToolsNotificationInfo*>(info);
        for (std::size_t i = 0; i < record.indices.size(); ++i)
          line += (i == 0 ? " " : ",") + std::to_string(record.indices[i]);
      }
      lines.push_back(line);
    }
    return eContinue;
  }
  // The lines of one slot.
  std::vector<std::string> Of(const std::string& slot) const {
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (line == slot || line.starts_with(slot + " ")) found.push_back(line);
    return found;
  }
  std::vector<std::string> lines;

private:
  std::vector<std::string> m_slots;
};

// The class ids the kernel lists under `category`.
inline std::vector<Varnoth::ULong> ClassesInCategory(Varnoth::Core::CKernel& kernel, const char* category) {
  std::vector<Varnoth::ULong> listed;
  for (Varnoth::AutoPtr<Varnoth::Core::CKernel::CImplIDIterator> it = kernel.GetObjectsInCategory(category); !it->End();
       it->Next())
    listed.push_back(it->GetCurrentImplID());
  return listed;
}

}  // namespace ViewportTesting
