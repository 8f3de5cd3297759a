#pragma once
// The push button: a press of the left button inside the grob presses it, takes the focus and the
// mouse capture and tells the parent "ButtonDown"; the next release anywhere lets it go, and only
// a release inside is a click ("ButtonUp" to the parent, "geReleasedButton"). The pressed state is
// the button's own: outside writes of "ButtonData.bPressed" are put back at once.
#include <array>

#include "Wexel/EventProcessor.h"
#include "Wexel/ButtonLook.h"

namespace Varnoth::Wexel {

class CButtonEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 619507;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CButtonEventProcessor";

  const char* GetName() override { return "CButtonEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

  void OnLeftButtonDown(Voxadel::IGrob* message) override;
  void OnLeftButtonUp(Voxadel::IGrob* message) override;
  // Without "LocalState.bUseDblClick", a press and a release.
  void OnLeftButtonDoubleClick(Voxadel::IGrob* message) override;
  void OnMouseIn(Voxadel::IGrob* message) override;
  void OnMouseOut(Voxadel::IGrob* message) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPaint(Voxadel::IGrob* message) override;

protected:
  ~CButtonEventProcessor() override = default;
  void AddRepresentationProperties() override;
  void RemoveRepresentationProperties() override;

  // What a click does besides telling the parent, before "geReleasedButton" is thrown.
  virtual void RunClickAction() {}

  bool IsPressed() const { return m_pressed; }
  // A press counts only inside the grob, and only once until the release.
  bool CanPress() const { return IsInBBox() && !m_pressed; }
  // "ButtonData.bPressed" follows, written by the button itself.
  void SetPressed(bool pressed);
  void LookChanged() { m_look.Changed(); }

private:
  enum Event { ePressedEvent, eReleasedEvent, eDoubleClickedEvent, eEventCount };

  void WritePressed();

  bool m_pressed = false;
  bool m_writingOwnProperty = false;
  ULong m_pressedHandle = 0;
  CButtonLook m_look;
  std::array<ULong, eEventCount> m_events{};
};

}  // namespace Varnoth::Wexel
