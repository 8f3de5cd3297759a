/*
 * Copies a mesh's vertex positions into a list and writes them back by index, so the mesh must
 * keep its vertex order in between. The list can be saved and loaded between the two steps.
 */
#include "drapedpos/DrapedPosBuffer.h"

#include "SerializeHelperSTL.h"

namespace Mirevo {

namespace {

constexpr const char* kNode = "DrapedPos";

}  // namespace

using Varnoth::ULong;
using Varnoth::Core::CSerializationManager;

void CDrapedPosBuffer::ReadFromMesh(Varnoth::Voxadel::IMeshBuffer* mesh) {
  const ULong count = mesh->GetNumVertices();
  // An earlier copy is replaced, and an empty mesh leaves an empty list.
  m_positions.resize(count);
  for (ULong i = 0; i < count; ++i) m_positions[i] = mesh->GetVertex(i);
}

// Another vertex count is another mesh: it is left as it is.
bool CDrapedPosBuffer::WriteToMesh(Varnoth::Voxadel::IMeshBuffer* mesh) {
  if (mesh->GetNumVertices() != m_positions.size()) return false;
  for (ULong i = 0; i < m_positions.size(); ++i) mesh->SetVertex(i, m_positions[i]);
  mesh->Update(true);
  return true;
}

void CDrapedPosBuffer::Serialize(CSerializationManager& manager, void* userData) {
  Varnoth::SerializeHelper::SerializeItem(manager, m_positions, kNode, userData);
}

void CDrapedPosBuffer::Unserialize(CSerializationManager& manager, unsigned char, void* userData) {
  // An idle manager leaves the positions held untouched; otherwise they are replaced.
  if (manager.GetState() == CSerializationManager::eStateIdle) return;
  m_positions.clear();
  Varnoth::SerializeHelper::UnserializeItem(manager, m_positions, kNode, userData);
}

}  // namespace Mirevo
