#pragma once
// The behaviour of the typing test panel: the choosing probe (ChoosingProbe.h: the widget probe's
// lines and the VALUE lines of STANDIN_PROBE_VALUES) with what a panel of edit boxes hears:
//   "PROBE TextChanged <box> text=<text>": the box's message to its parent, with the box's
//     "EditBoxData.sText" as it is then;
//   "EVENT geTextChanged <box> text=<text>": the box's event, the same way.
#include "ChoosingProbe.h"

namespace StandIn {

class CTypingProbe : public CChoosingProbe {
public:
  static constexpr Varnoth::ULong implID = 7700006;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CTypingProbe";

  const char* GetName() override { return "TypingProbe"; }

  void Init() override;
  Varnoth::ULong GetNumMessages() override;
  void GetMessageInfo(Varnoth::ULong index, std::string& name, Varnoth::ULong& id, std::string& parameterComponent,
                      Varnoth::ULong& priority) override;
  void Invoke(Varnoth::ULong index, Varnoth::Long parameter) override;
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;

protected:
  ~CTypingProbe() override = default;
};

}  // namespace StandIn
