#pragma once
// Stand-ins the scene-graph tests hang in a tree: a viewport that counts the selection clears, a
// content that notes its owner node, a content whose box hull the test sets, and a pickable box
// built on the pickable base, with an intersector that notes the picks it answers.
#include <vector>

#include "BaseObject.h"
#include "Math/AABBox.h"
#include "Mirevo/BaseSensitive.h"
#include "Mirevo/HitTestInfo.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/IPhysicController.h"

namespace SceneGraphTesting {

using namespace Varnoth;
using Math::CAABBox;
using Math::CPoint2f;
using Math::CPoint3f;

template <class T, class... Args>
AutoPtr<T> Made(Args&&... args) {
  AutoPtr<T> object(new T(std::forward<Args>(args)...));
  object->Release();  // the creation's own reference
  return object;
}

// A viewport that only counts how often its selection was cleared.
class CRecordingViewport : public CObject<CBaseObject, Mirevo::IViewport> {
public:
  const char* GetName() override { return "RecordingViewport"; }

  void ClearSelection() override { ++clears; }

  void Render() override {}
  void SetViewportRect(const CPoint2f&, float, float) override {}
  void GetViewportRect(CPoint2f&, float&, float&) override {}
  void SetClearColor(const Math::CPoint4f&) override {}
  Math::CPoint4f GetClearColor() override { return {}; }
  void SetSceneRoot(Mirevo::ISceneGraphNode*) override {}
  Mirevo::ISceneGraphNode* GetSceneRoot() override { return nullptr; }
  void UpdateNavigationLimits() override {}
  Mirevo::CViewportCamera* GetCamera() override { return nullptr; }
  void UpdateProjection() override {}
  void SetViewportMode(Mirevo::ViewportMode) override {}
  void SetSecondaryMode(Mirevo::ViewportMode) override {}
  Mirevo::ViewportMode GetViewportMode() override { return Mirevo::eModeNone; }
  Mirevo::ViewportMode GetSecondaryMode() override { return Mirevo::eModeNone; }
  void AddToSelection(const Mirevo::CHitTestInfo&, Long) override {}
  void RemoveFromSelection(Mirevo::ISensitive*) override {}
  std::vector<Mirevo::CHitTestInfo>* GetSelection() override { return nullptr; }
  void SetNavigationNode(Mirevo::ISceneGraphNode*) override {}
  Mirevo::ISceneGraphNode* GetNavigationNode() override { return nullptr; }
  void ResetNavigationNode() override {}
  void UpdateNavigationAngles() override {}
  void FrameScene(bool) override {}
  void FrameBox(const CAABBox&, bool) override {}
  void FrameScreenRect(const CPoint2f&, const CPoint2f&, bool) override {}
  void SetFramingScale(float) override {}

  int clears = 0;
};

// A render client that draws nothing; the contents below add what the node asks them for.
template <class... Interfaces>
class CContent : public CObject<CBaseObject, Render::IRenderSystemClient, Interfaces...> {
public:
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, Render::IRenderSystemClient*&, Math::CTransformf&) override {}
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {}
};

class CPlainContent : public CContent<> {
public:
  const char* GetName() override { return "PlainContent"; }
};

// Notes the node that owns it.
class COwnedContent : public CContent<Mirevo::INodeContent> {
public:
  const char* GetName() override { return "OwnedContent"; }
  void SetOwnerNode(Mirevo::ISceneGraphNode* node) override { owner = node; }
  Mirevo::ISceneGraphNode* GetOwnerNode() override { return owner; }
  void SetOldContent(Render::IRenderSystemClient*) override {}
  void ChangeNodeContent(Render::IRenderSystemClient*) override {}
  void RestoreContent() override {}

  Mirevo::ISceneGraphNode* owner = nullptr;
};

class CTestBoxHull : public CObject<CBaseObject, Voxadel::IBoxHull, Voxadel::IHull> {
public:
  const char* GetName() override { return "TestBoxHull"; }
  void SetBox(const CPoint3f& min, const CPoint3f& max) override { box = CAABBox(min, max); }
  void GetBox(CPoint3f& min, CPoint3f& max) override { min = box.min, max = box.max; }
  Long GetHullKind() override { return Voxadel::IBoxHull::iid; }

  CAABBox box;
};

// Holds a box hull, or none when `hull` is emptied.
class CHullContent : public CContent<Voxadel::IPhysicController> {
public:
  const char* GetName() override { return "HullContent"; }
  AutoPtr<Voxadel::IHull> GetHullObject(Long kind) override {
    if (kind != Voxadel::IBoxHull::iid || hull == nullptr) return nullptr;
    return static_cast<Voxadel::IHull*>(hull.Get());
  }

  AutoPtr<CTestBoxHull> hull = Made<CTestBoxHull>();
};

// A pickable object with a box in its own frame, so that a ray left in another frame misses it; it
// shows itself as a node's content.
class CPickableBox : public CObject<Mirevo::CBaseSensitive, Render::IRenderSystemClient> {
public:
  explicit CPickableBox(const CAABBox& box) { m_boundingBox = box; }
  const char* GetName() override { return "PickableBox"; }
  ULong GetImplID() override { return static_cast<ULong>(-1); }

  // Ray and rectangle picks go to the intersector from then on.
  void SetIntersector(Mirevo::IIntersectable* intersector) { m_intersector = intersector; }
  const CAABBox& Box() const { return m_boundingBox; }

  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, Render::IRenderSystemClient*&, Math::CTransformf&) override {}
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {}
};

// An intersector that notes what it was asked and answers with one hit on `object` each time.
class CRecordingIntersector : public CObject<CBaseObject, Mirevo::IIntersectable> {
public:
  explicit CRecordingIntersector(Mirevo::ISensitive* object) : object(object) {}
  const char* GetName() override { return "RecordingIntersector"; }

  bool IntersectRay(Mirevo::HitList& hits, const CPoint3f& origin, const CPoint3f& direction, const CPoint2f&,
                    Mirevo::ViewportEvent3D*) override {
    rays.push_back({origin, direction});
    hits.emplace_back(1.0f, object);
    return true;
  }
  bool IntersectRectangle(Mirevo::HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                          Mirevo::ViewportEvent3D*) override {
    rectangles.push_back({corner1, corner2});
    hits.emplace_back(0.0f, object);
    return true;
  }

  struct Ray {
    CPoint3f origin, direction;
  };
  struct Rectangle {
    CPoint2f corner1, corner2;
  };

  Mirevo::ISensitive* object;
  std::vector<Ray> rays;
  std::vector<Rectangle> rectangles;
};

}  // namespace SceneGraphTesting
