// The scene the viewport draws and picks, the node that orbit navigation turns, and the modes and
// cursor of navigation.
#include <algorithm>
#include <cmath>

#include "grob/Viewport.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr float kRadiansToHalfTurns = 0.3183099f;

float HalfTurnsOfCosine(float cosine) { return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kRadiansToHalfTurns; }

}  // namespace

void CViewport::SetSceneRoot(ISceneGraphNode* root) {
  ClearSelection();
  // A root let go of must not lead back to this viewport.
  if (m_sceneRoot != nullptr && m_sceneRoot.Get() != root) m_sceneRoot->SetViewport(nullptr);
  m_sceneRoot = root;
  SetNavigationNode(root);
  if (root != nullptr) root->SetViewport(this);
}

void CViewport::SetNavigationNode(ISceneGraphNode* node) {
  m_navigationNode = node;
  ResetNavigationNode();
}

void CViewport::ResetNavigationNode() {
  m_navigationYaw = 0.0f;
  m_navigationPitch = 0.0f;
  if (m_navigationNode != nullptr) m_navigationNode->SetTransform(CTransformf::Identity());
}

void CViewport::UpdateNavigationAngles() {
  if (m_navigationNode == nullptr) return;
  const auto& m = m_navigationNode->GetTransform().basis;
  m_navigationYaw = HalfTurnsOfCosine(m[0][0]);
  if (m[0][2] < 0.0f) m_navigationYaw = -m_navigationYaw;
  m_navigationPitch = HalfTurnsOfCosine(m[1][1]);
  if (!(m[0][1] > 0.0f)) m_navigationPitch = -m_navigationPitch;
}

void CViewport::SetViewportMode(ViewportMode mode) {
  m_mode = mode;
  SetNavigationControlMode(mode);
  SetCursor("ArrowCursor");
}

void CViewport::SetNavigationControlMode(ViewportMode mode) {
  CMouseNavCtrl& control = *m_camera.GetMouseNavCtrl();
  if (mode == eModeOrbit) control.mode = 0;
  if (mode == eModePan || mode == eModeZoom) control.mode = 2;
}

void CViewport::SetCursor(const char* name) {
  if (m_toolsKernel != nullptr) m_toolsKernel->SetCursor(name);
}

}  // namespace Mirevo
