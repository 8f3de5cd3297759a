#pragma once
// How an object stands in for another as the content of a scene-graph node and gives the node
// back: the pickable objects and the line edition tools share it. The owner node is not reference
// counted; the displaced content is.
#include "BaseObject.h"
#include "Render/IRenderSystemClient.h"

namespace Mirevo {

class ISceneGraphNode;

class CNodeContentSwap {
public:
  using IRenderSystemClient = Varnoth::Render::IRenderSystemClient;

  void SetOwnerNode(ISceneGraphNode* node) { m_ownerNode = node; }
  ISceneGraphNode* GetOwnerNode() const { return m_ownerNode; }
  void SetOldContent(IRenderSystemClient* content) { m_oldContent = content; }
  IRenderSystemClient* GetOldContent() const { return m_oldContent; }

  // Puts `standIn` in place of `content` in the node that owns `content`. A content that lives in
  // no node changes nothing.
  void ChangeNodeContent(IRenderSystemClient* content, IRenderSystemClient* standIn);
  // Puts the displaced content back into the owner node; `self`, the stand-in, is kept alive while
  // the node lets go of it. Without an owner node nothing changes.
  void RestoreContent(Varnoth::ICommon* self);
  // Lets go of the displaced content and of the owner node.
  void Forget();

private:
  ISceneGraphNode* m_ownerNode = nullptr;
  Varnoth::AutoPtr<IRenderSystemClient> m_oldContent;
};

}  // namespace Mirevo
