#pragma once
// The window manager of the GUI's end-to-end tests: a grob container whose sub-grobs are the test's
// quads, laid out on a 1024 x 768 base, with no panels, tooltip or hit test of its own. Made by a
// grob file, it publishes itself as "Wexel.WindowManager" and joins the GUI world, as the real one
// will, so that the GUI process draws it and the GUI event manager sends it the window's input
// (its grob file gives it a behaviour, such as the input probe, to hear it). It logs how many quads
// each of its batches holds whenever that changes: "GUI batches of 2 1 1".
#include <string>

#include "Math/Point.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/BaseGrobContainer.h"
#include "Wexel/IGUIContainer.h"
#include "Wexel/IWindowManager.h"
#include "GUIBatches.h"

namespace StandIn {

class CFixtureWindowManager
    : public Varnoth::CObject<Varnoth::Voxadel::CBaseGrobContainerVector, Varnoth::Wexel::IWindowManager,
                              Varnoth::Wexel::IGUIContainer> {
public:
  static constexpr Varnoth::ULong implID = 7700001;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CFixtureWindowManager";

  CFixtureWindowManager();
  const char* GetName() override { return "FixtureWindowManager"; }
  Varnoth::ULong GetImplID() override { return implID; }

  // IWindowManager: always scaled to the screen, from the base size.
  void SetState(Varnoth::Long) override {}
  Varnoth::Long GetState() override { return 1; }
  void SetBaseSize(Varnoth::Long width, Varnoth::Long height) override;
  void GetBaseSize(Varnoth::Long& width, Varnoth::Long& height) override;
  void GetScale(float& horizontal, float& vertical) override;
  void SetTopGrob(Varnoth::Voxadel::IGrob*) override {}
  Varnoth::Voxadel::IGrob* GetTopGrob() override { return nullptr; }
  void ShowTooltip(const char*) override {}
  void HideTooltip() override {}

  // IGUIContainer: at the screen's origin, no contents area, nothing found under a point.
  Varnoth::Math::CPoint3f& GetPosition(Varnoth::Math::CPoint3f& position) override;
  Varnoth::Wexel::ReprHdls& GetSubGrobHandles(Varnoth::Wexel::ReprHdls& handles, Varnoth::ULong index) override;
  Varnoth::Voxadel::IGrob* HitTest(float, float) override { return nullptr; }
  void BringToFront(Varnoth::Voxadel::IGrob*) override {}
  bool HasContentsArea() override { return false; }
  void GetContentsArea(float&, float&, float&, float&) override {}
  void GetContentsDisplacement(float&, float&) override {}
  Varnoth::Math::CPoint3f& GetContentsPosition(Varnoth::Math::CPoint3f& position) override;

  // IRenderSystemClient: nothing of its own; its sub-objects are the batches of its sub-grobs' quads,
  // gathered again each frame.
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Varnoth::Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Varnoth::Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  Varnoth::ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(Varnoth::ULong index, Varnoth::Render::IRenderSystemClient*& client,
                    Varnoth::Math::CTransformf& transform) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

protected:
  // Unpublished and out of the GUI world, which goes with it.
  ~CFixtureWindowManager() override;

private:
  void LeaveGUI();
  void LogBatchesWhenChanged();

  Varnoth::Long m_baseWidth = 1024;
  Varnoth::Long m_baseHeight = 768;
  CGUIBatches m_batches;
  std::string m_loggedBatches;
};

}  // namespace StandIn
