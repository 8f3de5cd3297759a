#pragma once
// A test mesh in the scene-object library's mesh buffer (made by the kernel from its class id),
// each face in its own colour, built and drawn with `material`.
#include "BaseObject.h"
#include "Render/IMaterialResource.h"
#include "TestMesh.h"
#include "Voxadel/IMeshBuffer.h"

namespace Mirevo::PickingTesting {

Varnoth::AutoPtr<Varnoth::Voxadel::IMeshBuffer> MakeFaceColouredBuffer(const TestMeshes::CTestMesh& mesh,
                                                                        Varnoth::Render::IMaterialResource* material);

}  // namespace Mirevo::PickingTesting
