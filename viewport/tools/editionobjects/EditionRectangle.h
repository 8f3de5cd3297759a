#pragma once
// The rubber band a line edition tool shows while the user drags a selection box: a translucent
// fill and a brighter outline, drawn pre-transformed in window pixels, only while a press lasts.
#include <optional>

#include "Mirevo/IToolAction.h"
#include "Mirevo/ViewportNotificationInfo.h"
#include "Voxadel/BaseRenderSystemClient.h"
#include "meshes/RectangleOverlay.h"

namespace Mirevo {

class CEditionRectangle
    : public Varnoth::CObject<Varnoth::Voxadel::CBaseRenderSystemClient, IToolAction> {
public:
  using ULong = Varnoth::ULong;
  using CPoint2f = Varnoth::Math::CPoint2f;

  static constexpr ULong implID = 194336;
  static constexpr const char* category = "EditionObject";
  static constexpr const char* className = "Mirevo::CEditionRectangle";
  static constexpr ULong kFillColour = CRectangleOverlay::kFillColour;
  static constexpr ULong kOutlineColour = CRectangleOverlay::kOutlineColour;

  // Both meshes over "Dat/Shaders/VertexColor_Alpha_NoCull.fx"; without a resource manager they
  // have no material.
  CEditionRectangle();
  const char* GetName() override { return "CEditionRectangle"; }
  ULong GetImplID() override { return implID; }

  // IToolAction: records other than a viewport's are ignored.
  void OnMouseDown(CNotificationInfo* info) override;
  void OnMouseMove(CNotificationInfo* info) override;
  void OnMouseUp(CNotificationInfo*) override { m_dragging = false; }
  void OnReset(CNotificationInfo*) override { m_dragging = false; }
  void SetMode(ToolEditionMode) override {}

  // IRenderSystemClient: the fill (0) and the outline (any other index), only while dragging.
  ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client,
                    Varnoth::Math::CTransformf& transform) override;

protected:
  ~CEditionRectangle() override = default;

private:
  void Place(const CPoint2f& a, const CPoint2f& b, const CViewportNotificationInfo& event);

  CRectangleOverlay m_rectangle;
  bool m_dragging = false;
  std::optional<CViewportNotificationInfo> m_pressEvent;  // its assignment keeps the target's fields
};

}  // namespace Mirevo
