#pragma once
// The fabric's pieces: for each piece the render-mesh faces it holds, in the order the flood visited
// them. Kept flat, one list of faces with where each piece starts, so that a search allocates per
// call and never per piece or face.
#include <cstdint>
#include <vector>

namespace Mirevo {

class CPieceList {
public:
  using u32 = std::uint32_t;

  void Clear() {
    m_faces.clear();
    m_starts.assign(1, 0);
  }
  u32 Count() const { return static_cast<u32>(m_starts.size() - 1); }
  // A piece past the last has no faces.
  const u32* Begin(u32 piece) const { return piece < Count() ? m_faces.data() + m_starts[piece] : nullptr; }
  const u32* End(u32 piece) const { return piece < Count() ? m_faces.data() + m_starts[piece + 1] : nullptr; }
  u32 Size(u32 piece) const { return piece < Count() ? m_starts[piece + 1] - m_starts[piece] : 0; }

  // Filling: faces of the current piece, then EndPiece closes it.
  void Reserve(std::size_t faces) { m_faces.reserve(faces); }
  void AddFace(u32 face) { m_faces.push_back(face); }
  void EndPiece() { m_starts.push_back(static_cast<u32>(m_faces.size())); }

private:
  std::vector<u32> m_faces;
  std::vector<u32> m_starts{0};
};

}  // namespace Mirevo
