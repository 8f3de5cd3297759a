#pragma once
// The scene's drawables: the test meshes as the scene-object library draws them, and the axes.
#include <cstdint>
#include <vector>

#include "BaseObject.h"
#include "Math/Point.h"
#include "Mirevo/SuperSimpleMesh.h"
#include "Render/IMaterialResource.h"
#include "TestMesh.h"
#include "Voxadel/Point3Vector.h"
#include "Voxadel/SimpleMesh.h"

namespace Mirevo::SceneTesting {

// The mesh as a triangle list in its vertex colours (white without), drawn with `material`.
Varnoth::AutoPtr<Varnoth::Voxadel::CSimpleMesh> MakeSimpleMesh(const TestMeshes::CTestMesh& mesh,
                                                               Varnoth::Render::IMaterialResource* material);

// Each point a sprite of `colour`.
Varnoth::AutoPtr<Varnoth::Voxadel::CPoint3Vector> MakeSprites(const std::vector<Varnoth::Math::CPoint3f>& points,
                                                              std::uint32_t colour,
                                                              Varnoth::Render::IMaterialResource* material);

// The scene's three axes as a line list of the viewport's simple mesh.
Varnoth::AutoPtr<CSuperSimpleMesh> MakeAxes(Varnoth::Render::IMaterialResource* material);

}  // namespace Mirevo::SceneTesting
