#pragma once
// The edition object through which a line edition tool inserts on its curve: the curve drawn as a
// line list, the piece under the pointer highlighted, and a press on the line reported on its slot
// "PreUpdateTool" with the segment hit and the point hit in curve coordinates. The tool hands it the
// viewport's records with the node of its curve, whose world transform places the curve's points.
#include <optional>
#include <vector>

#include "Math/Point.h"
#include "Math/Transform.h"
#include "Mirevo/ILineSelector.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/ViewportNotificationInfo.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/SimpleMesh.h"

namespace Mirevo {

class IToolsKernel;

class CLineSelector : public Varnoth::CObject<Varnoth::Voxadel::CBaseGrob, ILineSelector,
                                              Varnoth::Render::IRenderSystemClient, IToolAction> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using CTransformf = Varnoth::Math::CTransformf;

  static constexpr ULong implID = 611359;
  static constexpr const char* category = "EditionObject";
  static constexpr const char* className = "Mirevo::CLineSelector";
  static constexpr ULong kLineColor = 0xffffffff;
  static constexpr ULong kHighlightColor = 0xffff0000;

  CLineSelector();
  const char* GetName() override { return "CLineSelector"; }
  ULong GetImplID() override { return implID; }

  // IGrob: takes "Data.iNumTesselations", adding it when the file lacks it.
  void Init() override;

  // ILineSelector
  void SetCurve(I3DCurve* curve) override;
  void GuardTessellation(Long value) override;

  // IToolAction
  void OnMouseDown(Varnoth::Core::CNotificationInfo* info) override;
  void OnMouseMove(Varnoth::Core::CNotificationInfo* info) override;
  void OnMouseUp(Varnoth::Core::CNotificationInfo* info) override;
  void OnReset(Varnoth::Core::CNotificationInfo* info) override;
  void SetMode(ToolEditionMode) override {}

  // IRenderSystemClient: the line mesh is the one sub-object.
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(Varnoth::ICommon*) override { return 1; }
  void GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client, CTransformf& transform) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

  // A "SetProp" of "Data.iNumTesselations" reads it again.
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;

  // The segment under the pointer at the last pick, or none.
  const std::vector<ULong>& GetHoveredSegments() const { return m_hoveredSegments; }
  const Varnoth::Voxadel::CSimpleMesh& GetLineMesh() const { return m_lineMesh; }

protected:
  ~CLineSelector() override = default;

private:
  // What a pick found: the piece's place in drawing order, its segment name and the point hit in
  // the frame of the walk, with the ends of the piece.
  struct LineHit {
    ULong piece = 0;
    ULong segment = 0;
    CPoint3f point;
    CPoint3f from;
    CPoint3f to;
  };

  ULong SamplesPerSegment() const { return static_cast<ULong>(m_numTessellations); }
  void ReadTessellation();
  void BuildLineMesh();
  // Highlights the piece hit (none: every piece in the line colour) when it changed.
  void Highlight(std::optional<ULong> piece);
  void ColorPiece(ULong piece, ULong color);
  void ShowCursor(bool overLine);

  // The walk over the curve against the record's position, in the frame of the record's node.
  void PickLine(const CViewportNotificationInfo& event, bool press);
  std::optional<LineHit> FindHit(const CViewportNotificationInfo& event, const CTransformf& frame) const;
  // A press too close on screen to an end of its piece would insert next to an existing sample.
  static bool NearPieceEnd(const LineHit& hit, const CViewportNotificationInfo& event);
  void ReportPress(const LineHit& hit, const CTransformf& frame);

  I3DCurve* m_curve = nullptr;  // kept without a reference, as the tool that sets it owns it
  Varnoth::Voxadel::CSimpleMesh m_lineMesh;
  bool m_materialLoaded = false;
  std::vector<ULong> m_hoveredSegments;
  std::vector<ULong> m_selectedSegments;
  std::optional<ULong> m_highlightedPiece;
  std::optional<ULong> m_tessellationHandle;  // known from Init
  Long m_numTessellations = 1;
  ULong m_preUpdateToolSlot = 0;  // the one of its three slots it sends on
  bool m_buttonDown = false;
  bool m_cursorSet = false;
  IToolsKernel* m_toolsKernel = nullptr;
  CViewportNotificationInfo m_pressEvent;  // the last press, as the tools keep theirs
};

}  // namespace Mirevo
