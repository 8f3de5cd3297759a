// The GUI frame's draw list and its pool of batches.
#include "manager/DrawList.h"

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Wexel/GUIRenderSystemClient.h"

namespace Varnoth::Wexel {

void CDrawList::Begin() {
  m_entries.clear();
  // The batches still point at the last frame's quads, some of which go now.
  for (ULong i = 0; i < m_batchesUsed; ++i) m_pool[i]->Clear();
  // The pool keeps its size: with the count back at zero, OpenBatch hands the same batches out
  // again from the first.
  m_batchesUsed = 0;
  m_lastEntryIsOpenBatch = false;
  m_frameQuads.clear();
}

void CDrawList::Release() {
  Begin();
  m_pool.clear();
}

void CDrawList::AddClient(Render::IRenderSystemClient* client) {
  if (client == nullptr) return;
  m_entries.push_back(client);
  m_lastEntryIsOpenBatch = false;
}

void CDrawList::AddQuad(IGUIRenderObject* quad, Render::IMaterialResource* material) {
  IGUIRenderSystemClient* batch = nullptr;
  // The flag is set only after OpenBatch has raised the count, so the index cannot wrap below
  // zero. Just the last batch is looked at, to keep the drawing order: quads of materials A, A, B,
  // A make three batches.
  if (m_lastEntryIsOpenBatch && m_pool[m_batchesUsed - 1]->GetMaterial() == material) {
    batch = m_pool[m_batchesUsed - 1];
  } else {
    batch = OpenBatch(material);
  }
  batch->Add(quad);
}

IGUIRenderSystemClient* CDrawList::OpenBatch(Render::IMaterialResource* material) {
  if (m_batchesUsed == m_pool.size()) {
    AutoPtr<IGUIRenderSystemClient> made = Core::CKernel::GetInstance().CreateObject(CGUIRenderSystemClient::implID);
    if (made == nullptr) Raise("The GUI could not make a batch (Wexel::CGUIRenderSystemClient)");
    m_pool.push_back(made);
  }
  IGUIRenderSystemClient* batch = m_pool[m_batchesUsed++];
  // A reused batch may still carry the material of an earlier frame.
  batch->SetMaterial(material);
  m_entries.push_back(static_cast<Render::IRenderSystemClient*>(batch));
  m_lastEntryIsOpenBatch = true;
  return batch;
}

IGUIRenderObject* CDrawList::KeepForFrame(AutoPtr<IGUIRenderObject> quad) {
  // m_frameQuads holds the reference that keeps the returned plain pointer valid after the
  // parameter is gone.
  m_frameQuads.push_back(quad);
  return quad;
}

Render::IRenderSystemClient* CDrawList::GetEntry(ULong index) const {
  return index < m_entries.size() ? m_entries[index].Get() : nullptr;
}

}  // namespace Varnoth::Wexel
