#pragma once
// A batch of GUI quads drawn with one material: a render client with a list of render objects.
#include "Render/IRenderSystemClient.h"

namespace Varnoth::Wexel {

class IGUIRenderObject;

class IGUIRenderSystemClient : public Render::IRenderSystemClient {
public:
  static constexpr Long iid = 356354;

  // [12] Appends a quad; the batch does not hold a reference.
  virtual void Add(IGUIRenderObject* renderObject) = 0;
  // [13] Empties the batch.
  virtual void Clear() = 0;
  // [14] The material every quad of the batch is drawn with.
  virtual void SetMaterial(Render::IMaterialResource* material) = 0;

protected:
  ~IGUIRenderSystemClient() = default;
};

}  // namespace Varnoth::Wexel
