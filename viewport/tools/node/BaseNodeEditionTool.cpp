/*
 * Connects a node edition tool to the node it works on and to its own reference plane. SetNode
 * passes the node's content and the tool, as a render client, to m_nodeContent, and FinalizeTool
 * restores the content through the same helper. Init must come before the cursor calls, since it
 * sets the m_toolsKernel they use.
 */
#include "Mirevo/BaseNodeEditionTool.h"

#include "Mirevo/ISceneGraphNode.h"
#include "tools/ToolGrobBasics.h"
#include "tools/editionobjects/ViewportRecord.h"

namespace Mirevo {

using namespace Varnoth;

ICommon* CBaseNodeEditionTool::GetInterface(Long id) {
  if (id == ITool::iid) return static_cast<INodeEditionTool*>(this);
  return Base::GetInterface(id);
}

void CBaseNodeEditionTool::Init() {
  Base::Init();
  m_toolsKernel = InitToolGrob(*this, m_plane).toolsKernel;
}

// The plane is reread before Base sees the notification, so Base's handling runs after any change
// to m_plane.
Core::INotifyListener::ListenerRetInfo CBaseNodeEditionTool::Notify(const FastString& key, Core::INotifier* notifier,
                                                                     CNotificationInfo* info) {
  RereadPlaneOnSetProp(*this, m_plane, key, info);
  return Base::Notify(key, notifier, info);
}

// ==== The node ====

void CBaseNodeEditionTool::SetNode(ISceneGraphNode* node) {
  // A null node is ignored, so it does not detach the current one.
  if (node != nullptr) ChangeNodeContent(node->GetContent());
}

// Restoring comes first, because it works through m_nodeContent, which Forget is then called on.
void CBaseNodeEditionTool::FinalizeTool() {
  RestoreContent();
  m_nodeContent.Forget();
}

void CBaseNodeEditionTool::ChangeNodeContent(IRenderSystemClient* content) {
  m_nodeContent.ChangeNodeContent(content, static_cast<IRenderSystemClient*>(this));
}

void CBaseNodeEditionTool::RestoreContent() { m_nodeContent.RestoreContent(static_cast<INodeEditionTool*>(this)); }

void CBaseNodeEditionTool::SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) {
  m_plane.Write(*this, centre, side, up);
}

// ==== Mouse and cursors ====

void CBaseNodeEditionTool::OnMouseDown(CNotificationInfo* info) {
  m_buttonDown = true;
  // Without a viewport record the button still counts as down, but m_pressEvent keeps the earlier
  // press.
  if (const CViewportNotificationInfo* event = ViewportRecord(info)) m_pressEvent = *event;
}

void CBaseNodeEditionTool::SetCursor() { ShowCrossCursor(m_toolsKernel, m_cursorSet); }

void CBaseNodeEditionTool::RestoreCursor() { ShowArrowCursor(m_toolsKernel, m_cursorSet); }

}  // namespace Mirevo
