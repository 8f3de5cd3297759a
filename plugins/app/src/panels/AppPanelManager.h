#pragma once
// The manager ("soManager") of each application panel, beside the panel's own GUI behaviour: the
// release of a button ("ButtonUp") and a change of selection of a list or of a selection group
// ("SelectionChanged"), each sent with the sender's instance id, run the command named by the
// sender's "sName" (for a group, by its selected item's). A name no command has does nothing.
#include <string>

#include "Mirevo/PanelProcessor.h"

namespace Mirevo::App {

class CAppPanelManager : public CPanelProcessor {
public:
  static constexpr ULong implID = 910004;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::App::CAppPanelManager";

  enum Message : ULong { eButtonUpMsg, eSelectionChangedMsg, eMessageCount };

  CAppPanelManager();
  const char* GetName() override { return "CAppPanelManager"; }
  ULong GetImplID() override { return implID; }

  void Invoke(ULong index, Long parameter) override;

protected:
  ~CAppPanelManager() override = default;

private:
  // The command a message of `sender` names; empty when it names none.
  std::string CommandNameOf(ULong index, IGrob* sender) const;
};

}  // namespace Mirevo::App
