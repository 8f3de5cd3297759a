/*
 * Turns plain test data into drawable objects of the scene library and the viewport. Each maker
 * follows one pattern: create the object, set its counts, fill the elements, set the material, and
 * fill the render buffers last, once the data is in place. The returned pointer holds the only
 * reference taken here.
 */
#include "SceneObjects.h"

#include "ErrorHandler.h"
#include "SceneContents.h"

namespace Mirevo::SceneTesting {

using namespace Varnoth;

namespace {

template <class T>
AutoPtr<T> Made() {
  AutoPtr<T> made(new T);
  // Must follow the line above: the pointer already holds its own reference, so this drop leaves
  // one and not zero.
  made->Release();  // the construction's own reference
  return made;
}

}  // namespace

AutoPtr<Voxadel::CSimpleMesh> MakeSimpleMesh(const TestMeshes::CTestMesh& mesh, Render::IMaterialResource* material) {
  // 65536 vertices still pass, as their highest index is 65535; the narrowing cast of the indices
  // below depends on this limit.
  if (mesh.positions.size() > 0x10000) Raise("A test mesh of more vertices than 16-bit indices name");
  AutoPtr<Voxadel::CSimpleMesh> made = Made<Voxadel::CSimpleMesh>();
  made->SetPrimitiveType(Render::eTriangleList);
  made->SetNumVertices(static_cast<ULong>(mesh.positions.size()));
  made->SetNumColorChannels(1);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    made->SetVertex(static_cast<ULong>(i), mesh.positions[i]);
    // A colour list that is not empty must have an entry for each position.
    made->SetColor(0, static_cast<ULong>(i), mesh.colours.empty() ? 0xFFFFFFFFu : mesh.colours[i]);
  }
  made->SetNumIndices(static_cast<ULong>(mesh.indices.size()));
  for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
    made->SetIndex(static_cast<ULong>(i), static_cast<std::uint16_t>(mesh.indices[i]));
  }
  made->SetMaterial(material);
  made->CreateRenderBuffers();
  return made;
}

AutoPtr<Voxadel::CPoint3Vector> MakeSprites(const std::vector<Math::CPoint3f>& points, std::uint32_t colour,
                                            Render::IMaterialResource* material) {
  AutoPtr<Voxadel::CPoint3Vector> made = Made<Voxadel::CPoint3Vector>();
  made->SetNumPoints(static_cast<ULong>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    made->SetPoint(static_cast<ULong>(i), points[i]);
    made->SetColor(static_cast<ULong>(i), colour);
  }
  made->SetMaterial(material);
  made->CreateRenderBuffers();
  return made;
}

AutoPtr<CSuperSimpleMesh> MakeAxes(Render::IMaterialResource* material) {
  AutoPtr<CSuperSimpleMesh> axes = Made<CSuperSimpleMesh>();
  axes->Init(false, true);
  axes->SetPrimitiveType(Render::eLineList);
  axes->SetNumColorChannels(1);
  axes->SetNumVertices(6);
  axes->SetNumIndices(6);
  for (ULong axis = 0; axis < 3; ++axis) {
    // The origin is repeated for each axis because colour belongs to the vertex: axis 1 fills
    // vertices 2 and 3, both in its own colour.
    axes->SetVertex(2 * axis, Math::CPoint3f{0, 0, 0});
    axes->SetVertex(2 * axis + 1, kAxes[axis].end);
    for (ULong end = 2 * axis; end < 2 * axis + 2; ++end) {
      axes->SetColor(0, end, kAxes[axis].colour);
      axes->SetIndex(end, static_cast<Word>(end));
    }
  }
  axes->SetMaterial(material);
  axes->FillRenderBuffers();
  return axes;
}

}  // namespace Mirevo::SceneTesting
