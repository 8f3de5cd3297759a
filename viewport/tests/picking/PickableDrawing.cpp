/*
 * Stores a label, a box and one drawable; the box goes into an inherited field, and the drawable
 * is handed out as sub-object 0.
 */
#include "PickableDrawing.h"

namespace Mirevo::PickingTesting {

CPickableDrawing::CPickableDrawing(std::string label, Varnoth::Render::IRenderSystemClient* drawn,
                                   const Varnoth::Math::CAABBox& box)
    : m_label(std::move(label)), m_drawn(drawn) {
  m_boundingBox = box;
}

void CPickableDrawing::GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client,
                                    Varnoth::Math::CTransformf&) {
  // Any index but 0 yields null; the transform argument is left untouched.
  client = index == 0 ? m_drawn.Get() : nullptr;
}

}  // namespace Mirevo::PickingTesting
