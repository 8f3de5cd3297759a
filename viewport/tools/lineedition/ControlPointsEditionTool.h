#pragma once
// What the auto-spline and default line edition tools share: the curve's control points (the
// points collection grob loaded beside the tools kernel) that pick, select and drag the points and
// report on "UpdateTool", "PreUpdateTool" and "PostUpdateTool"; the box over them; and the drawing
// of the curve, the control points and, during a rectangle selection, the rectangle.
#include "Mirevo/BaseLineEditionTool.h"
#include "Mirevo/IPointsCollection.h"

namespace Mirevo {

class CControlPointsEditionTool : public CBaseLineEditionTool {
public:
  static constexpr const char* kControlPointsFile = "Dat/Grobs/Instances/Tools/EditionObjects/GrobPointsCollection.Grob.qxx";

  // Then loads the control points.
  void Init() override;

  // The control points at the curve's points, unselected.
  void BuildEditionObject() override;
  void UpdateBoundingBox() override;
  // Raises "<class> can't get the <slot> slot in grob." for a slot the control points lack.
  void Connect() override;
  // Leaves the control points' slots; the hull listener stays.
  void Disconnect() override;

  // Gives the curve back to its node first.
  void FinalizeTool() override;
  // Then on the control points too.
  void SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) override;

  // The curve, the control points and, while a rectangle selection runs, the rectangle; nothing
  // while no curve is bound.
  ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(ULong index, IRenderSystemClient*& client, CTransformf& transform) override;

  // What the control points report goes to the three hooks below while a curve is bound, then to
  // the base.
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         CNotificationInfo* info) override;

protected:
  ~CControlPointsEditionTool() override = default;

  // The control points' slots, in the order looked up.
  enum PointsSlot { eUpdateTool, ePreUpdateTool, ePostUpdateTool, ePointsSlotCount };

  // "UpdateTool", "PreUpdateTool" and "PostUpdateTool" of the control points.
  virtual void OnPointsUpdate(CLinesEditionToolsNotificationInfo& record) = 0;
  virtual void OnPointsPress(CLinesEditionToolsNotificationInfo& record) = 0;
  virtual void OnPointsRelease(CLinesEditionToolsNotificationInfo& record) = 0;

  // Which of the control points' slots `key` names; ePointsSlotCount for none.
  static PointsSlot PointsSlotOf(const Varnoth::FastString& key);
  // Takes a control-point object (its points collection, mouse side, notifier and grob) in place
  // of the one held.
  void TakeControlPoints(Varnoth::ICommon* object);
  // Every listed control point copied into the curve, then the curve's Update.
  void CopyListedPointsIntoCurve(const CLinesEditionToolsNotificationInfo& record);
  // Deletes the listed points (never below two) and rebuilds the control points.
  void DeleteListedPointsAndRebuild(const CLinesEditionToolsNotificationInfo& record);
  // The control points' mouse side gets the record in the owner node's frame.
  void ForwardToControlPoints(void (IToolAction::*operation)(CNotificationInfo*), CNotificationInfo* info);

  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> m_pointsGrob;
  Varnoth::AutoPtr<IPointsCollection> m_points;
  IToolAction* m_pointsAction = nullptr;
  Varnoth::Core::INotifier* m_pointsNotifier = nullptr;
  ULong m_pointsSlotIDs[ePointsSlotCount] = {};
  ULong m_pointsListenerHandles[ePointsSlotCount] = {};
};

}  // namespace Mirevo
