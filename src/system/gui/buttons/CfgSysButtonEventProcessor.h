#pragma once
// A push button that runs a console line when it is clicked: "CfgSysButtonData.sCommandLine",
// passed to the console's "ExecLine" command. Without a console it is a plain push button.
#include <string>

#include "ICommand.h"
#include "buttons/ButtonEventProcessor.h"

namespace Varnoth::Wexel {

class CCfgSysButtonEventProcessor : public CButtonEventProcessor {
public:
  static constexpr ULong implID = 209809;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CCfgSysButtonEventProcessor";

  // Takes the console's "ExecLine" command, when there is one.
  CCfgSysButtonEventProcessor();
  const char* GetName() override { return "CCfgSysButtonEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

protected:
  ~CCfgSysButtonEventProcessor() override = default;
  void RunClickAction() override;

private:
  void ReadCommandLine();

  std::string m_commandLine;
  ULong m_commandLineHandle = 0;
  AutoPtr<ICommand> m_execLine;
};

}  // namespace Varnoth::Wexel
