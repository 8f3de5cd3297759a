/*
 * Turns a container's sub-grobs into batches on each Gather: a sub-grob is resolved to a quad and
 * its material, which then extends the last batch or opens the next one. The pooled batches and
 * the quads made for looks outlive the call, while the used count and the quad counts start
 * afresh. Batch indexes are therefore meaningful only below the last Gather's result.
 */
#include "GUIBatches.h"

#include "Kernel.h"
#include "Voxadel/IGrobRepresentation.h"
#include "Wexel/GUIGrobText.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/GUIRenderSystemClient.h"
#include "ControlFormsQuad.h"

namespace StandIn {

using namespace Varnoth;

namespace {

bool Flag(Voxadel::IGrob* grob, ULong handle) {
  bool value = false;
  grob->GetProperty(handle, value);
  return value;
}

}  // namespace

ULong CGUIBatches::Gather(Voxadel::IGrobContainer& container) {
  m_used = 0;
  m_quadCounts.clear();
  for (ULong i = 0; i < container.GetNumSubGrobs(); ++i) {
    if (std::optional<Quad> quad = QuadOf(container.GetSubGrob(i))) Add(*quad);
  }
  return m_used;
}

std::optional<CGUIBatches::Quad> CGUIBatches::QuadOf(Voxadel::IGrob* grob) {
  const Wexel::ReprHdls handles = Wexel::GetHandles(grob);
  // A grob without the GUI's place and flags is no GUI grob.
  if (handles.visible == 0 || !Flag(grob, handles.visible) || Flag(grob, handles.transparent)) return std::nullopt;
  // A connected object that is no GUI render object ends the search here; the grob's active look
  // is not tried instead.
  if (handles.representation != 0) {
    ICommon* object = grob->GetConnectedObject(handles.representation);
    auto* renderObject = object != nullptr
                             ? static_cast<Wexel::IGUIRenderObject*>(object->GetInterface(Wexel::IGUIRenderObject::iid))
                             : nullptr;
    if (renderObject == nullptr) return std::nullopt;
    return Quad{renderObject, renderObject->GetMaterial()};
  }
  Voxadel::IGrobRepresentation* look = Wexel::GetActiveRepresentation(grob);
  // A quad is asked for only when a look is active, so a non-null quad below also means that the
  // look can be read.
  Wexel::IGUIRenderObject* renderObject = look != nullptr ? ControlFormsQuadOf(grob) : nullptr;
  if (renderObject == nullptr) return std::nullopt;
  return Quad{renderObject, look->GetMaterial(0)};
}

Wexel::IGUIRenderObject* CGUIBatches::ControlFormsQuadOf(Voxadel::IGrob* grob) {
  // The lookup inserts an empty entry for a new id, and the reference lets the next line fill it
  // in place.
  AutoPtr<Wexel::IGUIRenderObject>& quad = m_controlFormsQuads[grob->GetInstanceID()];
  if (quad == nullptr) quad = MakeControlFormsQuad(grob);
  return quad;
}

void CGUIBatches::Add(const Quad& quad) {
  // Only the last batch is compared, which keeps the drawing order: materials A A B A give the
  // counts 2 1 1.
  if (m_used > 0 && m_pool[m_used - 1]->GetMaterial() == quad.material) {
    m_pool[m_used - 1]->Add(quad.renderObject);
    ++m_quadCounts.back();
    return;
  }
  if (m_used == m_pool.size()) {
    m_pool.push_back(AutoPtr<Wexel::IGUIRenderSystemClient>(
        Core::CKernel::GetInstance().CreateObject(Wexel::CGUIRenderSystemClient::implID)));
  }
  Wexel::IGUIRenderSystemClient& batch = *m_pool[m_used++];
  // A pooled batch still holds the quads of an earlier Gather until it is cleared.
  batch.Clear();
  batch.SetMaterial(quad.material);
  batch.Add(quad.renderObject);
  m_quadCounts.push_back(1);
}

}  // namespace StandIn
