#pragma once
// The base of the line creation tools: a grob that draws a new curve with the mouse on its
// coordinate-reference plane and reports each finished line on its slot "FinishUpdate" with a
// CLinesToolsNotificationInfo. The lines factory hands it the viewport's mouse. Every tool holds a
// curve from its construction on; activating it through the factory starts a new one.
//
// A derived tool names itself, says which curve it makes (CurveKind) and draws with the mouse.
#include <optional>

#include "Mirevo/CoordRefPlaneProperties.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineCreationTool.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/ViewportNotificationInfo.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/IGrobContainer.h"

namespace Varnoth::Voxadel {
class IGrobManager;
}

namespace Mirevo {

class IToolsKernel;

// The curve a tool creates: its class, the interface the tool holds it by, and whether a polyline
// sampled from it stands for it in the finish notification.
struct CurveKind {
  Varnoth::ULong classID;
  Varnoth::Long interfaceID;
  bool sampled;
};

class CBaseLineCreationTool
    : public Varnoth::CObject<Varnoth::Voxadel::CBaseGrob, ILineCreationTool, IToolAction> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using CNotificationInfo = Varnoth::Core::CNotificationInfo;
  using IGrobContainer = Varnoth::Voxadel::IGrobContainer;
  using Base = Varnoth::CObject<Varnoth::Voxadel::CBaseGrob, ILineCreationTool, IToolAction>;

  static constexpr const char* kPanelFile = "Dat/Grobs/Instances/Tools/GUI/LinesCreationDefault.Grob.qxx";

  // Starts the first curve; raises when the curve's class cannot be made.
  explicit CBaseLineCreationTool(const CurveKind& curveKind);
  CBaseLineCreationTool(const CBaseLineCreationTool&) = delete;
  CBaseLineCreationTool& operator=(const CBaseLineCreationTool&) = delete;

  const char* GetName() override { return "CBaseLineCreationTool"; }
  // ITool answers with the ILineCreationTool sub-object, whose table opens with ITool's.
  Varnoth::ICommon* GetInterface(Long id) override;

  // Adds the plane properties the file lacks, names the grob after the class, takes the tools
  // kernel and the grob manager (raising when either is not published) and loads the panel under
  // the tool's name.
  void Init() override;

  // ---- ITool ----
  const char* GetToolID() override { return "LineCreationTools"; }
  // Each activation through the factory starts a new curve.
  void InitializeTool(IToolsFactory* factory) override;
  void FinalizeTool() override {}
  IGrobContainer* GetGUIPanel() override { return m_guiPanel; }
  void SetGUIPanel(IGrobContainer* panel) override { m_guiPanel = panel; }
  void GetConfigParameter(Long& parameter) override { parameter = 0; }
  void ActivateTool() override {}

  // ---- ILineCreationTool ----
  Varnoth::AutoPtr<I3DCurve> GetCurve() override { return m_curve; }
  // The curve itself; tools whose curve is sampled override it.
  Varnoth::AutoPtr<I3DPolyline> GetPolyline() override;
  void SetTag(Long tag) override { m_tag = tag; }
  void NewCurve(Long unused) override;
  void SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) override;
  void GetCoordRefPlane(CPoint3f& centre, CPoint3f& side, CPoint3f& up) override;
  void SetEditionTool(ILineEditionTool* tool) override { m_editionTool = tool; }
  // The lines factory's edition tool of EditionToolName, given this tool's plane when first found;
  // null while the tools kernel has none of that name.
  ILineEditionTool* GetEditionTool() override;

  // ---- IToolAction: the base only notes the press and finishes on a reset ----
  void OnMouseDown(CNotificationInfo*) override { m_pressed = true; }
  void OnMouseMove(CNotificationInfo*) override {}
  void OnMouseUp(CNotificationInfo*) override { m_pressed = false; }
  void OnReset(CNotificationInfo*) override { SendFinish(); }
  void SetMode(ToolEditionMode) override {}

  // Rereads the plane copies when their properties change.
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         CNotificationInfo* info) override;

protected:
  ~CBaseLineCreationTool() override;

  // The name the tools kernel knows this tool's edition tool by.
  virtual const char* EditionToolName() { return "3DDefaultLineEditionTool"; }
  // Where the record's pick ray meets the plane; nothing for a ray parallel to it, a plane whose
  // vectors span nothing, or a record that is not a viewport's.
  std::optional<CPoint3f> PlanePoint(CNotificationInfo* info) const;
  // Keeps the record as the last press, when it is a viewport's.
  void KeepPress(CNotificationInfo* info);
  // Reports the curve on "FinishUpdate".
  void SendFinish();
  // The handle of the named property, added with `initial` when the file lacks it.
  ULong EnsureProperty(const char* name, float initial);
  ULong EnsureProperty(const char* name, Long initial);

  Varnoth::AutoPtr<I3DCurve> m_curve;
  Varnoth::AutoPtr<I3DPolyline> m_samplePolyline;
  IToolsFactory* m_factory = nullptr;
  Varnoth::AutoPtr<IGrobContainer> m_guiPanel;
  ILineEditionTool* m_editionTool = nullptr;  // no reference
  IToolsKernel* m_toolsKernel = nullptr;
  Long m_tag = -1;
  bool m_pressed = false;
  // No point of the current line has been placed yet.
  bool m_waiting = true;
  CViewportNotificationInfo m_lastEvent;
  CPoint3f m_lastPoint;
  CCoordRefPlaneProperties m_plane;
  ULong m_finishSlot = 0;
  Varnoth::Voxadel::IGrobManager* m_grobManager = nullptr;
  Varnoth::AutoPtr<Varnoth::ICommon> m_curveObject;

private:
  const CurveKind m_curveKind;
};

}  // namespace Mirevo
