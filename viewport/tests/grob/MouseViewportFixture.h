#pragma once
// The viewport fixture driven as the running program drives it: viewports listening to the window
// layer, and mouse records sent on its "MouseMsg" slot at pixels of the 800 by 600 window, with the
// key flags of the moment. After each test the viewports stop listening and the library's drag state
// and mouse capture are reset, so that a test that failed mid-drag leaves nothing to the next.
#include <vector>

#include "Kelm/KelmNotifications.h"
#include "ViewportFixture.h"
#include "navigation/DragState.h"

namespace ViewportTesting {

constexpr Varnoth::ULong kShift = 4;    // MK_SHIFT
constexpr Varnoth::ULong kControl = 8;  // MK_CONTROL

struct Pixel {
  Varnoth::Long x, y;
};

class MouseViewportFixture : public ViewportFixture {
protected:
  using MouseMsg = Varnoth::Kelm::CMouseMsgNotificationInfo;
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;

  void TearDown() override {
    for (Mirevo::CViewport* viewport : connected) viewport->Disconnect();
    connected.clear();
    ReleaseTestObjects();
    Mirevo::LibraryDrag() = {};
    Mirevo::CViewport::ReleaseMouse();
    ViewportFixture::TearDown();
  }
  // What the test holds besides the viewports, let go once they no longer listen.
  virtual void ReleaseTestObjects() {}

  // The viewport, listening to the window layer until the test ends.
  Mirevo::CViewport* Listening(Mirevo::CViewport* viewport) {
    viewport->Connect();
    connected.push_back(viewport);
    return viewport;
  }

  void Send(Long type, Pixel at, ULong keys = 0) {
    MouseMsg record;
    record.type = type;
    record.x = at.x;
    record.y = at.y;
    record.keys = keys;
    kelm->Send(record);
  }
  void Press(Pixel at, ULong keys = 0) { Send(MouseMsg::eLButtonDown, at, keys); }
  void Move(Pixel at, ULong keys = 0) { Send(MouseMsg::eMouseMove, at, keys); }
  void Release(Pixel at, ULong keys = 0) { Send(MouseMsg::eLButtonUp, at, keys); }
  // A press of the button whose press record is `down`, moves along the path and the release at
  // its end.
  void Drag(Long down, Pixel from, const std::vector<Pixel>& path, ULong keys = 0) {
    Send(down, from, keys);
    for (Pixel p : path) Send(MouseMsg::eMouseMove, p, keys);
    Send(down + 1, path.empty() ? from : path.back(), keys);
  }
  void LeftDrag(Pixel from, const std::vector<Pixel>& path, ULong keys = 0) {
    Drag(MouseMsg::eLButtonDown, from, path, keys);
  }
  void RightDrag(Pixel from, const std::vector<Pixel>& path, ULong keys = 0) {
    Drag(MouseMsg::eRButtonDown, from, path, keys);
  }
  void Click(Pixel at, ULong keys = 0) { LeftDrag(at, {}, keys); }

  std::vector<Mirevo::CViewport*> connected;
};

}  // namespace ViewportTesting
