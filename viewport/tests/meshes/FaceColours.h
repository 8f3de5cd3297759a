#pragma once
// Face-coloured meshes: every face drawn in its own opaque colour, so that a pixel read back names
// the face drawn there. The colour holds the face index in five bits per channel, each channel in
// the middle of its band of eight values, so that a value off by a little from blending or
// rounding still reads back; a channel at a band's edge (0, 255, and the clear colours the tests
// use) names no face. Consecutive faces get far-apart colours, so that their edges show.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "TestMesh.h"

namespace Mirevo::TestMeshes {

// How many faces the colours tell apart.
inline constexpr std::size_t kColouredFaceLimit = 1u << 15;

// Opaque 0xFFRRGGBB.
std::uint32_t FaceColour(std::size_t face);
// The face whose colour this is; none for a colour that is no face's.
std::optional<std::size_t> FaceOfColour(int red, int green, int blue);

// The mesh with unshared vertices, three per face in the face's order, each coloured by its face.
// At most kColouredFaceLimit faces.
CTestMesh WithFaceColours(const CTestMesh& mesh);

}  // namespace Mirevo::TestMeshes
