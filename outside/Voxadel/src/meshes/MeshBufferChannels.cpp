// The mesh buffer's colour and texture channels and its faces' edge flags.
#include <algorithm>

#include "ErrorHandler.h"
#include "meshes/MeshBuffer.h"
#include "meshes/MeshBufferChecks.h"

namespace Varnoth::Voxadel {

using namespace MeshBufferChecks;

namespace {

// Takes components in r, g, b, a order and packs alpha highest: (1, 0.5, 0, 1) gives the bytes
// 255, 128, 0, 255 and so 0xFFFF8000.
ULong PackColor(const float* rgba) {
  auto byte = [](float component) {
    // Clamping comes before the conversion so that a component cannot spill into its neighbour's
    // bits; adding 0.5 rounds to the nearest step.
    return static_cast<ULong>(std::clamp(component, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return (byte(rgba[3]) << 24) | (byte(rgba[0]) << 16) | (byte(rgba[1]) << 8) | byte(rgba[2]);
}

void CheckChannelCount(ULong count, const char* what) {
  if (count > 1) Raise(Format("CMeshBuffer: %u %s channels asked for; a mesh buffer has one at most", count, what));
}

}  // namespace

// Switching the channel on again keeps the colours and corners it has. Switching it off resets the
// corners as well, since their indexes would name colours that are gone.
void CMeshBuffer::SetNumColorChannels(ULong count) {
  CheckChannelCount(count, "colour");
  m_arrays.hasColorChannel = count == 1;
  if (m_arrays.hasColorChannel) return;
  m_arrays.colors.clear();
  std::fill(m_arrays.colorFaces.begin(), m_arrays.colorFaces.end(), ColorFace{0, 0, 0});
}

// Works while the channel is off too; such colours are kept and get built once the channel is on.
// The returned index is what SetColorFace expects.
ULong CMeshBuffer::AddColor(const float* rgba) {
  CheckGiven(rgba, "a colour");
  m_arrays.colors.push_back(PackColor(rgba));
  return static_cast<ULong>(m_arrays.colors.size() - 1);
}

// Reads three colour indexes. They are not compared with the colours present, so faces may be set
// before their colours are added; Update returns false if one is still missing while the channel
// is on.
void CMeshBuffer::SetColorFace(ULong face, const std::uint32_t* colors) {
  Check(face, m_arrays.faces.size(), "face");
  CheckGiven(colors, "a face's colours");
  std::copy(colors, colors + 3, m_arrays.colorFaces[face].begin());
}

void CMeshBuffer::SetNumTexChannels(ULong count) {
  CheckChannelCount(count, "texture");
  m_arrays.hasTexChannel = count == 1;
  if (m_arrays.hasTexChannel) return;
  m_arrays.texCoords.clear();
  std::fill(m_arrays.texFaces.begin(), m_arrays.texFaces.end(), MeshTexFace{});
}

// Passing a size of 1 or 0 lets the ordinary index check accept channel 0 while it is open and
// refuse everything while it is closed.
void CMeshBuffer::CheckTexChannel(ULong channel) const {
  Check(channel, m_arrays.hasTexChannel ? 1 : 0, "texture channel");
}

// Corners are not adjusted when coordinates are cut off; one that names a removed coordinate makes
// Update return false.
void CMeshBuffer::SetNumTexCoords(ULong channel, ULong count) {
  CheckTexChannel(channel);
  m_arrays.texCoords.resize(count);
}

ULong CMeshBuffer::GetNumTexCoords(ULong channel) {
  CheckTexChannel(channel);
  return static_cast<ULong>(m_arrays.texCoords.size());
}

Math::CPoint3f CMeshBuffer::GetTexCoord(ULong channel, ULong index) {
  CheckTexChannel(channel);
  Check(index, m_arrays.texCoords.size(), "texture coordinate");
  return m_arrays.texCoords[index];
}

void CMeshBuffer::SetTexCoord(ULong channel, ULong index, const Math::CPoint3f& coordinate) {
  CheckTexChannel(channel);
  Check(index, m_arrays.texCoords.size(), "texture coordinate");
  m_arrays.texCoords[index] = coordinate;
}

ULong CMeshBuffer::AddTexCoord(ULong channel, const Math::CPoint3f& coordinate) {
  CheckTexChannel(channel);
  m_arrays.texCoords.push_back(coordinate);
  return static_cast<ULong>(m_arrays.texCoords.size() - 1);
}

// Checking against the faces is enough for texFaces, which has the same length. The coordinate
// indexes in the corners are left for Update to check.
void CMeshBuffer::SetTexFace(ULong channel, ULong face, const MeshTexFace& corners) {
  CheckTexChannel(channel);
  Check(face, m_arrays.faces.size(), "face");
  m_arrays.texFaces[face] = corners;
}

MeshTexFace CMeshBuffer::GetTexFace(ULong channel, ULong face) {
  CheckTexChannel(channel);
  Check(face, m_arrays.faces.size(), "face");
  return m_arrays.texFaces[face];
}

void CMeshBuffer::SetEdgeFlagMode(bool on) {
  m_arrays.hasEdgeFlags = on;
  if (!on) std::fill(m_arrays.edgeFlags.begin(), m_arrays.edgeFlags.end(), EdgeFlags{0, 0, 0});
}

// The mode is tested first, so while it is off even a bad face or edge number is reported as a
// write in the wrong mode.
void CMeshBuffer::SetFaceEdgeFlag(ULong face, ULong edge, std::uint8_t flag) {
  if (!m_arrays.hasEdgeFlags) Raise("CMeshBuffer: an edge flag written while the edge flag mode is off");
  Check(face, m_arrays.faces.size(), "face");
  Check(edge, 3, "edge");
  m_arrays.edgeFlags[face][edge] = flag;
}

// Reading is allowed with the mode off and gives false, because flags start at 0, are cleared on
// switching off and cannot be written until it is on again. Any nonzero flag reads as true.
bool CMeshBuffer::GetFaceEdgeFlag(ULong face, ULong edge) {
  Check(face, m_arrays.faces.size(), "face");
  Check(edge, 3, "edge");
  return m_arrays.edgeFlags[face][edge] != 0;
}

}  // namespace Varnoth::Voxadel
