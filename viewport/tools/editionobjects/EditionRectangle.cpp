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

// The viewport origin of the last press, one for every rectangle: only one press runs at a time.
CPoint2f& LastPressOrigin() {
  static CPoint2f origin;
  return origin;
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

CEditionRectangle::CEditionRectangle() { m_rectangle.Init(LoadOptionalMaterial(kRectangleEffect)); }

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
  m_rectangle.Place(WindowPixels(a, LastPressOrigin(), event.viewportSize, window),
                    WindowPixels(b, LastPressOrigin(), event.viewportSize, window));
}

ULong CEditionRectangle::GetNumSubObjects(ICommon*) { return m_dragging ? 2 : 0; }

void CEditionRectangle::GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf&) {
  client = index == 0 ? &m_rectangle.Fill() : &m_rectangle.Outline();
}

}  // namespace Mirevo
