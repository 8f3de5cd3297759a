#pragma once
// The slider: a knob (the sub-grob "SliderButton", a slider knob) that the user drags along a
// straight track from "SliderData.p3InitPosition" (value 0) to "SliderData.p3FinalPosition"
// (value 1), both places of the knob in the slider's space. Each move of the knob puts it back on
// the track and gives "SliderData.fValue"; a value written from outside places the knob, except
// during a drag, which places it itself. The parent hears "StartMoveMsg", "SliderMove" and
// "EndMoveMsg", and the slider throws "geStartMove", "geSliderMove" and "geEndMove".
//
// The slider stops the dispatch of its value's "SetProp": listeners after it never see it.
#include <array>

#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"
#include "sliders/Track.h"

namespace Varnoth::Wexel {

class CSliderEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 7905;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CSliderEventProcessor";

  // Its own messages, after the base's; the knob's drag events invoke them.
  enum Message : ULong { eSliderButtonMoveMsg = eGUIMessageCount, eStartMoveMsg, eEndMoveMsg, eMessageCount };

  const char* GetName() override { return "CSliderEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

protected:
  ~CSliderEventProcessor() override = default;

private:
  enum Event { eStartMoveEvent, eSliderMoveEvent, eEndMoveEvent, eEventCount };

  void OnSliderButtonMove(Voxadel::IGrob* knob);
  void OnStartMove();
  void OnEndMove();
  // The knob to the place of the value written from outside, which is first held to 0..1.
  void TakeWrittenValue();
  // The value, held to 0..1; a value outside is written back.
  float HeldValue();
  // A write of the value that places nothing again: the slider has placed the knob already.
  void WriteOwnValue(float value);
  void PlaceKnob(float value);
  CTrack Track() const;
  // The parent's message and the slider's event of one change.
  void Report(const char* parentMessage, Event event);

  ULong m_valueHandle = 0;
  ULong m_startHandle = 0;
  ULong m_endHandle = 0;
  CNamedChildren m_parts{"SliderButton"};
  // From the knob's "geStartMove" to its "geEndMove", and during the slider's own writes.
  bool m_moving = false;
  std::array<ULong, eEventCount> m_events{};
};

}  // namespace Varnoth::Wexel
