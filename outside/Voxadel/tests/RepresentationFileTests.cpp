// Representation files loaded through the representation resource system (632996): one node's
// geometry into a mesh buffer with texture channel 0 and named subsets, shared by name, and
// damaged files refused naming the file and line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GrobResourceTestSupport.h"
#include "Voxadel/IMeshBuffer.h"
#include "Voxadel/SimpleMesh.h"

using namespace Varnoth;
using Voxadel::IGrobRepresentation;
using Voxadel::IMeshBuffer;

namespace {

constexpr const char* kPatch = "Dat/Reps/Patch.Representation.qxx";

// Two subsets, the first with a material; the geometry in a folder below the file's own.
const char* const kPatchFile = R"(<Representation>
  <Node name="Patch">
    <Content mesh="Geometry/Patch.obj"/>
    <Material name="Front" effect="Dat/Shaders/GUITexture.fx"/>
    <Material name="Back"/>
  </Node>
</Representation>
)";

// Faces 1 and 3 go to "Front" (the first before any usemtl), face 2 to "Back". Vertices 1, 3 and 4
// each get two texture vertices from their faces.
const char* const kPatchGeometry = R"(# a patch
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0.5

vt 0 0
vt 1 0 0.25
	vt 1 1
f 1/1 2/2 3/3
usemtl Back
f 1/1 3/3 4/2   # a comment
usemtl Front
f 4/3 3/1 1/2
)";

const Math::CPoint3f kPositions[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}};
// A texture vertex given with two numbers reads 0 for its third.
const Math::CPoint3f kTexVertices[] = {{0, 0, 0}, {1, 0, 0.25f}, {1, 1, 0}};
// The file counts from 1 and the mesh from 0, and the last number is the subset, in <Material>
// order. The third face, "f 4/3 3/1 1/2", becomes positions 3, 2, 0 in subset 0 and, in the table
// below, texture vertices 2, 0, 1.
const Voxadel::MeshFace kFaces[] = {{{0, 1, 2}, 0}, {{0, 2, 3}, 1}, {{3, 2, 0}, 0}};
const Voxadel::MeshTexFace kTexFaces[] = {{{0, 1, 2}}, {{0, 2, 1}}, {{2, 0, 1}}};

// The result carries no reference of its own, so it is good only while the representation keeps
// its mesh.
IMeshBuffer* MeshOf(IGrobRepresentation* representation) {
  ICommon* mesh = representation->GetMesh();
  return mesh != nullptr ? static_cast<IMeshBuffer*>(mesh->GetInterface(IMeshBuffer::iid)) : nullptr;
}

Voxadel::CSimpleMesh& BuiltMesh(IMeshBuffer* buffer) {
  AutoPtr<Voxadel::IMeshHolder> holder(AutoPtr<ICommon>(buffer->GetBuiltObject()));
  // The holder goes at the return, so the reference relies on the buffer still keeping its built
  // object. Do not use it past an unload.
  return *holder->GetMesh();
}

}  // namespace

class RepresentationFileTest : public GrobResourceTest {
protected:
  void SetUp() override {
    GrobResourceTest::SetUp();
    StartResources();
  }
};

TEST_F(RepresentationFileTest, ARepresentationLoadsOnceByNameIntoAMeshBufferHoldingItsGeometry) {
  Write(kPatch, kPatchFile);
  Write("Dat/Reps/Geometry/Patch.obj", kPatchGeometry);
  AutoPtr<IGrobRepresentation> representation = LoadRepresentation(kPatch);
  ASSERT_NE(representation.Get(), nullptr);
  // Names differing only in letter case must give the same object, not an equal copy.
  EXPECT_EQ(LoadRepresentation("dat/REPS/patch.representation.qxx").Get(), representation.Get());
  // A file that does not exist answers null without an error, unlike the damaged files further
  // down.
  EXPECT_EQ(LoadRepresentation("Dat/Reps/Missing.Representation.qxx").Get(), nullptr);

  IMeshBuffer* mesh = MeshOf(representation);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(MeshOf(representation), mesh);
  ASSERT_EQ(mesh->GetNumVertices(), 4u);
  for (ULong v = 0; v < 4; ++v) EXPECT_EQ(mesh->GetVertex(v), kPositions[v]) << v;
  ASSERT_EQ(mesh->GetNumTexCoords(0), 3u);
  for (ULong t = 0; t < 3; ++t) EXPECT_EQ(mesh->GetTexCoord(0, t), kTexVertices[t]) << t;
  ASSERT_EQ(mesh->GetNumFaces(), 3u);
  for (ULong f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    const Voxadel::MeshFace face = mesh->GetFace(f);
    const Voxadel::MeshTexFace texFace = mesh->GetTexFace(0, f);
    EXPECT_EQ(face.subset, kFaces[f].subset);
    for (ULong corner = 0; corner < 3; ++corner) {
      EXPECT_EQ(face.v[corner], kFaces[f].v[corner]) << corner;
      EXPECT_EQ(texFace.v[corner], kTexFaces[f].v[corner]) << corner;
    }
  }

  // Subsets in <Material> order, named; only the first has a material.
  Render::IMaterialResource* front = representation->GetMaterial(0);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(representation->GetMaterial(1), nullptr);
  // Subset 1 has no effect and index 2 is past the last subset; both answer null, so null alone
  // does not tell them apart.
  EXPECT_EQ(representation->GetMaterial(2), nullptr);

  // Built at load: vertices 1, 3 and 4 split off a copy for their second texture vertex; every
  // corner carries its own.
  const Voxadel::CSimpleMesh& built = BuiltMesh(mesh);
  // The nine corners name seven different pairs of position and texture vertex: 1/1, 2/2, 3/3,
  // 3/1, 4/2, 4/3 and 1/2. Each pair needs a vertex of its own; 1/1 and 3/3 come up twice and are
  // shared.
  EXPECT_EQ(built.GetNumVertices(), 7u);
  ASSERT_EQ(built.GetNumSubsets(), 2u);
  // The faces of the file that each subset should hold, in order. "Back" has only face 1, and its
  // second entry just fills the array.
  const struct {
    const char* name;
    Render::IMaterialResource* material;
    ULong faces[2];
  } subsets[] = {{"Front", front, {0, 2}}, {"Back", nullptr, {1, 1}}};
  for (ULong s = 0; s < 2; ++s) {
    SCOPED_TRACE(subsets[s].name);
    AutoPtr<Render::IMaterialResource> material;
    ULong first = 0, count = 0, base = 0;
    std::string name;
    ASSERT_TRUE(built.GetMaterial(s, material, first, count, base, name));
    EXPECT_EQ(name, subsets[s].name);
    EXPECT_EQ(material.Get(), subsets[s].material);
    for (ULong i = 0; i < count; ++i) {
      // Three indices make a face. For "Front", i = 4 gives faces[1], which is face 2, and corner
      // 1: position 2 and texture vertex 0, the file's "3/1".
      const ULong face = subsets[s].faces[i / 3], corner = i % 3;
      const std::uint16_t vertex = built.GetIndex(first + i);
      // Compared by value, since the order in which split vertices are numbered is not part of
      // what is tested.
      EXPECT_EQ(built.GetVertex(vertex), kPositions[kFaces[face].v[corner]]) << "face " << face << " corner " << corner;
      EXPECT_EQ(built.GetTexCoord(0, vertex), kTexVertices[kTexFaces[face].v[corner]]) << "face " << face << " corner " << corner;
    }
  }

  // An unload lets the geometry go; the next question loads the file again.
  AutoPtr<Kelm::IResource> resource(representation);
  // The mesh, the built mesh and the front material were fetched before this unload, so the lines
  // below ask the representation again instead of using them.
  resources->ClearDataBase();
  ASSERT_FALSE(resource->IsLoaded());
  // Asking for the mesh is what loads the file again: the resource is unloaded before this line
  // and loaded after it.
  IMeshBuffer* reloaded = MeshOf(representation);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_TRUE(resource->IsLoaded());
  EXPECT_EQ(reloaded->GetNumFaces(), 3u);
  EXPECT_NE(representation->GetMaterial(0), nullptr);
}

namespace {

// One damaged representation: its file and geometry (a good one where the case leaves it empty),
// and what the error starts with (after the case's folder) and holds.
struct DamagedCase {
  const char* name;
  std::string representation;
  std::string geometry;
  // Matched at the very start of the error, so it pins the file and, where given, the line.
  std::string where;
  std::string what;
};

// One triangle with no usemtl, because the default representation lists no <Material> it could
// name.
const char* const kGoodGeometry = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1\n";

std::string RepresentationWith(const std::string& mesh, const std::string& more = "") {
  return "<Representation>\n  <Node name=\"N\">\n    <Content mesh=\"" + mesh + "\"/>\n" + more +
         "  </Node>\n</Representation>\n";
}

std::string ManyPositions(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "v 0 0 0\n";
  return text;
}

}  // namespace

TEST_F(RepresentationFileTest, DamagedFilesAreRefusedNamingTheFileAndLine) {
  // Some cases sit just past a limit. 1e39 would fit a double but not a float, whose largest value
  // is about 3.4e38. The oversized file has 1 << 20 dashes, already 1048576 bytes, and the tags
  // around them take it over. In "1/1/1" the vertex ends at the first slash, so the error quotes
  // the remaining "1/1".
  const DamagedCase cases[] = {
      {"bad number", "", "v 0 0 0\nv 1 zero 0\n", "Case.obj:2: ", "\"zero\" is not a finite number"},
      {"number out of range", "", "v 1e39 0 0\n", "Case.obj:1: ", "\"1e39\" is not a finite number"},
      {"infinite number", "", "vt inf 0\n", "Case.obj:1: ", "not a finite number"},
      {"vertex past the mesh", "", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 4/1\n", "Case.obj:5: ",
       "vertex 4 does not exist (3 given before)"},
      {"vertex 0", "", "v 0 0 0\nvt 0 0\nf 0/1 1/1 1/1\n", "Case.obj:3: ", "vertex 0 does not exist"},
      {"texture vertex past the mesh", "", "v 0 0 0\nvt 0 0\nf 1/1 1/1 1/2\n", "Case.obj:3: ",
       "texture vertex 2 does not exist (1 given before)"},
      {"negative index", "", "v 0 0 0\nvt 0 0\nf -1/1 1/1 1/1\n", "Case.obj:3: ", "\"-1\" is not a vertex number"},
      {"a quad", "", "v 0 0 0\nvt 0 0\nf 1/1 1/1 1/1 1/1\n", "Case.obj:3: ", "a triangle"},
      {"a corner without texture vertex", "", "v 0 0 0\nf 1 1 1\n", "Case.obj:2: ", "names no texture vertex"},
      {"a normal", "", "v 0 0 0\nvt 0 0\nf 1/1/1 1/1 1/1\n", "Case.obj:3: ", "\"1/1\" is not a texture vertex number"},
      {"another statement", "", "v 0 0 0\nvn 0 0 1\n", "Case.obj:2: ", "\"vn\" is not a statement"},
      {"unknown material", "", "usemtl Lining\n", "Case.obj:1: ", "\"Lining\" is none of"},
      {"path leaving the folder", RepresentationWith("../Case.obj"), "", "Case.Representation.qxx:3: ",
       "leaves the representation file's folder"},
      {"path leaving the folder further in", RepresentationWith("Inner/../../Case.obj"), "",
       "Case.Representation.qxx:3: ", "leaves the representation file's folder"},
      {"absolute path", RepresentationWith("/tmp/Case.obj"), "", "Case.Representation.qxx:3: ", "not a path relative"},
      {"missing geometry file", RepresentationWith("Nowhere.obj"), "", "Case.Representation.qxx:3: ",
       "/Nowhere.obj: file not found"},
      {"second node",
       "<Representation>\n  <Node name=\"A\"><Content mesh=\"Case.obj\"/></Node>\n  <Node name=\"B\"/>\n"
       "</Representation>\n",
       "", "Case.Representation.qxx:3: ", "a second <Node>"},
      {"nested node", RepresentationWith("Case.obj", "    <Node name=\"Inner\"/>\n"), "", "Case.Representation.qxx:4: ",
       "a second <Node>"},
      {"morph", RepresentationWith("Case.obj", "    <Morph name=\"Fat\" mesh=\"Fat.obj\"/>\n"), "",
       "Case.Representation.qxx:4: ", "morphs are not read yet"},
      {"same material twice",
       RepresentationWith("Case.obj", "    <Material name=\"M\"/>\n    <Material name=\"M\"/>\n"), "",
       "Case.Representation.qxx:5: ", "a second <Material> named \"M\""},
      {"missing effect", RepresentationWith("Case.obj", "    <Material name=\"M\" effect=\"Dat/Shaders/Missing.fx\"/>\n"),
       "", "Case.Representation.qxx:4: ", "Dat/Shaders/Missing.fx"},
      {"malformed XML", "<Representation>\n  <Node name=\"N\">\n</Representation>\n", "", "Case.Representation.qxx:",
       "malformed XML"},
      {"another root", "<Grob name=\"N\"/>\n", "", "Case.Representation.qxx:1: ", "not <Representation>"},
      {"no content", "<Representation>\n  <Node name=\"N\"/>\n</Representation>\n", "", "Case.Representation.qxx:2: ",
       "no <Content"},
      {"too many positions", "", ManyPositions(0x10001), "Case.obj:65537: ", "more than 65536 positions"},
      {"representation file too large", RepresentationWith("Case.obj", "<!--" + std::string(1 << 20, '-') + "-->"), "",
       "Case.Representation.qxx: ", "more than the 1048576"},
  };
  // Representations are shared by name, so each case gets a folder of its own; otherwise a later
  // case could be handed what an earlier one left.
  int index = 0;
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = "Dat/Bad/" + std::to_string(index++) + "/";
    // Both files are written for each case, so the damaged one is the only thing wrong, except
    // where the path itself is the fault.
    Write(folder + "Case.Representation.qxx", c.representation.empty() ? RepresentationWith("Case.obj") : c.representation);
    Write(folder + "Case.obj", c.geometry.empty() ? kGoodGeometry : c.geometry);
    AutoPtr<IGrobRepresentation> loaded;
    // The result is assigned inside the call, so the check below also shows that a refused file
    // leaves no representation behind.
    const std::string error = ErrorOf([&] { loaded = LoadRepresentation(folder + "Case.Representation.qxx"); });
    EXPECT_EQ(loaded.Get(), nullptr);
    // For the first case the error has to begin "Dat/Bad/0/Case.obj:2: ", naming the geometry file
    // and not the representation that asked for it.
    EXPECT_EQ(error.rfind(folder + c.where, 0), 0u) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
  }
  // Each case's files unharmed load.
  Write("Dat/Bad/Good/Case.Representation.qxx", RepresentationWith("./Case.obj"));
  Write("Dat/Bad/Good/Case.obj", kGoodGeometry);
  // A path starting with "./" stays in the folder and is accepted, while the cases with ".." that
  // climb out of it are refused.
  EXPECT_NE(LoadRepresentation("Dat/Bad/Good/Case.Representation.qxx").Get(), nullptr);
}
