// Drawing: the viewport's part of the window, its clear colour, the frame it draws, and its
// render-client list (the scene root, the attached grobs, the zoom rectangle).
#include <algorithm>

#include "ClampedCast.h"
#include "Math/Rotation.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/MaterialLoading.h"
#include "grob/ObjectIdentity.h"
#include "grob/Viewport.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char kRectangleMaterial[] = "Dat/Shaders/VertexColor_Alpha_NoCull.fx";
constexpr ULong kClearTargetAndDepth = 3;

}  // namespace

// The zoom rectangle, placed over the whole window until a drag places it.
void CViewport::MakeRectangleMeshes() {
  m_zoomRectangle.Init(Voxadel::LoadMaterial(kRectangleMaterial));
  m_zoomRectangle.Place({0.0f, 0.0f}, {static_cast<float>(*m_windowWidth), static_cast<float>(*m_windowHeight)});
  m_zoomRectangle.Fill().FillRenderBuffers();
  m_zoomRectangle.Outline().FillRenderBuffers();
}

void CViewport::SetViewportRect(const CPoint2f& leftTop, float width, float height) {
  m_rectLeft = leftTop.x;
  m_rectTop = leftTop.y;
  m_rectWidth = width;
  m_rectHeight = height;
}

void CViewport::GetViewportRect(CPoint2f& leftTop, float& width, float& height) {
  leftTop = {m_rectLeft, m_rectTop};
  width = m_rectWidth;
  height = m_rectHeight;
}

void CViewport::SetClearColor(const CPoint4f& colour) {
  m_clearColour = colour;
  Voxadel::IGrob* parent = ParentGrob();
  ULong handle = 0;
  if (parent != nullptr && parent->ExistProperty("Viewport.p4ClearColor", &handle)) parent->SetProperty(handle, colour);
}

void CViewport::Render() {
  if (m_renderSystem == nullptr) return;  // not initialised yet
  const float width = static_cast<float>(*m_windowWidth);
  const float height = static_cast<float>(*m_windowHeight);
  // The rectangle comes from the panel or the program and may be anything: what lies before the
  // window's corner or past 2^32 pixels is cut there.
  m_renderSystem->SetViewport(ClampedCast<ULong>(m_rectLeft * width), ClampedCast<ULong>(m_rectTop * height),
                              ClampedCast<ULong>(m_rectWidth * width), ClampedCast<ULong>(m_rectHeight * height), 0.0f,
                              1.0f);
  m_renderSystem->Clear(kClearTargetAndDepth, &m_clearColour, 1.0f, 0);
  m_renderSystem->SetWorldTransform(m_localTransform);
  m_renderSystem->SetViewTransform(m_camera.GetViewMatrix());
  m_renderSystem->SetProjection(m_camera.GetProjectionMatrix());
  m_renderSystem->RenderClient(static_cast<Render::IRenderSystemClient*>(this), nullptr, 0);
  m_renderSystem->SetViewport(0, 0, ClampedCast<ULong>(*m_windowWidth), ClampedCast<ULong>(*m_windowHeight), 0.0f, 1.0f);
}

ULong CViewport::GetNumSubObjects(ICommon*) {
  return 1 + GetNumAttachedGrobs() + (m_zoomRectangleShown ? 2 : 0);
}

// 0 the scene root (placed by nothing), 1..n the attached grobs, then the rectangle's fill and
// outline.
void CViewport::GetSubObject(ULong index, Render::IRenderSystemClient*& client, CTransformf& transform) {
  const ULong attached = GetNumAttachedGrobs();
  client = nullptr;
  if (index == 0) {
    transform = CTransformf::Identity();
    if (m_sceneRoot != nullptr)
      client = static_cast<Render::IRenderSystemClient*>(m_sceneRoot->GetInterface(Render::IRenderSystemClient::iid));
  } else if (index <= attached) {
    AttachedGrobClient(m_attachedGrobs[index - 1], client, transform);
  } else if (!m_zoomRectangleShown) {
    return;  // the rectangle's meshes are sub-objects only while it is shown
  } else if (index == attached + 1) {
    client = &m_zoomRectangle.Fill();
  } else if (index == attached + 2) {
    client = &m_zoomRectangle.Outline();
  }
}

// The grob's "soRepresentation", placed by its "qOrientation" and "p3Position".
void CViewport::AttachedGrobClient(Voxadel::IGrob* grob, Render::IRenderSystemClient*& client, CTransformf& transform) {
  ICommon* representation = grob->GetConnectedObject("soRepresentation");
  client = representation != nullptr ? static_cast<Render::IRenderSystemClient*>(
                                           representation->GetInterface(Render::IRenderSystemClient::iid))
                                     : nullptr;
  Math::CQuatf orientation{};
  CPoint3f position{};
  m_subObjectTransform = CTransformf::Identity();
  if (grob->GetProperty("qOrientation", orientation)) m_subObjectTransform.basis = Math::RotationFromQuat(orientation);
  if (grob->GetProperty("p3Position", position)) m_subObjectTransform.translation = position;
  transform = m_subObjectTransform;
}

void CViewport::AddAttachedGrob(Voxadel::IGrob* grob) {
  if (grob != nullptr) m_attachedGrobs.emplace_back(grob);
}

void CViewport::RemoveAttachedGrob(Voxadel::IGrob* grob) {
  auto same = [grob](const AutoPtr<Voxadel::IGrob>& held) { return SameObject(held, grob); };
  auto found = std::find_if(m_attachedGrobs.begin(), m_attachedGrobs.end(), same);
  if (found != m_attachedGrobs.end()) m_attachedGrobs.erase(found);
}

Voxadel::IGrob* CViewport::GetAttachedGrob(ULong index) const {
  return index < m_attachedGrobs.size() ? m_attachedGrobs[index].Get() : nullptr;
}

}  // namespace Mirevo
