#pragma once
// The scroll bar: a value from 0 to 1 ("ScrollBarData.fValue") shown by a slider (the sub-grob
// "SliderButton", a slider knob) on a track between a button at its start ("ButtonUp", value 0)
// and one at its end ("ButtonDown"). Dragging the slider sets the value from its place on the
// track; each click of a button, and each whole turn of the mouse wheel, steps the value by
// "ScrollBarData.fDelta" away from that button; a value written from outside places the slider,
// except during a drag. Every change reaches the parent as "ScrollBarMove"; a drag's start and end
// as "StartMoveMsg" and "EndMoveMsg". When the bar's size changes its parts are laid out again:
// the buttons at its ends and the track between them, along its length ("ScrollBarData.bVertical"
// says which), the bar at least as long as its three parts and as thick as the thickest.
//
// The bar declares "geStartMove", "geEndMove" and "geScrollBarMove" but speaks only to its parent.
// It stops the dispatch of its value's "SetProp": listeners after it never see it.
#include <array>

#include "Math/Point.h"
#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"
#include "sliders/Track.h"

namespace Varnoth::Wexel {

class CScrollBarEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 60883;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CScrollBarEventProcessor";

  // Its own messages, after the base's; the slider's drag events and the buttons' clicks invoke them.
  enum Message : ULong {
    eSliderButtonMoveMsg = eGUIMessageCount, eStartMoveMsg, eEndMoveMsg, eDownButtonMsg, eUpButtonMsg, eMessageCount
  };

  const char* GetName() override { return "CScrollBarEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

  // A negative turn steps toward the start, a positive one toward the end, one step per whole unit.
  void OnMouseWheel(Voxadel::IGrob* message) override;

protected:
  ~CScrollBarEventProcessor() override = default;
  void OnResize() override;

private:
  enum Part { eSlider, eButtonUp, eButtonDown, ePartCount };
  enum Property { eValue, eStart, eEnd, eDelta, eVertical, ePropertyCount };
  enum Event { eStartMoveEvent, eEndMoveEvent, eScrollBarMoveEvent, eEventCount };

  // A part's extent along the bar and across it; 0 for a part the bar lacks.
  struct Extent {
    float along = 0;
    float across = 0;
  };

  void OnSliderButtonMove(Voxadel::IGrob* slider);
  void Step(float delta);
  // The slider to the place of the value written from outside, which is first held to 0..1.
  void TakeWrittenValue();
  // The cached value held to 0..1; a value outside is written back.
  void HoldValue();
  // A write of the value that places nothing: the bar has placed the slider or is about to.
  void WriteOwnValue(float value);
  void ReadProperty(ULong handle);
  void LayOut();
  Extent ExtentOf(Voxadel::IGrob* grob, const ReprHdls& handles) const;
  void PlacePart(Part part, const Math::CPoint3f& place);
  void PlaceSlider();
  CTrack Track() const { return {m_start, m_end}; }
  void TellParent(const char* message);

  CNamedChildren m_parts{"SliderButton", "ButtonUp", "ButtonDown"};
  std::array<ReprHdls, ePartCount> m_partHandles{};
  std::array<ULong, ePropertyCount> m_handles{};
  float m_value = 0;
  Math::CPoint3f m_start{0, 0, 0};
  Math::CPoint3f m_end{20, 0, 0};
  float m_delta = 0.01f;
  bool m_vertical = true;
  // From the slider's "geStartMove" to its "geEndMove", and during the bar's own writes.
  bool m_moving = false;
  bool m_initialised = false;
  std::array<ULong, eEventCount> m_events{};
};

}  // namespace Varnoth::Wexel
