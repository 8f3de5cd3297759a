/*
 * Copies a test mesh into a kernel-made buffer, giving each face one colour of its own, then
 * builds it. Vertices go in first and in the mesh's order, so the face indices stay valid.
 */
#include "FaceColouredBuffer.h"

#include "FaceColours.h"
#include "ErrorHandler.h"
#include "Kernel.h"

namespace Mirevo::PickingTesting {

using namespace Varnoth;

namespace {

constexpr ULong kMeshBuffer = 704804;

}  // namespace

AutoPtr<Voxadel::IMeshBuffer> MakeFaceColouredBuffer(const TestMeshes::CTestMesh& mesh, Render::IMaterialResource* material) {
  AutoPtr<ICommon> made = Core::CKernel::GetInstance().CreateObject(kMeshBuffer);
  AutoPtr<Voxadel::IMeshBuffer> buffer(made);
  for (const Math::CPoint3f& p : mesh.positions) buffer->AddVertex(p);
  buffer->SetNumColorChannels(1);
  for (std::size_t face = 0; face < mesh.FaceCount(); ++face) {
    // Three indices make a face: face 2 takes entries 6, 7 and 8.
    buffer->AddFace({{mesh.indices[3 * face], mesh.indices[3 * face + 1], mesh.indices[3 * face + 2]}, 0});
    const std::uint32_t argb = TestMeshes::FaceColour(face);
    // Unpacks ARGB into floats from 0 to 1: 0xFFFF8000 gives 1, about 0.502 and 0. Alpha is set to
    // 1 whatever the top byte holds.
    const float rgba[4] = {static_cast<float>((argb >> 16) & 0xFF) / 255, static_cast<float>((argb >> 8) & 0xFF) / 255,
                           static_cast<float>(argb & 0xFF) / 255, 1.0f};
    const std::uint32_t colour = buffer->AddColor(rgba);
    const std::uint32_t corners[3] = {colour, colour, colour};
    buffer->SetColorFace(static_cast<ULong>(face), corners);
  }
  buffer->SetMaterial(0, material);
  buffer->ComputeBoundingBox();
  if (!buffer->Update(true)) Raise("the face-coloured mesh buffer was not built");
  return buffer;
}

}  // namespace Mirevo::PickingTesting
