#pragma once
// The line edition tool for polylines. The points are edited by a private default line edition
// tool (the kernel's "3DDefaultLineEditionTool"), which the tool draws and whose reports it passes
// on ("SelectionUpdate" excepted); in insertion mode (4) the mouse goes to a line selector instead,
// and a press it reports on the line inserts a point there, which the same press then grabs. In
// deletion mode (5) the private tool's "FinishUpdate" deletes the selected points.
#include <optional>

#include "Mirevo/BaseLineEditionTool.h"

namespace Mirevo {

class ILineSelector;

class C3DPolylineEditionTool : public CBaseLineEditionTool {
public:
  static constexpr ULong implID = 832795;
  static constexpr const char* category = "LinesEditionTools";
  static constexpr const char* className = "Mirevo::C3DPolylineEditionTool";
  static constexpr const char* kLineSelectorFile = "Dat/Grobs/Instances/Tools/EditionObjects/LineSelector.Grob.qxx";

  const char* GetName() override { return "C3DPolylineEditionTool"; }
  ULong GetImplID() override { return implID; }

  // Then loads the line selector.
  void Init() override;

  const char* GetToolName() override { return "3DPolylineEditionTool"; }
  Long GetToolOrder() override { return 0; }
  bool IsCurveSupported(I3DCurve* curve) override;
  // Then takes the private tool from the tools kernel.
  void InitializeTool(IToolsFactory* factory) override;
  void FinalizeTool() override;
  void SetCurve(I3DCurve* curve) override;
  void SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) override;
  void SetKnotPoint(ULong index, const CPoint3f& point) override;

  // The private tool's box stands for this tool's.
  void UpdateBoundingBox() override { m_boxDirty = false; }
  Varnoth::AutoPtr<Varnoth::Voxadel::IHull> GetHullObject(Long kind) override;
  // Listens to every slot of the seven the current notifier has.
  void Connect() override;
  // Leaves the current notifier.
  void Disconnect() override;

  // The mouse goes to the current target; it is ignored while no curve is bound.
  void OnMouseDown(CNotificationInfo* info) override;
  void OnMouseMove(CNotificationInfo* info) override;
  void OnMouseUp(CNotificationInfo* info) override;
  void OnReset(CNotificationInfo* info) override;
  void SetMode(ToolEditionMode mode) override;

  // The private tool, which draws the curve and its control points.
  ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(ULong index, IRenderSystemClient*& client, CTransformf& transform) override;

  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         CNotificationInfo* info) override;

protected:
  ~C3DPolylineEditionTool() override = default;

private:
  // Leaves the current notifier, then makes the pair current.
  void Target(IToolAction* target, Varnoth::Core::INotifier* notifier);
  void TargetPrivateTool();
  // A press the line selector reported on the line inserts a point there.
  void OnLinePress(CLinesEditionToolsNotificationInfo& record);
  void OnFinishUpdate(CLinesEditionToolsNotificationInfo& record);
  void Forward(void (IToolAction::*operation)(CNotificationInfo*), CNotificationInfo* info);

  Varnoth::AutoPtr<ILineEditionTool> m_privateTool;
  IToolAction* m_privateAction = nullptr;
  Varnoth::Core::INotifier* m_privateNotifier = nullptr;
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> m_selectorGrob;
  ILineSelector* m_lineSelector = nullptr;
  IToolAction* m_selectorAction = nullptr;
  Varnoth::Core::INotifier* m_selectorNotifier = nullptr;
  IToolAction* m_currentTarget = nullptr;
  Varnoth::Core::INotifier* m_currentNotifier = nullptr;
  // The last press, handed again to the private tool after an insertion.
  std::optional<CViewportNotificationInfo> m_pressEvent;
};

}  // namespace Mirevo
