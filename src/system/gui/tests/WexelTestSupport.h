#pragma once
// A started kernel with the engine's libraries (the GUI library among them), the grob manager,
// the resource manager and the real render system drawing off screen, as the window layer starts
// them; a small window layer that publishes "Kelm.kelm" with the "MouseMsg" and "KeybdMsg" slots;
// and a window manager of the test's own that the test puts into the GUI world.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "InputTestKelm.h"
#include "GrobResourceTestSupport.h"
#include "Render/IRenderSystem.h"
#include "RenderSystem.h"
#include "Wexel/GUIWorld.h"
#include "Wexel/IWindowManager.h"

namespace WexelTesting {

using CTestKelm = KelmTesting::CInputTestKelm;

using namespace Varnoth;

// A window manager that scales by what the test says and does nothing else.
class CTestWindowManager : public CObject<CBaseObject, Wexel::IWindowManager> {
public:
  const char* GetName() override { return "TestWindowManager"; }
  void SetState(Long state) override { m_state = state; }
  Long GetState() override { return m_state; }
  void SetBaseSize(Long, Long) override {}
  void GetBaseSize(Long& width, Long& height) override {
    width = 1024;
    height = 768;
  }
  void GetScale(float& horizontal, float& vertical) override {
    horizontal = horizontalScale;
    vertical = verticalScale;
  }
  void SetTopGrob(Voxadel::IGrob*) override {}
  Voxadel::IGrob* GetTopGrob() override { return nullptr; }
  void ShowTooltip(const char*) override {}
  void HideTooltip() override { ++tooltipsHidden; }

  float horizontalScale = 1.0f;
  float verticalScale = 1.0f;
  int tooltipsHidden = 0;

private:
  Long m_state = 1;
};

class WexelTest : public GrobResourceTest {
protected:
  void SetUp() override;
  void TearDown() override;

  Core::CConfigSystem& Config() { return *kernel.GetConfigSystem(); }
  // The test's window manager set into the GUI world, which makes the world and its event manager.
  void JoinWorld();
  // The world gone, as when the root window manager is destroyed.
  void LeaveWorld();

  // The screen the render system draws, read back; also kept as a PNG artefact named `png`.
  Render::CFrameImage ReadFrame(const char* png);

  AutoPtr<CTestKelm> kelm;
  AutoPtr<Render::CRenderSystem> render;
  AutoPtr<CTestWindowManager> windowManager;
};

template <class T, class... Arguments>
AutoPtr<T> Make(Arguments&&... arguments) {
  AutoPtr<T> made(new T(std::forward<Arguments>(arguments)...));
  made->Release();  // the construction's own reference
  return made;
}

struct PixelRgb {
  int r, g, b;
};

// The frame's pixel is within one step of the colour on each channel (a clear colour's thirds of a
// step round either way).
::testing::AssertionResult Near(const Render::CFrameImage& frame, int x, int y, PixelRgb wanted);

}  // namespace WexelTesting
