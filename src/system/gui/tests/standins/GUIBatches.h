#pragma once
// The quads of a container's sub-grobs in drawing order, gathered into the GUI's batches: a quad
// whose material is the last batch's joins it, any other opens the next batch of the pool, so that
// each run of one look is one draw call. A grob drawing through "soRepresentation" gives that
// object's quad and material; one drawing through its active "ControlForms." look gives a quad made
// for it and the look's "soShader0". Invisible and transparent grobs give none.
#include <map>
#include <optional>
#include <vector>

#include "Render/IMaterialResource.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/IGUIRenderObject.h"
#include "Wexel/IGUIRenderSystemClient.h"

namespace StandIn {

class CGUIBatches {
public:
  // The number of batches the container's quads fill now.
  Varnoth::ULong Gather(Varnoth::Voxadel::IGrobContainer& container);
  // One of the batches filled by the last Gather, no reference added.
  Varnoth::Render::IRenderSystemClient* Batch(Varnoth::ULong index) const { return m_pool[index]; }
  // How many quads each batch of the last Gather holds, in drawing order.
  const std::vector<Varnoth::ULong>& QuadCounts() const { return m_quadCounts; }

private:
  struct Quad {
    Varnoth::Wexel::IGUIRenderObject* renderObject;
    Varnoth::Render::IMaterialResource* material;
  };

  std::optional<Quad> QuadOf(Varnoth::Voxadel::IGrob* grob);
  Varnoth::Wexel::IGUIRenderObject* ControlFormsQuadOf(Varnoth::Voxadel::IGrob* grob);
  void Add(const Quad& quad);

  std::vector<Varnoth::AutoPtr<Varnoth::Wexel::IGUIRenderSystemClient>> m_pool;  // kept from frame to frame
  Varnoth::ULong m_used = 0;
  std::vector<Varnoth::ULong> m_quadCounts;
  // The quads made for grobs drawing through "ControlForms.", by instance id.
  std::map<Varnoth::ULong, Varnoth::AutoPtr<Varnoth::Wexel::IGUIRenderObject>> m_controlFormsQuads;
};

}  // namespace StandIn
