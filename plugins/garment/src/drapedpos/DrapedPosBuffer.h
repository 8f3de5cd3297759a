#pragma once
// A copy of a render mesh's vertex positions, saved as "DrapedPos" and put back on a mesh of the
// same vertex count. Saved data and scripts create it; nothing else in the plug-in does.
#include <vector>

#include "Math/Point.h"
#include "Mirevo/IDrapedPosBuffer.h"
#include "SerializationManager.h"

namespace Mirevo {

class CDrapedPosBuffer : public Varnoth::CObject<Varnoth::Core::CBaseSerializable, IDrapedPosBuffer> {
public:
  static constexpr Varnoth::ULong implID = 90302;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CDrapedPosBuffer";

  const char* GetName() override { return "CDrapedPosBuffer"; }
  Varnoth::ULong GetImplID() override { return implID; }

  void ReadFromMesh(Varnoth::Voxadel::IMeshBuffer* mesh) override;
  bool WriteToMesh(Varnoth::Voxadel::IMeshBuffer* mesh) override;

  void Serialize(Varnoth::Core::CSerializationManager& manager, void* userData) override;
  void Unserialize(Varnoth::Core::CSerializationManager& manager, unsigned char version, void* userData) override;

protected:
  ~CDrapedPosBuffer() override = default;

private:
  std::vector<Varnoth::Math::CPoint3f> m_positions;
};

}  // namespace Mirevo
