#pragma once
// The push button of a viewport's panels: a press of the left button inside the grob holds it,
// takes the focus and the mouse capture and tells the parent "ButtonDown"; the next release
// anywhere lets it go, and only a release inside is a click ("ButtonUp" to the parent,
// "geReleasedButton"). The held state is the button's own: "ButtonData.bPressed" mirrors it, and
// what others write there is put back at once. Its look follows held, hover and disabled.
#include <array>

#include "Wexel/EventProcessor.h"

namespace Mirevo {

class CBaseButtonEventProcessor : public Varnoth::Wexel::CEventProcessor {
public:
  using IGrob = Varnoth::Voxadel::IGrob;
  using ULong = Varnoth::ULong;

  const char* GetName() override { return "CBaseButtonEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;

  // Keys do nothing to a button.
  void OnKeyDown(IGrob*) override {}
  void OnKeyUp(IGrob*) override {}
  void OnLeftButtonDown(IGrob* message) override;
  void OnLeftButtonUp(IGrob* message) override;
  // Without "LocalState.bUseDblClick", a press and a release.
  void OnLeftButtonDoubleClick(IGrob* message) override;
  void OnMouseIn(IGrob* message) override;
  void OnMouseOut(IGrob* message) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPaint(IGrob* message) override;

protected:
  ~CBaseButtonEventProcessor() override = default;
  void AddRepresentationProperties() override;
  void RemoveRepresentationProperties() override;

  bool IsHeld() const { return m_pressed; }
  // A press counts only inside the grob, and only once until the release.
  bool CanPress() const { return IsInBBox() && !m_pressed; }
  // "ButtonData.bPressed" follows, written by the button itself.
  void SetHeld(bool held);
  void RequestRepaint() { m_repaint = true; }
  // Names the look in "sRepresentationActive", when the grob has it.
  void ShowActiveRepresentation(const char* name);

private:
  enum Event { ePressedEvent, eReleasedEvent, eDoubleClickedEvent, eEventCount };

  void WritePressed();
  // The look of the state as a "Representations." object, or by its name.
  void ShowLook();

  bool m_pressed = false;
  bool m_setting = false;  // the button writes "ButtonData.bPressed" itself
  bool m_repaint = false;
  ULong m_pressedHandle = 0;
  ULong m_activeRepresentation = 0;  // "sRepresentationActive", 0 when the grob has none
  ULong m_downOverRepresentation = 0;
  ULong m_downRepresentation = 0;
  std::array<ULong, eEventCount> m_events{};
};

}  // namespace Mirevo
