#pragma once
// A node of the tree a viewport draws and picks. Drawn, it places its children and its content by
// its local transform; picked, it hands a world ray to its content in its own frame and the same
// world ray to its children, and marks the hits its content appends with itself.
#include <vector>

#include "BaseObject.h"
#include "Math/AABBox.h"
#include "Math/Transform.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "Render/IRenderSystemClient.h"

namespace Mirevo {

class CSceneGraphNode
    : public Varnoth::CObject<Varnoth::CBaseObject, ISceneGraphNode, Varnoth::Render::IRenderSystemClient,
                              ISensitive, IIntersectable> {
public:
  using ULong = Varnoth::ULong;
  using CTransformf = Varnoth::Math::CTransformf;

  static constexpr ULong implID = 692383;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CSceneGraphNode";

  CSceneGraphNode();
  const char* GetName() override { return "CSceneGraphNode"; }
  ULong GetImplID() override { return implID; }

  // ISceneGraphNode
  void SetContent(Varnoth::Render::IRenderSystemClient* content) override;
  Varnoth::Render::IRenderSystemClient* GetContent() override { return m_content; }
  void SetParent(ISceneGraphNode* parent) override { m_parent = parent; }
  ISceneGraphNode* GetParent() override { return m_parent; }
  // A null child is not taken.
  void AddChild(ISceneGraphNode* child) override;
  ISceneGraphNode* GetChild(ULong index) override;
  // The new child gets this node as its parent, as AddChild gives it; the one it replaces loses it.
  void SetChild(ULong index, ISceneGraphNode* child) override;
  ULong GetNumChildren() override { return static_cast<ULong>(m_children.size()); }
  bool RemoveChild(ISceneGraphNode* child) override;
  void RemoveAllChildren() override;
  void SetTransform(const CTransformf& local) override { m_local = local; }
  const CTransformf& GetTransform() override { return m_local; }
  const CTransformf* GetWorldTransform() override;
  void GetBoundingBox(Varnoth::Math::CAABBox& box) override;
  void SetViewport(IViewport* viewport) override { m_viewport = viewport; }
  IViewport* GetViewport() override;

  // IRenderSystemClient: the node draws nothing itself; its children, then its content, are its
  // sub-objects, each placed by the node's local transform.
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Varnoth::Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client, CTransformf& transform) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

  // ISensitive
  void SetHandler(Varnoth::AutoPtr<I3DEventHandler> handler) override { m_handler = handler; }
  Varnoth::AutoPtr<I3DEventHandler> GetHandler() override;
  void LockSensitive() override { m_locked = true; }
  void UnLockSensitive() override { m_locked = false; }

  // IIntersectable
  bool IntersectRay(HitList& hits, const Varnoth::Math::CPoint3f& origin, const Varnoth::Math::CPoint3f& direction,
                    const Varnoth::Math::CPoint2f& pixel, ViewportEvent3D* event) override;
  bool IntersectRectangle(HitList& hits, const Varnoth::Math::CPoint2f& corner1,
                          const Varnoth::Math::CPoint2f& corner2, ViewportEvent3D* event) override;

protected:
  // The children still pointing here lose their parent: one held elsewhere must not walk a freed node.
  ~CSceneGraphNode() override;

private:
  using Children = std::vector<Varnoth::AutoPtr<ISceneGraphNode>>;

  // The box of the content's box hull into the cached box; false when the content has none.
  bool ReadHullBox();
  void ClearViewportSelection();
  // Only a child whose parent is still this node loses it: it may hang under another node since.
  void Orphan(ISceneGraphNode* child);
  void OrphanAll(const Children& children);
  // A child added twice and still in the list at another place keeps its parent.
  void OrphanUnlessHeld(ISceneGraphNode* child);
  // The content's pick in this node's frame; true when the content appended a hit.
  bool IntersectContent(HitList& hits, const Varnoth::Math::CPoint3f& origin,
                        const Varnoth::Math::CPoint3f& direction, const Varnoth::Math::CPoint2f& pixel,
                        ViewportEvent3D* event);

  Varnoth::AutoPtr<Varnoth::Render::IRenderSystemClient> m_content;
  ISceneGraphNode* m_parent = nullptr;
  Children m_children;
  IViewport* m_viewport = nullptr;
  Varnoth::AutoPtr<I3DEventHandler> m_handler;
  bool m_locked = false;
  CTransformf m_local = CTransformf::Identity();
  CTransformf m_world = CTransformf::Identity();
  Varnoth::Math::CAABBox m_box;
};

}  // namespace Mirevo
