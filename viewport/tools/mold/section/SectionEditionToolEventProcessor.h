#pragma once
// The behaviour of the section edition tool's panel, added beside the panel's own: the distance
// slider sets the falloff range (0 to 50 world units, shown as 0 to 100), the shape slider the
// falloff shape (shown with two decimals), the check button whether the neighbouring sections
// follow. The tool writes through it too, so the widgets always show the tool's values.
#include "Mirevo/ToolBaseEventProcessor.h"

namespace Mirevo {

class CSectionEditionToolEventProcessor : public CToolBaseEventProcessor {
public:
  // What the panel changes in its tool.
  class IOwner {
  public:
    virtual void TakeRange(float range) = 0;
    virtual void TakeShape(float shape) = 0;
    virtual void TakeMultipleSections(bool on) = 0;
    // Computes the followers again when a point is selected; answers whether one is.
    virtual bool ReselectSections() = 0;
    virtual void MarkMoldDirty() = 0;

  protected:
    ~IOwner() = default;
  };

  explicit CSectionEditionToolEventProcessor(IOwner& owner);

  const char* GetName() override { return "CSectionEditionToolEventProcessor"; }

  // Finds the five widgets among the panel's sub-grobs, then shows a range and a shape of 0.
  void Init() override;
  void SetRange(float range);
  void SetShape(float shape);
  // The check button's state, written without the panel taking it as a click.
  void SetMultipleSections(bool on);
  void Enable() { SetEnabled(true); }
  void Disable() { SetEnabled(false); }

protected:
  ~CSectionEditionToolEventProcessor() override = default;
  void OnMessage(ULong index, Long parameter) override;

private:
  enum Message { eSliderMove, eEndMoveMsg, eChecked, eUnchecked };
  enum Widget { eRangeText, eDistanceSlider, eShapeText, eShapeSlider, eCheckButton, eWidgetCount };

  void OnSliderMoved(IGrob& slider, bool endOfMove);
  void OnCheckChanged(bool on);
  void SetEnabled(bool enabled);
  IGrob* WidgetOf(Widget widget) const { return m_widgets[widget]; }

  IOwner& m_owner;
  IGrob* m_widgets[eWidgetCount] = {};  // sub-grobs of the panel, held by it
  bool m_updating = false;  // the panel writes its widgets: their echoes are not the user's
};

}  // namespace Mirevo
