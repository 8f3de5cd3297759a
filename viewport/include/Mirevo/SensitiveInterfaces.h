#pragma once
// The small interfaces every pickable object answers: who handles its 3D events (ISensitive), ray
// and rectangle picks (IIntersectable), named notifications between objects (INotifyGenerator), the
// modes the editing tools set (IEditionMode) and its place in the scene graph (INodeContent).
#include <cstdint>

#include "BaseObject.h"
#include "Math/Point.h"
#include "Math/Transform.h"
#include "Mirevo/HitTestInfo.h"
#include "Mirevo/I3DEventHandler.h"
#include "Render/IRenderSystemClient.h"

namespace Mirevo {

class ISceneGraphNode;
struct ViewportEvent3D;

class ISensitive : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 289460;

  virtual void SetHandler(Varnoth::AutoPtr<I3DEventHandler> handler) = 0;
  // Null while locked.
  virtual Varnoth::AutoPtr<I3DEventHandler> GetHandler() = 0;
  virtual void LockSensitive() = 0;
  virtual void UnLockSensitive() = 0;

protected:
  ~ISensitive() = default;
};

class IIntersectable : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 498749;

  // Append hits, never clear; true when at least one was appended.
  virtual bool IntersectRay(HitList& hits, const Varnoth::Math::CPoint3f& origin,
                            const Varnoth::Math::CPoint3f& direction, const Varnoth::Math::CPoint2f& pixel,
                            ViewportEvent3D* event) = 0;
  // Corners in the screen units of ViewportEvent3D::position.
  virtual bool IntersectRectangle(HitList& hits, const Varnoth::Math::CPoint2f& corner1,
                                  const Varnoth::Math::CPoint2f& corner2, ViewportEvent3D* event) = 0;

protected:
  ~IIntersectable() = default;
};

class INotifyGenerator : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 321869;

  virtual void ConnectObject(INotifyGenerator* other) = 0;
  virtual void DisconnectObject(INotifyGenerator* other) = 0;
  // GetNotification on every connected object, the last connected first.
  virtual void SendNotification(const char* name, CNotificationParameters* params) = 0;
  virtual void GetNotification(const char* name, CNotificationParameters* params) = 0;

protected:
  ~INotifyGenerator() = default;
};

// The modes' values are the editing tools' to interpret: edition mode 1 at start, 0 while a tool
// owns a curve, 2 for dragging a mesh; direction modes 1 to 8 (7 at start); coordinate-reference
// modes 0 and 2 (2 at start).
enum EditionModeType : std::int32_t {};
enum EditionModeCoordRef : std::int32_t {};
enum EditionModeDirection : std::int32_t {};

class IEditionMode : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 99732;

  virtual void SetEditionMode(EditionModeType mode) = 0;
  virtual void SetCoordRefMode(EditionModeCoordRef mode, const Varnoth::Math::CTransformf& transform) = 0;
  virtual void SetDirectionMode(EditionModeDirection mode) = 0;
  virtual EditionModeType GetEditionMode() = 0;
  virtual EditionModeCoordRef GetCoordRefMode(Varnoth::Math::CTransformf& transform) = 0;
  virtual EditionModeDirection GetDirectionMode() = 0;

protected:
  ~IEditionMode() = default;
};

class INodeContent : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 182801;

  virtual void SetOwnerNode(ISceneGraphNode* node) = 0;
  virtual ISceneGraphNode* GetOwnerNode() = 0;
  virtual void SetOldContent(Varnoth::Render::IRenderSystemClient* content) = 0;
  // Stands in for `content` in the node that owns it.
  virtual void ChangeNodeContent(Varnoth::Render::IRenderSystemClient* content) = 0;
  // Puts the displaced content back.
  virtual void RestoreContent() = 0;

protected:
  ~INodeContent() = default;
};

}  // namespace Mirevo
