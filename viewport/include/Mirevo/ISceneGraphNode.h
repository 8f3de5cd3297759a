#pragma once
// A node of the tree a viewport draws and picks: a local transform, at most one content, ordered
// children and the box of its content.
#include "BaseObject.h"
#include "Math/AABBox.h"
#include "Math/Transform.h"
#include "Render/IRenderSystemClient.h"

namespace Mirevo {

class IViewport;

class ISceneGraphNode : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 495698;

  virtual void SetContent(Varnoth::Render::IRenderSystemClient* content) = 0;   // 4
  virtual Varnoth::Render::IRenderSystemClient* GetContent() = 0;                // 5
  virtual void SetParent(ISceneGraphNode* parent) = 0;                           // 6
  virtual ISceneGraphNode* GetParent() = 0;                                      // 7
  // Appends the child and becomes its parent; a null child is not taken.
  virtual void AddChild(ISceneGraphNode* child) = 0;                             // 8
  // Null for an index out of range.
  virtual ISceneGraphNode* GetChild(Varnoth::ULong index) = 0;                   // 9
  // Nothing for an index out of range or a null child. The new child gets this node as its parent,
  // the replaced one loses it.
  virtual void SetChild(Varnoth::ULong index, ISceneGraphNode* child) = 0;       // 10
  virtual Varnoth::ULong GetNumChildren() = 0;                                   // 11
  // Removing clears the selection of the node's viewport. Removed children lose their parent, as
  // do the children of a node that ends.
  virtual bool RemoveChild(ISceneGraphNode* child) = 0;                          // 12
  virtual void RemoveAllChildren() = 0;                                          // 13
  virtual void SetTransform(const Varnoth::Math::CTransformf& local) = 0;        // 14
  virtual const Varnoth::Math::CTransformf& GetTransform() = 0;                  // 15
  // Points map as p × R + t: world R = L.R × W.R, t = L.t × W.R + W.t.
  virtual const Varnoth::Math::CTransformf* GetWorldTransform() = 0;             // 16
  virtual void GetBoundingBox(Varnoth::Math::CAABBox& box) = 0;                  // 17
  virtual void SetViewport(IViewport* viewport) = 0;                             // 18
  // The node's own, else its parent's, else null.
  virtual IViewport* GetViewport() = 0;                                          // 19

protected:
  ~ISceneGraphNode() = default;
};

}  // namespace Mirevo
