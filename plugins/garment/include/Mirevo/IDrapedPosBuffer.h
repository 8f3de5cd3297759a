#pragma once
// A copy of a render mesh's vertex positions, kept so that they can be saved and put back.
#include "BaseObject.h"
#include "Voxadel/IMeshBuffer.h"

namespace Mirevo {

class IDrapedPosBuffer : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 632111;

  virtual void ReadFromMesh(Varnoth::Voxadel::IMeshBuffer* mesh) = 0;
  // False, and the mesh untouched, when its vertex count differs from the positions kept.
  virtual bool WriteToMesh(Varnoth::Voxadel::IMeshBuffer* mesh) = 0;

protected:
  ~IDrapedPosBuffer() = default;
};

}  // namespace Mirevo
