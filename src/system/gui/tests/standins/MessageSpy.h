#pragma once
// A second behaviour the widget probe puts on each widget of its panel: it runs just before the
// widget's own behaviour and logs the input, hover and focus messages the widget gets, with what
// the mouse message grob holds at that moment (the cursor in base units while the window manager
// delivers it): "MSG <message> <widget> <x> <y> <x delta> <y delta>" for the mouse,
// "MSG <message> <widget> in frame <n>" for hover and focus.
#include <string>
#include <vector>

#include "Voxadel/BaseBehaviorProcessor.h"

namespace StandIn {

class CMessageSpy : public Varnoth::Voxadel::CBaseBehaviorProcessor {
public:
  // Listens to those of the messages that the grob's behaviour has: a message only the spy
  // listed would change where the window manager's routing sends it.
  static void AddTo(Varnoth::Voxadel::IGrob& widget);
  const char* GetName() override { return "MessageSpy"; }
  Varnoth::ULong GetImplID() override { return 0; }

protected:
  ~CMessageSpy() override = default;
  void OnMessage(Varnoth::ULong index, Varnoth::Long parameter) override;

private:
  explicit CMessageSpy(Varnoth::Voxadel::IGrob& widget);

  std::vector<Varnoth::ULong> m_messages;  // indexes into the GUI's message table, as added
};

}  // namespace StandIn
