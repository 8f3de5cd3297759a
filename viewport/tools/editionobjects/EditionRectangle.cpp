#include "tools/editionobjects/EditionRectangle.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "curves/common/OptionalMaterial.h"
#include "navigation/WindowPixels.h"
#include "tools/editionobjects/ViewportRecord.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint2f;

namespace {

constexpr const char kRectangleEffect[] = "Dat/Shaders/VertexColor_Alpha_NoCull.fx";
constexpr ULong kLineList = 2;

// The viewport origin of the last press, one for every rectangle: only one press runs at a time.
CPoint2f& LastPressOrigin() {
  static CPoint2f origin;
  return origin;
}

void SetIndices(CSuperSimpleMesh& mesh, std::initializer_list<Word> indices) {
  mesh.SetNumIndices(static_cast<ULong>(indices.size()));
  ULong i = 0;
  for (Word index : indices) mesh.SetIndex(i++, index);
}

// The window's size in pixels, zero where no render system published it (a viewport at the
// window's corner needs none).
CPoint2f WindowSize() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  const auto read = [&config](const char* key) {
    return config.ExistProperty(key) ? static_cast<float>(config.GetProperty(key).GetValue<Long>()) : 0.0f;
  };
  return {read("RenderSystem.iWidth"), read("RenderSystem.iHeight")};
}

}  // namespace

CEditionRectangle::CEditionRectangle() {
  AutoPtr<Render::IMaterialResource> material = LoadOptionalMaterial(kRectangleEffect);
  for (CSuperSimpleMesh* mesh : {&m_fill, &m_outline}) {
    mesh->Init(true, false);
    mesh->SetNumVertices(4);
    mesh->SetNumColorChannels(1);
    mesh->SetMaterial(material);
  }
  SetIndices(m_fill, {0, 3, 1, 0, 2, 3});
  m_outline.SetPrimitiveType(kLineList);
  SetIndices(m_outline, {0, 1, 1, 3, 3, 2, 2, 0});
}

void CEditionRectangle::OnMouseDown(CNotificationInfo* info) {
  const CViewportNotificationInfo* event = ViewportRecord(info);
  if (event == nullptr) return;
  m_dragging = true;
  m_pressEvent.emplace(*event);
  LastPressOrigin() = event->viewportOrigin;
  Place(event->position, event->position, *event);
}

void CEditionRectangle::OnMouseMove(CNotificationInfo* info) {
  const CViewportNotificationInfo* event = ViewportRecord(info);
  if (event == nullptr || !m_dragging || !m_pressEvent) return;
  Place(m_pressEvent->position, event->position, *event);
}

// Corners (ax, ay), (bx, ay), (ax, by), (bx, by), in window pixels.
void CEditionRectangle::Place(const CPoint2f& a, const CPoint2f& b, const CViewportNotificationInfo& event) {
  const CPoint2f window = WindowSize();
  const CPoint2f pa = WindowPixels(a, LastPressOrigin(), event.viewportSize, window);
  const CPoint2f pb = WindowPixels(b, LastPressOrigin(), event.viewportSize, window);
  const Math::CPoint4f corners[4] = {{pa.x, pa.y, 0, 1}, {pb.x, pa.y, 0, 1}, {pa.x, pb.y, 0, 1}, {pb.x, pb.y, 0, 1}};
  for (ULong i = 0; i < 4; ++i) {
    m_fill.SetVertex(i, corners[i]);
    m_outline.SetVertex(i, corners[i]);
    m_fill.SetColor(0, i, kFillColour);
    m_outline.SetColor(0, i, kOutlineColour);
  }
}

ULong CEditionRectangle::GetNumSubObjects(ICommon*) { return m_dragging ? 2 : 0; }

void CEditionRectangle::GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf&) {
  client = index == 0 ? &m_fill : &m_outline;
}

}  // namespace Mirevo
