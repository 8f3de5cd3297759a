#pragma once
// The base of every object the user can pick in a viewport. Plug-ins derive from it across the
// library boundary, so its layout and its virtual slots are part of the library's contract.
//
// A derived class names itself (GetName, GetImplID), fills the box or sets an intersector, and
// reacts to the notifications it knows (GetNotification). Its GetInterface answers its own ids and
// hands every other id to CBaseSensitive::GetInterface.
#include <vector>

#include "ICommand.h"
#include "Math/AABBox.h"
#include "Math/Transform.h"
#include "Mirevo/I3DEventHandler.h"
#include "Mirevo/ListenerList.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "Notifier.h"
#include "Mirevo/NodeContentSwap.h"

namespace Mirevo {

class CBaseSensitive
    : public Varnoth::CObject<Varnoth::Core::CBaseNotifier, ISensitive, IIntersectable, I3DEventHandler,
                              INotifyGenerator, IEditionMode, Varnoth::ICommand, INodeContent> {
public:
  using CPoint2f = Varnoth::Math::CPoint2f;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using IRenderSystemClient = Varnoth::Render::IRenderSystemClient;

  CBaseSensitive() = default;
  CBaseSensitive(const CBaseSensitive& other) = default;
  CBaseSensitive& operator=(const CBaseSensitive& other) = default;
  ~CBaseSensitive() override = default;

  // Every concrete class supplies both; the base's own bodies answer "CBaseSensitive" and -1.
  const char* GetName() override = 0;
  Varnoth::ULong GetImplID() override = 0;

  // ISensitive
  void SetHandler(Varnoth::AutoPtr<I3DEventHandler> handler) override;
  // Null while locked; else the handler set, else the object's own.
  Varnoth::AutoPtr<I3DEventHandler> GetHandler() override;
  void LockSensitive() override { m_locked = true; }
  void UnLockSensitive() override { m_locked = false; }

  // IIntersectable: through the intersector when one is set, else against the box.
  bool IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction, const CPoint2f& pixel,
                    ViewportEvent3D* event) override;
  bool IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                          ViewportEvent3D* event) override;

  // I3DEventHandler: the base handles no event.
  void AcquireFocus(Varnoth::Long) override {}
  void NotifyEvent(ViewportEvent3D*) override {}
  void LoseFocus() override {}

  // INotifyGenerator: connections are not reference counted.
  void ConnectObject(INotifyGenerator* other) override;
  void DisconnectObject(INotifyGenerator* other) override;
  void SendNotification(const char* name, CNotificationParameters* params) override;
  void GetNotification(const char*, CNotificationParameters*) override {}

  // IEditionMode
  void SetEditionMode(EditionModeType mode) override { m_editionMode = mode; }
  void SetCoordRefMode(EditionModeCoordRef mode, const Varnoth::Math::CTransformf& transform) override;
  void SetDirectionMode(EditionModeDirection mode) override { m_directionMode = mode; }
  EditionModeType GetEditionMode() override { return m_editionMode; }
  EditionModeCoordRef GetCoordRefMode(Varnoth::Math::CTransformf& transform) override;
  EditionModeDirection GetDirectionMode() override { return m_directionMode; }

  // ICommand
  void Exec(const char*) override {}

  // INodeContent: the owner node is not reference counted. A content that lives in no node, and a
  // restore without an owner node, change nothing.
  void SetOwnerNode(ISceneGraphNode* node) override { m_nodeContent.SetOwnerNode(node); }
  ISceneGraphNode* GetOwnerNode() override { return m_nodeContent.GetOwnerNode(); }
  void SetOldContent(IRenderSystemClient* content) override { m_nodeContent.SetOldContent(content); }
  void ChangeNodeContent(IRenderSystemClient* content) override;
  void RestoreContent() override;

protected:
  // Frame in which the editing tools move the object.
  Varnoth::Math::CTransformf m_coordRefTransform = Varnoth::Math::CTransformf::Identity();
  EditionModeType m_editionMode = EditionModeType{1};
  EditionModeDirection m_directionMode = EditionModeDirection{7};
  EditionModeCoordRef m_coordRefMode = EditionModeCoordRef{2};
  Varnoth::AutoPtr<I3DEventHandler> m_handler;
  bool m_locked = false;
  CListenerList<INotifyGenerator> m_connectedObjects;
  // Answers the intersection queries in this object's place; not reference counted.
  IIntersectable* m_intersector = nullptr;
  // Tested by the default ray query; empty until the derived class fills it.
  Varnoth::Math::CAABBox m_boundingBox;
  // The owner node and the node content this object stands in for.
  CNodeContentSwap m_nodeContent;

private:
  // This object's render client when the derived class has one, else null.
  IRenderSystemClient* OwnRenderClient();
};

}  // namespace Mirevo
