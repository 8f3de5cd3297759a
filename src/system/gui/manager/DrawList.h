#pragma once
// The render clients of one GUI frame, in drawing order: runs of quads of one material gathered
// into batches, and the clients that draw themselves (texts, viewports) between them. Batches come
// from a pool kept from frame to frame, so that a steady GUI makes no new ones.
#include <vector>

#include "Render/IMaterialResource.h"
#include "Render/IRenderSystemClient.h"
#include "Wexel/IGUIRenderObject.h"
#include "Wexel/IGUIRenderSystemClient.h"

namespace Varnoth::Wexel {

class CDrawList {
public:
  // A new frame: no entries, the pool's batches emptied and the quads made for the last frame let go.
  void Begin();
  // Everything let go, the pool too.
  void Release();

  void AddClient(Render::IRenderSystemClient* client);
  // The quad joins the last entry when that is a batch of its material, else the next batch of the pool.
  void AddQuad(IGUIRenderObject* quad, Render::IMaterialResource* material);
  // Keeps a quad made for this frame alive until the next Begin.
  IGUIRenderObject* KeepForFrame(AutoPtr<IGUIRenderObject> quad);

  ULong GetSize() const { return static_cast<ULong>(m_entries.size()); }
  // Null past the end.
  Render::IRenderSystemClient* GetEntry(ULong index) const;

private:
  IGUIRenderSystemClient* OpenBatch(Render::IMaterialResource* material);

  std::vector<AutoPtr<Render::IRenderSystemClient>> m_entries;
  std::vector<AutoPtr<IGUIRenderSystemClient>> m_pool;
  ULong m_batchesUsed = 0;
  // A batch may take more quads only while nothing is drawn after it: a batch draws all its quads
  // at its place in the list.
  bool m_lastEntryIsOpenBatch = false;
  std::vector<AutoPtr<IGUIRenderObject>> m_frameQuads;
};

}  // namespace Varnoth::Wexel
