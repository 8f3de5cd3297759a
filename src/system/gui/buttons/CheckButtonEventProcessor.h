#pragma once
// The check button: each press of the left button inside the grob turns it on or off, takes the
// focus and tells the parent "Checked" or "Unchecked". A program sets it by writing
// "CheckButtonData.bPressed" or by the messages "CheckMsg" and "UncheckMsg" (refused while the
// grob is disabled), and the parent hears of that as of a click, without the focus moving.
#include <array>

#include "Wexel/EventProcessor.h"
#include "Wexel/ButtonLook.h"

namespace Varnoth::Wexel {

class CCheckButtonEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 228821;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CCheckButtonEventProcessor";

  // Its own messages, after the base's.
  enum Message : ULong { eCheckMsg = eGUIMessageCount, eUncheckMsg, eMessageCount };

  const char* GetName() override { return "CCheckButtonEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

  void OnLeftButtonDown(Voxadel::IGrob* message) override;
  // Without "LocalState.bUseDblClick", one more press.
  void OnLeftButtonDoubleClick(Voxadel::IGrob* message) override;
  void OnMouseIn(Voxadel::IGrob* message) override;
  void OnMouseOut(Voxadel::IGrob* message) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPaint(Voxadel::IGrob* message) override;

protected:
  ~CCheckButtonEventProcessor() override = default;
  void AddRepresentationProperties() override;
  void RemoveRepresentationProperties() override;

private:
  enum Event { eCheckedEvent, eUncheckedEvent, eDoubleClickedEvent, eEventCount };

  // The parent's message and the event of a change to `checked`.
  void Announce(bool checked);
  // A state written from outside; one read while the grob loads, before there are events, is
  // its starting state and announced to nobody.
  void TakeWrittenState();

  bool m_checked = false;
  ULong m_checkedHandle = 0;
  CButtonLook m_look;
  std::array<ULong, eEventCount> m_events{};
};

}  // namespace Varnoth::Wexel
