// Stand-in bodies until the grob lands; they let the library build.
#include "grob/Viewport.h"

#include "navigation/NavigationHandler.h"

namespace Mirevo {

using namespace Varnoth;

CViewport::CViewport() : m_number(0) {}
CViewport::~CViewport() = default;
void CViewport::OnGrobDestroy() { CBaseGrobContainerVector::OnGrobDestroy(); }
ICommon* CViewport::GetInterface(Long id) { return CObject::GetInterface(id); }
void CViewport::Init() { CBaseGrobContainerVector::Init(); }
void CViewport::Init(const CKelmExecutionContext&) {}
Kelm::IKelmProcess::ExecAction CViewport::Exec(const CKelmExecutionContext&) { return eKeepRunning; }
void CViewport::Shutdown(const CKelmExecutionContext&) {}
void CViewport::OnSleep(const CKelmExecutionContext&) {}
void CViewport::OnWakeUp(const CKelmExecutionContext&) {}
void CViewport::Render() {}
void CViewport::SetViewportRect(const CPoint2f&, float, float) {}
void CViewport::GetViewportRect(CPoint2f&, float&, float&) {}
void CViewport::SetClearColor(const CPoint4f&) {}
void CViewport::SetSceneRoot(ISceneGraphNode*) {}
void CViewport::UpdateNavigationLimits() {}
void CViewport::UpdateProjection() {}
void CViewport::SetViewportMode(ViewportMode) {}
void CViewport::ClearSelection() {}
void CViewport::AddToSelection(const CHitTestInfo&, Long) {}
void CViewport::RemoveFromSelection(ISensitive*) {}
void CViewport::SetNavigationNode(ISceneGraphNode*) {}
void CViewport::ResetNavigationNode() {}
void CViewport::UpdateNavigationAngles() {}
void CViewport::FrameScene(bool) {}
void CViewport::FrameBox(const CAABBox&, bool) {}
void CViewport::FrameScreenRect(const CPoint2f&, const CPoint2f&, bool) {}
void CViewport::SetNavigationControlMode(ViewportMode) {}
void CViewport::SetCursor(const char*) {}
ULong CViewport::GetNumSubObjects(ICommon*) { return 0; }
void CViewport::GetSubObject(ULong, Render::IRenderSystemClient*& client, CTransformf&) { client = nullptr; }
void CViewport::AddAttachedGrob(Voxadel::IGrob*) {}
void CViewport::RemoveAttachedGrob(Voxadel::IGrob*) {}
Voxadel::IGrob* CViewport::GetAttachedGrob(ULong) const { return nullptr; }
AutoPtr<I3DEventHandler> CViewport::GetHandler() { return nullptr; }
void CViewport::Serialize(Core::CSerializationManager&, void*) {}
void CViewport::Unserialize(Core::CSerializationManager&, unsigned char, void*) {}

}  // namespace Mirevo
