/*
 * Draws the mouse cursor as one textured quad over the rendered picture. The constructor builds
 * the pass, the indices and the stream binding once; Draw then rewrites the four vertices from the
 * current position, hot spot and texture size. Set keeps a reference and a lock on the texture
 * until another replaces it.
 */
#include "Cursor.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstring>

#include "ErrorHandler.h"
#include "Rasterizer.h"
#include "textures/Texture.h"

namespace Varnoth::Render {
namespace {

struct CursorVertex {
  float x, y, z, w, u, v;
};

// The creator's reference is given up only after the AutoPtr has been built, so the object does
// not lose its last holder in between.
template <class T>
AutoPtr<T> Own(T* object) {
  AutoPtr<T> held(object);
  object->Release();
  return held;
}

// Alpha-blended over everything, no depth, the texture's pixels unfiltered.
CPassState CursorPass() {
  CPassState pass;
  pass.blend.value = true;
  pass.sourceBlend = GL_SRC_ALPHA;
  pass.destinationBlend = GL_ONE_MINUS_SRC_ALPHA;
  pass.depthTest.value = false;
  pass.depthWrite.value = false;
  pass.cull = CullMode::eNone;
  pass.stages[0].colorOp = StageOp::eSelectArg1;
  pass.stages[0].alphaOp = StageOp::eSelectArg1;
  pass.stages[0].textureParameter = "cursor";
  pass.stages[0].addressU = pass.stages[0].addressV = Address::eClamp;
  return pass;
}

}  // namespace

CCursor::CCursor() : m_pass(CursorPass()) {
  // The stride of 24 bytes is the six floats of CursorVertex, which Draw copies in raw, so the
  // struct and this layout must change together.
  m_vertices = Own(new CRenderBuffer(4, {24, {{eUsagePositionT, 0, eFormatFloat4}, {eUsageTexCoord, 0, eFormatFloat2}}}, true));
  m_indices = Own(new CRenderBuffer(6, {2, {{eUsageIndex, 0, eFormatIndex16}}}, false));
  // Two triangles share the diagonal from corner 0 to corner 2. The corners keep their order in
  // Draw, so the indices are written once.
  const std::uint16_t quad[] = {0, 1, 2, 0, 2, 3};
  std::memcpy(m_indices->Lock(0, 6), quad, sizeof quad);
  m_indices->Unlock();
  m_streams = Own(new CMultiRenderBuffer);
  m_streams->SetStreamCount(1);
  m_streams->SetStream(0, m_vertices, 0, 0);
  m_streams->Finish();
}

CCursor::~CCursor() { Clear(); }

// The new texture is checked, referenced and locked before the old one is let go. A failure
// therefore leaves the old cursor and hot spot in place, and setting the same texture again cannot
// drop its last reference. Null leaves no texture, and Draw then does nothing.
void CCursor::Set(Long hotSpotX, Long hotSpotY, Kelm::IResource* texture) {
  CTexture* own = nullptr;
  if (texture != nullptr) {
    own = dynamic_cast<CTexture*>(texture);
    if (own == nullptr) Raise("The cursor's texture was not made by the texture system");
    own->Load();
    if (!own->IsLoaded()) Raise(Format("The cursor's texture %s cannot be loaded", own->GetResourceName()));
    own->AddReference();
    own->Lock();
  }
  if (m_texture != nullptr) {
    m_texture->Unlock();
    m_texture->Release();
  }
  m_texture = own;
  m_hotSpotX = hotSpotX;
  m_hotSpotY = hotSpotY;
}

// Fractions of the target's size, not pixels: 0.5 is the middle at any resolution.
void CCursor::SetPosition(float x, float y) {
  m_x = x;
  m_y = y;
}

void CCursor::Draw(CPassBinder& binder, CRasterizer& rasterizer, int targetWidth, int targetHeight) {
  if (!m_shown || m_texture == nullptr) return;
  // Texel (0, 0) lands on the pixel hot spot left and above the mouse's pixel.
  float left = static_cast<float>(std::lround(m_x * targetWidth) - m_hotSpotX) - 0.5f;
  // Rounding to a whole pixel before the half is taken off keeps texels in step with pixels. With
  // m_y = 0.25, a target 600 high and a hot spot of 4, top is 150 - 4 - 0.5 = 145.5, and a texture
  // 32 high ends at 177.5.
  float top = static_cast<float>(std::lround(m_y * targetHeight) - m_hotSpotY) - 0.5f;
  float right = left + static_cast<float>(m_texture->GetImage().width);
  float bottom = top + static_cast<float>(m_texture->GetImage().height);
  const CursorVertex quad[] = {{left, top, 0, 1, 0, 0}, {right, top, 0, 1, 1, 0}, {right, bottom, 0, 1, 1, 1}, {left, bottom, 0, 1, 0, 1}};
  std::memcpy(m_vertices->Lock(0, 4), quad, sizeof quad);
  m_vertices->Unlock();
  binder.Apply(m_pass, this, targetWidth, targetHeight);
  rasterizer.SetBuffers(m_streams, m_indices);
  rasterizer.DrawIndexedPrimitive(eTriangleList, 0, 0, 4, 0, 2);
  rasterizer.SetBuffers(nullptr, nullptr);
}

}  // namespace Varnoth::Render
