#pragma once
// The control points a line edition tool shows on its curve: point sprites the user picks, selects
// with Shift and Ctrl, selects by rectangle and drags on the tool's coordinate-reference plane. A
// grob, loaded from its grob file with that plane as properties; it reports to its tool on three
// slots, each carrying a CLinesEditionToolsNotificationInfo whose indices are the selection:
//   "UpdateTool"      the selection moved
//   "PreUpdateTool"   a press ended its pick; hit tells whether it grabbed points
//   "PostUpdateTool"  the selection changed by rectangle, or a press ended
// The points are in the frame of the node of the events' records; a record without a node means
// the world.
#include <cstdint>
#include <optional>
#include <vector>

#include "Math/Point.h"
#include "Math/Transform.h"
#include "Mirevo/IPointsCollection.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/ViewportNotificationInfo.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/Point3Vector.h"
#include "curves/points/SelectionLists.h"

namespace Mirevo {

class CGrobPointsCollection
    : public Varnoth::CObject<Varnoth::Voxadel::CBaseGrob, IPointsCollection, Varnoth::Render::IRenderSystemClient,
                              IToolAction> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using CTransformf = Varnoth::Math::CTransformf;
  using FastString = Varnoth::FastString;

  static constexpr ULong implID = 18067;
  static constexpr const char* category = "EditionObject";
  static constexpr const char* className = "Mirevo::CGrobPointsCollection";

  // Sprites over "Dat/Shaders/PointSprites.fx" with "Dat/Textures/halo.tga"; without a resource
  // manager they have no material.
  CGrobPointsCollection();
  const char* GetName() override { return "CGrobPointsCollection"; }
  ULong GetImplID() override { return implID; }

  // The plane's properties, "sName", the own "SetProp" listener, the slots "UpdateTool",
  // "PreUpdateTool" and "PostUpdateTool" in this order, and the tools kernel when published.
  void Init() override;
  ListenerRetInfo Notify(const FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;

  // IPointsCollection
  void SetNumPoints(ULong count) override;
  ULong GetNumPoints() override { return static_cast<ULong>(m_points.size()); }
  void SetPoint(ULong index, const CPoint3f& point) override;
  void SetPointColor(ULong index, ULong color) override;
  const CPoint3f* GetPoint(ULong index) override;
  void Update() override;
  void SetMaterial(Varnoth::Render::IMaterialResource* material) override { m_sprites.SetMaterial(material); }
  void SetFlagA(bool on) override { m_flag = on; }
  void CreateRenderBuffers() override { m_sprites.CreateRenderBuffers(); }
  void GetSelection(std::vector<std::int32_t>& selection) override { selection = m_selection; }
  void SetSelected(ULong index, bool on) override;
  void ClearSelection() override;
  void SetPickSize(float size) override { m_pickSize = size; }
  void SetFlagB(bool on) override { m_rectangleSelection = on; }

  // IToolAction: records other than a viewport's are ignored.
  void OnMouseDown(CNotificationInfo* info) override;
  void OnMouseMove(CNotificationInfo* info) override;
  void OnMouseUp(CNotificationInfo* info) override;
  void OnReset(CNotificationInfo* info) override;
  void SetMode(ToolEditionMode mode) override;

  // IRenderSystemClient: the sprites, while they hold a point.
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client, CTransformf& transform) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

  float GetDragThreshold() const { return m_dragThreshold; }

protected:
  ~CGrobPointsCollection() override = default;

private:
  enum PickKind { eByClick, eByRectangle };

  // ==== Plane (GrobPointsCollection.cpp)
  void ReadPlaneProperty(ULong handle);
  void ComputePlaneFrame(const CPoint3f& origin);
  CPoint3f PlaneNormal() const;

  // ==== Pick and selection (GrobPointsSelection.cpp)
  bool Pick(const CViewportNotificationInfo& event);
  void ShowCursor(bool overPoints);
  void UpdateSelection(std::uint32_t keyFlags, PickKind kind, bool notify);
  void ToggleHitsByClick();
  void SelectRectangle(const CViewportNotificationInfo& event);
  void SetSelectionTo(const IndexList& selection);
  bool IsSelected(std::int32_t index) const;
  void RecolourSprites();
  void Send(ULong slot, bool hit);

  // ==== Drag (GrobPointsDrag.cpp)
  void StartDrag(const CViewportNotificationInfo& event);
  void Drag(const CViewportNotificationInfo& event);

  // Where point i lies in the world, through the node's transform.
  CPoint3f WorldPoint(std::int32_t index, const CTransformf& nodeWorld) const;

  bool m_rectangleSelection = true;
  float m_pickSize = 0.03f;
  float m_dragThreshold = 100.0f;
  ULong m_pointColor = 0xDD00FF00u;
  ULong m_selectedColor = 0xFFFF0000u;
  bool m_flag = false;
  bool m_deselected = false;
  std::vector<CPoint3f> m_points;
  std::vector<ULong> m_colors;
  std::vector<bool> m_selectedBits;
  Varnoth::Voxadel::CPoint3Vector m_sprites;
  IndexList m_hits;
  IndexList m_selection;
  IndexList m_selectionAtPress;
  CPoint3f m_dragStart;
  float m_planeConstant = 0.0f;
  std::vector<CPoint3f> m_savedPositions;
  ULong m_updateSlot = 0;
  ULong m_preUpdateSlot = 0;
  ULong m_postUpdateSlot = 0;
  bool m_buttonDown = false;
  bool m_hit = false;
  bool m_moved = false;
  std::optional<CViewportNotificationInfo> m_pressEvent;  // its assignment keeps the target's fields
  ToolEditionMode m_mode = eToolModeInitial;
  CTransformf m_planeFrame = CTransformf::Identity();
  CTransformf m_savedPlaneFrame = CTransformf::Identity();
  CPoint3f m_center{0, 0, 0};
  CPoint3f m_sideVector{1, 0, 0};
  CPoint3f m_upVector{0, 1, 0};
  ULong m_centerHandle = 0;
  ULong m_sideHandle = 0;
  ULong m_upHandle = 0;
  IToolsKernel* m_toolsKernel = nullptr;
  bool m_cursorSet = false;
  // The node's world transform at the press: the drag brings points back through its inverse.
  CTransformf m_pressNodeWorld = CTransformf::Identity();
};

}  // namespace Mirevo
