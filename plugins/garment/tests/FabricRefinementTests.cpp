// The fabric's edge refinement over real mesh buffers: which edge is split and in what order, the
// faces, texture coordinates, edge flags, face origins and vertex values it leaves, edges that
// more than two faces share or that two faces run the same way, bad input, and a larger mesh that
// must stay whole when refined until no edge is too long.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "GarmentKernel.h"
#include "Voxadel/IMeshBuffer.h"
#include "Voxadel/SimpleMesh.h"
#include "fabric/FabricRefinement.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using Voxadel::IMeshBuffer;
using Voxadel::MeshFace;
using Voxadel::MeshTexFace;

constexpr ULong kMeshBufferClass = 704804;
constexpr ULong kNoLimit = std::numeric_limits<ULong>::max();

// A face: its corners, its subset, and the flags of its three edges.
struct Face {
  std::vector<ULong> v;
  ULong subset = 0;
  std::vector<int> flags = {0, 0, 0};
  bool operator==(const Face&) const = default;
};

void PrintTo(const Face& face, std::ostream* out) {
  *out << "{" << face.v[0] << ", " << face.v[1] << ", " << face.v[2] << " / " << face.subset << " / flags "
       << face.flags[0] << face.flags[1] << face.flags[2] << "}";
}

// What a test mesh holds. Without texture faces of its own, each corner uses the coordinate of the
// same index as its vertex.
struct Mesh {
  std::vector<CPoint3f> positions;
  std::vector<Face> faces;
  std::vector<CPoint3f> texCoords;
  std::vector<std::vector<ULong>> texFaces;
};

// Two triangles on the shared edge from (-1, 0, 0) to (1, 0, 0), of length 2; their four other
// edges are sqrt 2 long. Face 0 runs the edge 0 -> 1, face 1 runs it back.
Mesh TwoTriangles() {
  Mesh mesh;
  mesh.positions = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  mesh.faces = {{{0, 1, 2}, 2}, {{1, 0, 3}, 5}};
  return mesh;
}

// What the two triangles become after the one split of their shared edge: the midpoint is vertex 4,
// and the four faces around it keep the subsets of the faces they were cut from.
const std::vector<Face> kTwoTrianglesSplit = {{{0, 4, 2}, 2}, {{4, 0, 3}, 5}, {{4, 1, 2}, 2}, {{1, 4, 3}, 5}};

// Three faces on one edge 0 -> 1 (a fin): two run it the same way, the third back.
Mesh Fin() {
  Mesh mesh;
  mesh.positions = {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}, {2, 0, 1}, {2, -1, 0}};
  mesh.faces = {{{0, 1, 2}}, {{0, 1, 3}}, {{1, 0, 4}}};
  return mesh;
}

// Two faces that both run the edge 0 -> 1.
Mesh SameWay() {
  Mesh mesh;
  mesh.positions = {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}, {2, -1, 0}};
  mesh.faces = {{{0, 1, 2}}, {{0, 1, 3}}};
  return mesh;
}

// Two separate triangles whose longest edges are equally long: face 0's in its slot 2, face 1's in
// its slot 0.
Mesh TwoEqualEdges() {
  Mesh mesh;
  mesh.positions = {{0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {10, 0, 0}, {13, 0, 0}, {11, 1, 0}};
  mesh.faces = {{{2, 1, 0}}, {{3, 4, 5}}};
  return mesh;
}

// One triangle whose two legs (slots 1 and 2) are equally long, longer than its base.
Mesh TwoEqualLegs() {
  Mesh mesh;
  mesh.positions = {{0, 0, 0}, {2, 0, 0}, {1, 3, 0}};
  mesh.faces = {{{0, 1, 2}}};
  return mesh;
}

// A right triangle with its hypotenuse (5) in slot 0 and the leg of 4 in slot 1: the first split
// moves the leg to the appended face, where the leg's record must find it.
Mesh MovedLeg() {
  Mesh mesh;
  mesh.positions = {{0, 3, 0}, {4, 0, 0}, {0, 0, 0}};
  mesh.faces = {{{0, 1, 2}}};
  return mesh;
}

// A triangle whose three corners lie on one point: every edge is 0 long, and so are its halves.
Mesh Collapsed() {
  Mesh mesh;
  mesh.positions = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  mesh.faces = {{{0, 1, 2}}};
  return mesh;
}

class FabricRefinementTest : public GarmentKernel {
protected:
  AutoPtr<IMeshBuffer> Make(const Mesh& shape) {
    AutoPtr<IMeshBuffer> mesh = GarmentKernel::Make<IMeshBuffer>(kMeshBufferClass);
    mesh->SetEdgeFlagMode(true);
    mesh->SetNumTexChannels(1);
    for (const CPoint3f& p : shape.positions) mesh->AddVertex(p);
    const std::vector<CPoint3f>& texCoords = shape.texCoords.empty() ? shape.positions : shape.texCoords;
    for (const CPoint3f& t : texCoords) mesh->AddTexCoord(0, t);
    for (std::size_t f = 0; f < shape.faces.size(); ++f) {
      const Face& face = shape.faces[f];
      const ULong index = mesh->AddFace({{face.v[0], face.v[1], face.v[2]}, face.subset});
      const std::vector<ULong>& tex = shape.texFaces.empty() ? face.v : shape.texFaces[f];
      mesh->SetTexFace(0, index, {{tex[0], tex[1], tex[2]}});
      for (ULong e = 0; e < 3; ++e) {
        if (face.flags[e] != 0) mesh->SetFaceEdgeFlag(index, e, 1);
      }
    }
    return mesh;
  }

  // Refines the shape's mesh with origins 100 + face and values 10 × vertex.
  AutoPtr<IMeshBuffer> Refined(const Mesh& shape, float length, ULong splits) {
    AutoPtr<IMeshBuffer> mesh = Make(shape);
    origins.clear();
    values.clear();
    for (std::size_t f = 0; f < shape.faces.size(); ++f) origins.push_back(100 + ULong(f));
    for (std::size_t v = 0; v < shape.positions.size(); ++v) values.push_back(10.0f * float(v));
    Mirevo::RefineFabricMesh(*mesh, origins, values, length, splits);
    return mesh;
  }

  static std::vector<Face> Faces(IMeshBuffer& mesh) {
    std::vector<Face> faces;
    for (ULong f = 0; f < mesh.GetNumFaces(); ++f) {
      const MeshFace face = mesh.GetFace(f);
      faces.push_back({{face.v[0], face.v[1], face.v[2]},
                       face.subset,
                       {mesh.GetFaceEdgeFlag(f, 0), mesh.GetFaceEdgeFlag(f, 1), mesh.GetFaceEdgeFlag(f, 2)}});
    }
    return faces;
  }

  static std::vector<CPoint3f> Positions(IMeshBuffer& mesh) {
    std::vector<CPoint3f> positions;
    for (ULong v = 0; v < mesh.GetNumVertices(); ++v) positions.push_back(mesh.GetVertex(v));
    return positions;
  }

  // The texture coordinate at each corner of each face.
  static std::vector<std::vector<CPoint3f>> CornerTexCoords(IMeshBuffer& mesh) {
    std::vector<std::vector<CPoint3f>> corners;
    for (ULong f = 0; f < mesh.GetNumFaces(); ++f) {
      const MeshTexFace tex = mesh.GetTexFace(0, f);
      corners.push_back({mesh.GetTexCoord(0, tex.v[0]), mesh.GetTexCoord(0, tex.v[1]), mesh.GetTexCoord(0, tex.v[2])});
    }
    return corners;
  }

  static ULong BuiltFaces(IMeshBuffer& mesh) {
    AutoPtr<Voxadel::IMeshHolder> holder(AutoPtr<ICommon>(mesh.GetBuiltObject()));
    return holder->GetMesh()->GetNumIndices() / 3;
  }

  std::vector<ULong> origins;
  std::vector<float> values;
};

// ---- Which edges are split, in what order, into which faces ----

struct SplitCase {
  const char* name;
  Mesh (*shape)();
  float length;
  ULong splits;
  std::vector<CPoint3f> added;  // the new vertices, in order
  std::vector<Face> faces;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class RefinementSplits : public FabricRefinementTest, public testing::WithParamInterface<SplitCase> {};

TEST_P(RefinementSplits, SplitsTheLongestEdgesIntoTheseFaces) {
  const SplitCase& c = GetParam();
  const Mesh shape = c.shape();
  AutoPtr<IMeshBuffer> mesh = Refined(shape, c.length, c.splits);
  std::vector<CPoint3f> expected = shape.positions;
  expected.insert(expected.end(), c.added.begin(), c.added.end());
  EXPECT_EQ(Positions(*mesh), expected);
  EXPECT_EQ(Faces(*mesh), c.faces);
  EXPECT_EQ(BuiltFaces(*mesh), c.faces.size()) << "the mesh is built again at the end";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefinementSplits,
    testing::Values(
        // The shared edge (2) is the longest; afterwards every edge is at most sqrt 2 < 1.5.
        SplitCase{"TwoTriangles", TwoTriangles, 1.5f, kNoLimit, {{0, 0, 0}}, kTwoTrianglesSplit},
        // Every edge is long, but one split is allowed.
        SplitCase{"OneSplitAllowed", TwoTriangles, 0.1f, 1, {{0, 0, 0}}, kTwoTrianglesSplit},
        SplitCase{"NoSplitAllowed", TwoTriangles, 0.1f, 0, {}, TwoTriangles().faces},
        SplitCase{"NoEdgeTooLong", TwoTriangles, 2.0f, kNoLimit, {}, TwoTriangles().faces},
        // Equally long: the edge of the higher face goes first, though its slot is lower.
        SplitCase{"TieHigherFace", TwoEqualEdges, 1.0f, 1, {{11.5f, 0, 0}}, {{{2, 1, 0}}, {{3, 6, 5}}, {{6, 4, 5}}}},
        // Equally long in one face: the higher slot goes first (the leg from (1, 3) to the origin).
        SplitCase{"TieHigherSlot", TwoEqualLegs, 1.0f, 1, {{0.5f, 1.5f, 0}}, {{{3, 1, 2}}, {{3, 0, 1}}}},
        // The leg's record was taken at the start, in face 0's slot 1; the first split moved the leg
        // to face 1, and the record follows it there.
        SplitCase{"RecordFollowsItsEdge", MovedLeg, 3.5f, kNoLimit, {{2, 1.5f, 0}, {2, 0, 0}},
                  {{{0, 3, 2}}, {{3, 1, 4}}, {{4, 2, 3}}}},
        // The fin's edge is a border of each of its three faces: three midpoints, one per face, the
        // last face first.
        SplitCase{"EdgeOfThreeFaces", Fin, 3.0f, kNoLimit, {{2, 0, 0}, {2, 0, 0}, {2, 0, 0}},
                  {{{0, 7, 2}}, {{0, 6, 3}}, {{1, 5, 4}}, {{5, 0, 4}}, {{6, 1, 3}}, {{7, 1, 2}}}},
        SplitCase{"EdgeRunTheSameWayByTwo", SameWay, 3.0f, kNoLimit, {{2, 0, 0}, {2, 0, 0}},
                  {{{0, 5, 2}}, {{0, 4, 3}}, {{4, 1, 3}}, {{5, 1, 2}}}},
        // Edges of length 0 are never too long, whatever the budget.
        SplitCase{"ZeroLengthEdgesStay", Collapsed, 0.001f, kNoLimit, {}, {{{0, 1, 2}}}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// ---- What the new faces and vertices carry ----

TEST_F(FabricRefinementTest, AppendedFacesTakeTheOriginOfTheFaceTheyWereCutFrom) {
  Refined(TwoTriangles(), 1.5f, kNoLimit);
  EXPECT_EQ(origins, (std::vector<ULong>{100, 101, 100, 101}));

  // Several generations: every face's origin is the face its area came from.
  Mesh shape = TwoTriangles();
  AutoPtr<IMeshBuffer> mesh = Refined(shape, 0.3f, kNoLimit);
  ASSERT_EQ(origins.size(), mesh->GetNumFaces());
  const std::vector<CPoint3f> positions = Positions(*mesh);
  for (ULong f = 0; f < mesh->GetNumFaces(); ++f) {
    const MeshFace face = mesh->GetFace(f);
    const float y = (positions[face.v[0]].y + positions[face.v[1]].y + positions[face.v[2]].y) / 3.0f;
    EXPECT_EQ(origins[f], y > 0 ? 100u : 101u) << "face " << f;  // face 0 lies above the x axis
  }
}

TEST_F(FabricRefinementTest, NewVerticesTakeTheMeanValueOfTheEdgeEnds) {
  AutoPtr<IMeshBuffer> mesh = Refined(TwoTriangles(), 1.5f, kNoLimit);
  EXPECT_EQ(values, (std::vector<float>{0, 10, 20, 30, 5}));

  // A longer list (a geometry-only rebuild that left fewer vertices): the value lands on the new
  // vertex's own index.
  AutoPtr<IMeshBuffer> longer = Make(TwoTriangles());
  std::vector<ULong> twoOrigins = {0, 0};
  std::vector<float> sixValues = {2, 4, 6, 8, 99, 99};
  Mirevo::RefineFabricMesh(*longer, twoOrigins, sixValues, 1.5f, kNoLimit);
  EXPECT_EQ(sixValues, (std::vector<float>{2, 4, 6, 8, 3, 99}));
}

// Lists shorter than the mesh, and a face naming a texture coordinate the mesh does not have
// (found only once there is something to split): an error, and the mesh and the lists unchanged.
TEST_F(FabricRefinementTest, BadInputRaisesAndChangesNothing) {
  Mesh pastTheCoordinates = TwoTriangles();
  pastTheCoordinates.texFaces = {{0, 1, 2}, {1, 0, 9}};
  struct Case {
    const char* name;
    Mesh shape;
    std::vector<ULong> origins;
    std::vector<float> values;
  };
  const Case cases[] = {{"values", TwoTriangles(), {0, 0}, {0, 0, 0}},
                        {"origins", TwoTriangles(), {0}, {0, 0, 0, 0}},
                        {"texture coordinate", pastTheCoordinates, {0, 0}, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoPtr<IMeshBuffer> mesh = Make(c.shape);
    std::vector<ULong> faceOrigins = c.origins;
    std::vector<float> vertexValues = c.values;
    EXPECT_THROW(Mirevo::RefineFabricMesh(*mesh, faceOrigins, vertexValues, 1.5f, kNoLimit), std::out_of_range);
    EXPECT_EQ(Faces(*mesh), c.shape.faces);
    EXPECT_EQ(mesh->GetNumVertices(), 4u);
    EXPECT_EQ(mesh->GetNumTexCoords(0), 4u);
    EXPECT_EQ(faceOrigins, c.origins);
    EXPECT_EQ(vertexValues, c.values);
  }
}

// No edge can be made no longer than a limit of 0 or below (or NaN): the refinement would never end,
// so such a limit is refused and nothing changes.
TEST_F(FabricRefinementTest, ALimitNotAboveZeroIsRefused) {
  for (const float limit : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(limit);
    AutoPtr<IMeshBuffer> mesh = Make(TwoTriangles());
    std::vector<ULong> faceOrigins{100, 101};
    std::vector<float> vertexValues{0, 0, 0, 0};
    EXPECT_THROW(Mirevo::RefineFabricMesh(*mesh, faceOrigins, vertexValues, limit, 3), std::invalid_argument);
    EXPECT_EQ(Faces(*mesh), TwoTriangles().faces);
    EXPECT_EQ(faceOrigins, (std::vector<ULong>{100, 101}));
  }
}

TEST_F(FabricRefinementTest, TextureCoordinatesAreSplitOnEachSideOfASeam) {
  // Without a seam both sides share the one new coordinate.
  AutoPtr<IMeshBuffer> plain = Refined(TwoTriangles(), 1.5f, kNoLimit);
  EXPECT_EQ(plain->GetNumTexCoords(0), 5u);
  const std::vector<std::vector<CPoint3f>> plainCorners = CornerTexCoords(*plain);
  for (const std::vector<CPoint3f>& corners : plainCorners) {
    for (const CPoint3f& t : corners) EXPECT_TRUE(t == CPoint3f(0, 0, 0) || t.x * t.x + t.y * t.y == 1.0f);
  }

  // Face 1 maps the shared edge to other coordinates: the split adds two, one per side.
  Mesh seam = TwoTriangles();
  seam.texCoords = {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0, 2, 0}, {1, 2, 0}, {0.5f, 3, 0}};
  seam.texFaces = {{0, 1, 2}, {4, 3, 5}};
  AutoPtr<IMeshBuffer> mesh = Refined(seam, 1.5f, kNoLimit);
  EXPECT_EQ(mesh->GetNumTexCoords(0), 8u);
  const std::vector<std::vector<CPoint3f>> expected = {
      {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}},  // (A, m, C)
      {{0.5f, 2, 0}, {0, 2, 0}, {0.5f, 3, 0}},  // (m, A, D) on the other side of the seam
      {{0.5f, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}},  // (m, B, C)
      {{1, 2, 0}, {0.5f, 2, 0}, {0.5f, 3, 0}},  // (B, m, D)
  };
  EXPECT_EQ(CornerTexCoords(*mesh), expected);
}

TEST_F(FabricRefinementTest, SplitEdgesKeepTheirFlagsAndNewInnerEdgesHaveNone) {
  // The shared edge flagged on both sides, the border 1 -> 2 flagged on face 0, 3 -> 1 on face 1.
  Mesh shape = TwoTriangles();
  shape.faces[0].flags = {1, 1, 0};
  shape.faces[1].flags = {1, 0, 1};
  AutoPtr<IMeshBuffer> mesh = Refined(shape, 1.5f, kNoLimit);
  const std::vector<Face> expected = {{{0, 4, 2}, 2, {1, 0, 0}},   // A-m flagged, m-C new
                                      {{4, 0, 3}, 5, {1, 0, 0}},   // m-A flagged, D-m new
                                      {{4, 1, 2}, 2, {1, 1, 0}},   // m-B flagged, B-C kept, C-m new
                                      {{1, 4, 3}, 5, {1, 0, 1}}};  // B-m flagged, m-D new, D-B kept
  EXPECT_EQ(Faces(*mesh), expected);

  // A mesh whose edge flag mode is off has no flags to carry.
  AutoPtr<IMeshBuffer> unflagged = Make(TwoTriangles());
  unflagged->SetEdgeFlagMode(false);
  std::vector<ULong> twoOrigins = {0, 0};
  std::vector<float> fourValues = {0, 0, 0, 0};
  Mirevo::RefineFabricMesh(*unflagged, twoOrigins, fourValues, 1.5f, kNoLimit);
  EXPECT_EQ(Faces(*unflagged), kTwoTrianglesSplit);
}

// ---- A larger mesh refined until no edge is too long ----

// A bumpy sheet of n × n squares, each cut into two triangles along alternating diagonals, with
// texture coordinates equal to (x, y) and a subset per row.
Mesh Sheet(int n) {
  Mesh mesh;
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float x = float(i) + 0.3f * float((i * 7 + j * 3) % 5) / 5.0f;
      const float y = float(j) + 0.3f * float((i * 3 + j * 11) % 7) / 7.0f;
      mesh.positions.push_back({x, y, 0.25f * float((i + 2 * j) % 3)});
      mesh.texCoords.push_back({x, y, 0});
    }
  }
  auto at = [n](int i, int j) { return ULong(j * (n + 1) + i); };
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const ULong a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      if ((i + j) % 2 == 0) {
        mesh.faces.push_back({{a, b, c}, ULong(j)});
        mesh.faces.push_back({{a, c, d}, ULong(j)});
      } else {
        mesh.faces.push_back({{a, b, d}, ULong(j)});
        mesh.faces.push_back({{b, c, d}, ULong(j)});
      }
    }
  }
  return mesh;
}

float Distance(const CPoint3f& a, const CPoint3f& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST_F(FabricRefinementTest, ARefinedSheetHasNoLongEdgeAndStaysWhole) {
  const int n = 6;
  const float limit = 0.4f;
  const Mesh shape = Sheet(n);
  AutoPtr<IMeshBuffer> mesh = Refined(shape, limit, kNoLimit);
  const std::vector<CPoint3f> positions = Positions(*mesh);
  const std::vector<Face> faces = Faces(*mesh);
  ASSERT_GT(faces.size(), shape.faces.size() * 8);

  // Every inner edge is run once each way, and the border keeps its length: no face was left
  // with a corner in the middle of a neighbour's edge.
  std::map<std::pair<ULong, ULong>, int> runs;
  for (const Face& face : faces) {
    for (int e = 0; e < 3; ++e) {
      const ULong a = face.v[e], b = face.v[(e + 1) % 3];
      EXPECT_LE(Distance(positions[a], positions[b]), limit);
      EXPECT_EQ(++runs[std::make_pair(a, b)], 1) << a << " -> " << b;
    }
  }
  double border = 0;
  for (const auto& [edge, count] : runs) {
    if (runs.count({edge.second, edge.first}) == 0) border += Distance(positions[edge.first], positions[edge.second]);
  }
  double shapeBorder = 0;
  for (const Face& face : shape.faces) {
    for (int e = 0; e < 3; ++e) {
      const ULong a = face.v[e], b = face.v[(e + 1) % 3];
      bool shared = false;
      for (const Face& other : shape.faces) {
        for (int k = 0; k < 3; ++k) shared = shared || (other.v[k] == b && other.v[(k + 1) % 3] == a);
      }
      if (!shared) shapeBorder += Distance(shape.positions[a], shape.positions[b]);
    }
  }
  EXPECT_NEAR(border, shapeBorder, 1e-3);

  // Each face keeps the subset and the origin of the face whose area it covers, and each corner's
  // texture coordinate and value still follow its position.
  const std::vector<std::vector<CPoint3f>> texCorners = CornerTexCoords(*mesh);
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const Face& source = shape.faces[origins[f] - 100];
    EXPECT_EQ(faces[f].subset, source.subset);
    for (int k = 0; k < 3; ++k) {
      const CPoint3f& p = positions[faces[f].v[k]];
      EXPECT_NEAR(texCorners[f][k].x, p.x, 1e-5);
      EXPECT_NEAR(texCorners[f][k].y, p.y, 1e-5);
    }
    // The centroid lies in the source face (in the plane, with a small margin).
    const CPoint3f& a = shape.positions[source.v[0]];
    const CPoint3f& b = shape.positions[source.v[1]];
    const CPoint3f& c = shape.positions[source.v[2]];
    const float cx = (positions[faces[f].v[0]].x + positions[faces[f].v[1]].x + positions[faces[f].v[2]].x) / 3;
    const float cy = (positions[faces[f].v[0]].y + positions[faces[f].v[1]].y + positions[faces[f].v[2]].y) / 3;
    auto side = [&](const CPoint3f& p, const CPoint3f& q) { return (q.x - p.x) * (cy - p.y) - (q.y - p.y) * (cx - p.x); };
    EXPECT_GE(side(a, b), -1e-4f) << "face " << f;
    EXPECT_GE(side(b, c), -1e-4f) << "face " << f;
    EXPECT_GE(side(c, a), -1e-4f) << "face " << f;
  }
  ASSERT_EQ(values.size(), positions.size());
}

}  // namespace
