/*
 * Keeps the grob and its property handles and works out the quad afresh at each fill, so SetGrob
 * must come first; the two counts match that single quad.
 */
#include "render/GUIOldRenderObject.h"

#include "render/GUIQuad.h"

namespace Varnoth::Wexel {

void CGUIOldRenderObject::SetGrob(Voxadel::IGrob* grob, const ReprHdls& handles) {
  m_grob = grob;
  m_handles = handles;
}

ULong CGUIOldRenderObject::FillBuffers(GUIVertex*& vertices, GUIIndex*& indices, ULong firstVertex) {
  return WriteQuad(PlaceQuad(m_grob, m_handles), vertices, indices, firstVertex);
}

ULong CGUIOldRenderObject::GetNumVertices() { return kQuadVertices; }

ULong CGUIOldRenderObject::GetNumIndices() { return kQuadIndices; }

}  // namespace Varnoth::Wexel
