#include "panels/AppPanelManager.h"

#include "Voxadel/IGrob.h"
#include "commands/AppCommands.h"

namespace Mirevo::App {

using namespace Varnoth;

namespace {

constexpr const char* kMessages[] = {"ButtonUp", "SelectionChanged"};
// A selection group names its chosen item; a list has none of it and is named itself.
constexpr const char* kSelectedItemId = "SelectionData.iSelectedItemID";

}  // namespace

CAppPanelManager::CAppPanelManager() : CPanelProcessor(kMessages) {}

void CAppPanelManager::Invoke(ULong index, Long parameter) {
  if (index >= eMessageCount) return;
  const std::string name = CommandNameOf(index, GrobById(parameter));
  if (!name.empty()) RunAppCommand(name);
}

std::string CAppPanelManager::CommandNameOf(ULong index, IGrob* sender) const {
  if (sender == nullptr) return {};
  Long item = 0;
  if (index == eSelectionChangedMsg && sender->GetProperty(kSelectedItemId, item)) {
    IGrob* selected = item > 0 ? GrobById(item) : nullptr;  // an emptied group names nothing
    return selected != nullptr ? selected->GetInstanceName() : std::string();
  }
  return sender->GetInstanceName();
}

}  // namespace Mirevo::App
