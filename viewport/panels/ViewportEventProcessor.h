#pragma once
// The behaviour of a viewport grob inside a GUI panel: the GUI's mouse and key messages become the
// viewport's 3D events, handed to its ProcessEvent. Positions are read in the GUI's base units,
// relative to the rectangle of the viewport's container. A press captures the GUI mouse for the
// viewport's grob (through the window manager) until the release.
#include "Math/Point.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/IViewportEventListener.h"
#include "Mirevo/PanelProcessor.h"

namespace Mirevo {

struct ViewportEvent3D;

class CViewportEventProcessor : public CPanelProcessor {
public:
  static constexpr ULong implID = 528870;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CViewportEventProcessor";

  CViewportEventProcessor();
  const char* GetName() override { return "CViewportEventProcessor"; }
  ULong GetImplID() override { return implID; }

  // Keeps the grob and its viewport; null forgets all of them.
  void SetGrob(IGrob* grob) override;
  void Invoke(ULong index, Long parameter) override;
  void Shutdown() override { SetGrob(nullptr); }

protected:
  ~CViewportEventProcessor() override = default;

private:
  // The container's rectangle in base units, read again at each mouse message.
  struct Rectangle {
    Varnoth::Math::CPoint2f origin;
    float width = 0.0f;
    float height = 0.0f;
  };

  void OnMouse(ULong index, IGrob& message);
  void OnKey(ULong index, IGrob& message);
  // False when the grob has no container of a size to measure positions in.
  bool ReadRectangle(Rectangle& rectangle);
  // What a press or a release does to the held flag and the capture.
  void ButtonDown();
  void ButtonUp();
  void InvokeOnWindowManager(const char* message);
  void Send(ViewportEvent3D& event);

  // One for every viewport panel: a move anywhere after a press, before its release, is a drag.
  static bool s_buttonHeld;

  IViewport* m_viewport = nullptr;                   // the grob itself: it owns this behaviour
  IViewportEventListener* m_eventListener = nullptr;  // likewise
  Long m_captureCount = 0;
};

}  // namespace Mirevo
