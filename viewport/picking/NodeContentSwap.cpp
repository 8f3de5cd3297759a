#include "Mirevo/NodeContentSwap.h"

#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/SensitiveInterfaces.h"

namespace Mirevo {

using namespace Varnoth;

void CNodeContentSwap::ChangeNodeContent(IRenderSystemClient* content, IRenderSystemClient* standIn) {
  if (content == nullptr) return;
  auto* contentAsNodeContent = static_cast<INodeContent*>(content->GetInterface(INodeContent::iid));
  if (contentAsNodeContent == nullptr) return;
  ISceneGraphNode* node = contentAsNodeContent->GetOwnerNode();
  if (node == nullptr) return;
  // Kept before the node lets go of it.
  m_oldContent = content;
  node->SetContent(standIn);
}

void CNodeContentSwap::RestoreContent(ICommon* self) {
  if (m_ownerNode == nullptr) return;
  // The node may hold the last reference to the stand-in.
  AutoPtr<ICommon> keepAlive(self);
  m_ownerNode->SetContent(m_oldContent);
}

void CNodeContentSwap::Forget() {
  m_oldContent = nullptr;
  m_ownerNode = nullptr;
}

}  // namespace Mirevo
