#pragma once
// A mold as the renderer reaches it: a draw hands out its line collection, building the line mesh
// first when the mold was marked dirty (and telling "UpdateMesh" when it was asked to), so that a
// draw shows whether the mold was marked since the last one.
#include "BaseObject.h"
#include "Math/Transform.h"
#include "Mirevo/IMold.h"
#include "Mirevo/ILineCollection.h"
#include "Render/IRenderSystemClient.h"

namespace GarmentTesting {

inline Varnoth::Render::IRenderSystemClient* DrawMold(Mirevo::IMold& mold) {
  auto* client = static_cast<Varnoth::Render::IRenderSystemClient*>(mold.GetInterface(Varnoth::Render::IRenderSystemClient::iid));
  Varnoth::Render::IRenderSystemClient* lines = nullptr;
  Varnoth::Math::CTransformf transform = Varnoth::Math::CTransformf::Identity();
  client->GetSubObject(0, lines, transform);
  return lines;
}

// Selecting through it leaves the mold's notifications out, as a pick by code does.
inline Varnoth::AutoPtr<Mirevo::ILineCollection> MoldLines(Mirevo::IMold& mold) {
  Varnoth::Render::IRenderSystemClient* lines = DrawMold(mold);
  return lines != nullptr ? static_cast<Mirevo::ILineCollection*>(lines->GetInterface(Mirevo::ILineCollection::iid))
                          : nullptr;
}

}  // namespace GarmentTesting
