// Longest-edge bisection over the render mesh's own arrays. Half-edges are numbered 3 × face + slot
// (slot e runs from corner e to corner e + 1). Adjacency is built once, from a bucket of half-edges
// per lower vertex, and kept up to date by every split; records are never re-measured (vertices
// never move, so an edge keeps its length), and an old record finds where its edge moved through
// the representative table.
#include "fabric/FabricRefinement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "Math/Point.h"
#include "Voxadel/IMeshBuffer.h"

namespace Mirevo {

namespace {

using Varnoth::ULong;
using Varnoth::Math::CPoint3f;
using Varnoth::Voxadel::IMeshBuffer;
using Varnoth::Voxadel::MeshFace;
using Varnoth::Voxadel::MeshTexFace;
using HalfEdge = std::uint32_t;

constexpr HalfEdge kBorder = 0xFFFFFFFFu;

HalfEdge Half(ULong face, ULong slot) { return face * 3 + slot; }
ULong FaceOf(HalfEdge half) { return half / 3; }
ULong SlotOf(HalfEdge half) { return half % 3; }
ULong Next(ULong slot) { return slot == 2 ? 0 : slot + 1; }
ULong Previous(ULong slot) { return slot == 0 ? 2 : slot - 1; }

// Summed in single precision, the root taken in double.
float Length(const CPoint3f& a, const CPoint3f& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  float sum = 0.0f;
  sum += dx * dx;
  sum += dy * dy;
  sum += dz * dz;
  return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

CPoint3f Midpoint(const CPoint3f& a, const CPoint3f& b) {
  return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}

// An edge waiting to be split: longest first, then the higher face, then the higher slot.
struct EdgeRecord {
  ULong face;
  ULong slot;
  float length;
  bool operator==(const EdgeRecord&) const = default;
};

bool ComesAfter(const EdgeRecord& a, const EdgeRecord& b) {
  if (a.length != b.length) return a.length < b.length;
  if (a.face != b.face) return a.face < b.face;
  return a.slot < b.slot;
}

// A heap in the records' order that hands out a record stored twice only once.
class CEdgeQueue {
public:
  void Reserve(std::size_t count) { m_heap.reserve(count); }
  void AddUnordered(const EdgeRecord& record) { m_heap.push_back(record); }
  void Order() { std::make_heap(m_heap.begin(), m_heap.end(), ComesAfter); }
  void Add(const EdgeRecord& record) {
    m_heap.push_back(record);
    std::push_heap(m_heap.begin(), m_heap.end(), ComesAfter);
  }
  bool Empty() const { return m_heap.empty(); }
  EdgeRecord Take() {
    const EdgeRecord first = m_heap.front();
    do {
      std::pop_heap(m_heap.begin(), m_heap.end(), ComesAfter);
      m_heap.pop_back();
    } while (!m_heap.empty() && m_heap.front() == first);
    return first;
  }

private:
  std::vector<EdgeRecord> m_heap;
};

// What one split reads of one side of the edge: the face, its texture face and its edge flags.
struct Side {
  ULong face;
  ULong slot;
  MeshFace corners;
  MeshTexFace tex;
  bool flags[3];
};

class CRefinement {
public:
  CRefinement(IMeshBuffer& mesh, std::vector<ULong>& faceOrigins, std::vector<float>& vertexValues, float limit)
      : m_mesh(mesh), m_origins(faceOrigins), m_values(vertexValues), m_limit(limit) {}

  void SetUp();
  void Run(ULong maximumSplits);

private:
  void ReadMesh();
  void PairHalfEdges();
  void PairGroup(HalfEdge* first, HalfEdge* last);
  void Queue(ULong face, ULong slot, float length) {
    if (length > m_limit) m_queue.Add({face, slot, length});
  }
  HalfEdge Representative(HalfEdge half) const;
  Side ReadSide(HalfEdge half);
  void Split(HalfEdge half);
  void SplitShared(const Side& near, const Side& far);
  void SplitBorder(const Side& near);
  ULong AddMidpoint(ULong a, ULong b);
  ULong AddTexMidpoint(ULong a, ULong b);
  ULong AppendFace(const MeshFace& corners, const MeshTexFace& tex, ULong origin);
  void SetOrigin(ULong face, ULong origin);
  void MoveOuterEdge(const Side& side, ULong outerSlot, HalfEdge movedTo);
  void ClearFlag(const Side& side, ULong slot);
  void SetFlag(ULong face, ULong slot, bool flag);

  IMeshBuffer& m_mesh;
  std::vector<ULong>& m_origins;
  std::vector<float>& m_values;
  const float m_limit;
  std::vector<CPoint3f> m_positions;
  std::vector<MeshFace> m_faces;
  std::vector<HalfEdge> m_twins;            // kBorder on a border
  std::vector<HalfEdge> m_representatives;  // itself, the twin, or where the edge moved
  CEdgeQueue m_queue;
};

void CRefinement::SetUp() {
  ReadMesh();
  PairHalfEdges();
}

void CRefinement::ReadMesh() {
  const ULong vertices = m_mesh.GetNumVertices();
  const ULong faces = m_mesh.GetNumFaces();
  if (m_values.size() < vertices) {
    throw std::out_of_range("RefineFabricMesh: " + std::to_string(m_values.size()) + " vertex values for " +
                            std::to_string(vertices) + " vertices");
  }
  if (m_origins.size() < faces) {
    throw std::out_of_range("RefineFabricMesh: " + std::to_string(m_origins.size()) + " face origins for " +
                            std::to_string(faces) + " faces");
  }
  m_positions.resize(vertices);
  for (ULong v = 0; v < vertices; ++v) m_positions[v] = m_mesh.GetVertex(v);
  m_faces.resize(faces);
  for (ULong f = 0; f < faces; ++f) {
    m_faces[f] = m_mesh.GetFace(f);
    for (ULong corner : m_faces[f].v) {
      if (corner >= vertices) {
        throw std::out_of_range("RefineFabricMesh: face " + std::to_string(f) + " names vertex " +
                                std::to_string(corner) + " of " + std::to_string(vertices));
      }
    }
  }
}

// Every half-edge goes into the bucket of its lower vertex, in half-edge order; a bucket's
// half-edges with the same upper vertex are one edge.
void CRefinement::PairHalfEdges() {
  const std::size_t halves = m_faces.size() * 3;
  m_twins.assign(halves, kBorder);
  m_representatives.assign(halves, kBorder);
  std::vector<ULong> lower(halves);
  std::vector<ULong> start(m_positions.size() + 1, 0);
  for (HalfEdge h = 0; h < halves; ++h) {
    const MeshFace& face = m_faces[FaceOf(h)];
    lower[h] = std::min(face.v[SlotOf(h)], face.v[Next(SlotOf(h))]);
    ++start[lower[h] + 1];
  }
  for (std::size_t v = 0; v < m_positions.size(); ++v) start[v + 1] += start[v];
  std::vector<HalfEdge> bucketed(halves);
  std::vector<ULong> fill(start.begin(), start.end() - 1);
  for (HalfEdge h = 0; h < halves; ++h) bucketed[fill[lower[h]]++] = h;
  m_queue.Reserve(halves);
  for (std::size_t v = 0; v < m_positions.size(); ++v) PairGroup(bucketed.data() + start[v], bucketed.data() + start[v + 1]);
  m_queue.Order();
}

// One vertex's bucket, sorted by upper vertex and then half-edge: each run of one upper vertex is
// one edge. Exactly two half-edges of two faces running opposite ways are twins, the first one
// representing the edge; any other edge is a border of each face that has it, each of its
// half-edges representing itself.
void CRefinement::PairGroup(HalfEdge* first, HalfEdge* last) {
  auto upper = [&](HalfEdge h) {
    const MeshFace& face = m_faces[FaceOf(h)];
    return std::max(face.v[SlotOf(h)], face.v[Next(SlotOf(h))]);
  };
  auto from = [&](HalfEdge h) { return m_faces[FaceOf(h)].v[SlotOf(h)]; };
  std::sort(first, last, [&](HalfEdge x, HalfEdge y) {
    const ULong ux = upper(x), uy = upper(y);
    return ux != uy ? ux < uy : x < y;
  });
  for (HalfEdge* run = first; run != last;) {
    HalfEdge* end = run + 1;
    while (end != last && upper(*end) == upper(*run)) ++end;
    const bool twins = end - run == 2 && from(run[0]) != from(run[1]) && FaceOf(run[0]) != FaceOf(run[1]);
    if (twins) {
      m_twins[run[0]] = run[1];
      m_twins[run[1]] = run[0];
      m_representatives[run[1]] = run[0];
    }
    for (HalfEdge* member = run; member != end; ++member) {
      if (twins && member != run) continue;
      m_representatives[*member] = *member;
      const MeshFace& face = m_faces[FaceOf(*member)];
      const float length = Length(m_positions[face.v[SlotOf(*member)]], m_positions[face.v[Next(SlotOf(*member))]]);
      if (length > m_limit) m_queue.AddUnordered({FaceOf(*member), SlotOf(*member), length});
    }
    run = end;
  }
}

void CRefinement::Run(ULong maximumSplits) {
  for (ULong splits = 0; splits < maximumSplits && !m_queue.Empty(); ++splits) {
    const EdgeRecord record = m_queue.Take();
    Split(Representative(Half(record.face, record.slot)));
  }
}

HalfEdge CRefinement::Representative(HalfEdge half) const {
  while (m_representatives.at(half) != half) half = m_representatives[half];
  return half;
}

Side CRefinement::ReadSide(HalfEdge half) {
  Side side{FaceOf(half), SlotOf(half), m_faces.at(FaceOf(half)), m_mesh.GetTexFace(0, FaceOf(half)), {}};
  for (ULong slot = 0; slot < 3; ++slot) side.flags[slot] = m_mesh.GetFaceEdgeFlag(side.face, slot);
  return side;
}

void CRefinement::Split(HalfEdge half) {
  const Side near = ReadSide(half);
  const HalfEdge twin = m_twins[half];
  if (twin == kBorder) {
    SplitBorder(near);
  } else {
    SplitShared(near, ReadSide(twin));
  }
}

// The edge A-B of face F = (A, B, C) and of its twin F' = (B, A, D), slots E and E'. F becomes
// (A, m, C) and F' (m, A, D) in place; N1 = (m, B, C) and N2 = (B, m, D) are appended.
void CRefinement::SplitShared(const Side& near, const Side& far) {
  const ULong e = near.slot, e1 = Next(e), e2 = Previous(e);
  const ULong f = far.slot, f1 = Next(f), f2 = Previous(f);
  const ULong a = near.corners.v[e], b = near.corners.v[e1], c = near.corners.v[e2], d = far.corners.v[f2];
  const ULong ta = near.tex.v[e], tb = near.tex.v[e1], tc = near.tex.v[e2];
  const ULong tbFar = far.tex.v[f], taFar = far.tex.v[f1], td = far.tex.v[f2];
  // Everything that can fail is read before anything is written.
  const CPoint3f texMid = Midpoint(m_mesh.GetTexCoord(0, ta), m_mesh.GetTexCoord(0, tb));
  const bool seam = taFar != ta || tbFar != tb;
  const CPoint3f texMidFar = seam ? Midpoint(m_mesh.GetTexCoord(0, taFar), m_mesh.GetTexCoord(0, tbFar)) : texMid;
  const ULong m = AddMidpoint(a, b);
  const ULong tm = m_mesh.AddTexCoord(0, texMid);
  const ULong tmFar = seam ? m_mesh.AddTexCoord(0, texMidFar) : tm;

  MeshFace nearFace = near.corners, farFace = far.corners;
  MeshTexFace nearTex = near.tex, farTex = far.tex;
  nearFace.v[e1] = m;
  nearTex.v[e1] = tm;
  farFace.v[f] = m;
  farTex.v[f] = tmFar;
  m_faces[near.face] = nearFace;
  m_faces[far.face] = farFace;
  m_mesh.SetFace(near.face, nearFace);
  m_mesh.SetTexFace(0, near.face, nearTex);
  m_mesh.SetFace(far.face, farFace);
  m_mesh.SetTexFace(0, far.face, farTex);
  const ULong n1 = AppendFace({{m, b, c}, near.corners.subset}, {{tm, tb, tc}}, m_origins[near.face]);
  const ULong n2 = AppendFace({{b, m, d}, far.corners.subset}, {{tbFar, tmFar, td}}, m_origins[far.face]);

  // Both halves of the split edge keep its flags; the new inner edges m-C and m-D have none.
  ClearFlag(near, e1);
  ClearFlag(far, f2);
  SetFlag(n1, 0, near.flags[e]);
  SetFlag(n1, 1, near.flags[e1]);
  SetFlag(n2, 0, far.flags[f]);
  SetFlag(n2, 2, far.flags[f2]);

  const HalfEdge nearOuter = Half(near.face, e1), farOuter = Half(far.face, f2);
  const HalfEdge formerNearTwin = m_twins[nearOuter], formerFarTwin = m_twins[farOuter];
  m_twins[Half(n1, 0)] = Half(n2, 0);
  m_twins[Half(n2, 0)] = Half(n1, 0);
  m_twins[Half(n1, 2)] = nearOuter;
  m_twins[Half(n2, 1)] = farOuter;
  if (formerNearTwin == farOuter) {
    // B-C and D-B were one edge (the two faces cover each other): it now joins N1 and N2.
    m_twins[Half(n1, 1)] = Half(n2, 2);
    m_twins[Half(n2, 2)] = Half(n1, 1);
  } else {
    m_twins[Half(n1, 1)] = formerNearTwin;
    if (formerNearTwin != kBorder) m_twins[formerNearTwin] = Half(n1, 1);
    m_twins[Half(n2, 2)] = formerFarTwin;
    if (formerFarTwin != kBorder) m_twins[formerFarTwin] = Half(n2, 2);
  }
  m_twins[nearOuter] = Half(n1, 2);
  m_twins[farOuter] = Half(n2, 1);

  m_representatives[Half(n1, 0)] = Half(n1, 0);
  m_representatives[Half(n1, 2)] = Half(n1, 2);
  m_representatives[Half(n2, 0)] = Half(n1, 0);
  m_representatives[Half(n2, 1)] = Half(n2, 1);
  MoveOuterEdge(near, e1, Half(n1, 1));
  MoveOuterEdge(far, f2, Half(n2, 2));

  const CPoint3f& mid = m_positions[m];
  const float half = Length(m_positions[a], mid);
  Queue(near.face, e, half);
  Queue(n1, 0, half);
  Queue(n1, 2, Length(m_positions[c], mid));
  Queue(n2, 1, Length(m_positions[d], mid));
}

// The border edge A-B of face F = (A, B, C): F becomes (A, m, C), N1 = (m, B, C) is appended.
void CRefinement::SplitBorder(const Side& near) {
  const ULong e = near.slot, e1 = Next(e), e2 = Previous(e);
  const ULong a = near.corners.v[e], b = near.corners.v[e1], c = near.corners.v[e2];
  const ULong ta = near.tex.v[e], tb = near.tex.v[e1], tc = near.tex.v[e2];
  const CPoint3f texMid = Midpoint(m_mesh.GetTexCoord(0, ta), m_mesh.GetTexCoord(0, tb));
  const ULong m = AddMidpoint(a, b);
  const ULong tm = m_mesh.AddTexCoord(0, texMid);

  MeshFace nearFace = near.corners;
  MeshTexFace nearTex = near.tex;
  nearFace.v[e1] = m;
  nearTex.v[e1] = tm;
  m_faces[near.face] = nearFace;
  m_mesh.SetFace(near.face, nearFace);
  m_mesh.SetTexFace(0, near.face, nearTex);
  const ULong n1 = AppendFace({{m, b, c}, near.corners.subset}, {{tm, tb, tc}}, m_origins[near.face]);

  ClearFlag(near, e1);
  SetFlag(n1, 0, near.flags[e]);
  SetFlag(n1, 1, near.flags[e1]);

  const HalfEdge nearOuter = Half(near.face, e1);
  const HalfEdge formerNearTwin = m_twins[nearOuter];
  m_twins[Half(n1, 0)] = kBorder;
  m_twins[Half(n1, 1)] = formerNearTwin;
  if (formerNearTwin != kBorder) m_twins[formerNearTwin] = Half(n1, 1);
  m_twins[Half(n1, 2)] = nearOuter;
  m_twins[nearOuter] = Half(n1, 2);

  m_representatives[Half(n1, 0)] = Half(n1, 0);
  m_representatives[Half(n1, 2)] = Half(n1, 2);
  MoveOuterEdge(near, e1, Half(n1, 1));

  const CPoint3f& mid = m_positions[m];
  const float half = Length(m_positions[a], mid);
  Queue(near.face, e, half);
  Queue(n1, 0, half);
  Queue(n1, 2, Length(m_positions[c], mid));
}

// The outer edge that moved from the side's face to a new face: when the side's slot represented
// it, the new slot does now and the old one forwards there; otherwise the new slot names the
// representative it had.
void CRefinement::MoveOuterEdge(const Side& side, ULong outerSlot, HalfEdge movedTo) {
  const HalfEdge old = Half(side.face, outerSlot);
  const HalfEdge former = m_representatives[old];
  if (FaceOf(former) == side.face) {
    m_representatives[movedTo] = movedTo;
    m_representatives[old] = movedTo;
  } else {
    m_representatives[movedTo] = former;
  }
}

ULong CRefinement::AddMidpoint(ULong a, ULong b) {
  const CPoint3f mid = Midpoint(m_positions[a], m_positions[b]);
  const float value = (m_values[b] + m_values[a]) * 0.5f;
  const ULong m = m_mesh.AddVertex(mid);
  if (m_positions.size() <= m) m_positions.resize(m + 1);
  m_positions[m] = mid;
  // The value goes to the new vertex's own index, whatever a longer list held there.
  if (m_values.size() <= m) m_values.resize(m + 1, 0.0f);
  m_values[m] = value;
  return m;
}

ULong CRefinement::AppendFace(const MeshFace& corners, const MeshTexFace& tex, ULong origin) {
  const ULong face = m_mesh.AddFace(corners);
  m_mesh.SetTexFace(0, face, tex);
  if (m_faces.size() <= face) m_faces.resize(face + 1);
  m_faces[face] = corners;
  if (m_twins.size() < Half(face + 1, 0)) {
    m_twins.resize(Half(face + 1, 0), kBorder);
    m_representatives.resize(Half(face + 1, 0), kBorder);
  }
  SetOrigin(face, origin);
  return face;
}

void CRefinement::SetOrigin(ULong face, ULong origin) {
  if (face >= m_origins.size()) m_origins.resize(face + 1, 0);
  m_origins[face] = origin;
}

void CRefinement::ClearFlag(const Side& side, ULong slot) {
  if (side.flags[slot]) m_mesh.SetFaceEdgeFlag(side.face, slot, 0);
}

// New faces start without flags, so only a set flag is written (the mesh takes flags only while
// its edge flag mode is on, and a mesh without it has none set).
void CRefinement::SetFlag(ULong face, ULong slot, bool flag) {
  if (flag) m_mesh.SetFaceEdgeFlag(face, slot, 1);
}

}  // namespace

void RefineFabricMesh(Varnoth::Voxadel::IMeshBuffer& mesh, std::vector<Varnoth::ULong>& faceOrigins,
                      std::vector<float>& vertexValues, float maximumEdgeLength, Varnoth::ULong maximumSplits) {
  CRefinement refinement(mesh, faceOrigins, vertexValues, maximumEdgeLength);
  refinement.SetUp();
  refinement.Run(maximumSplits);
  mesh.Finalize(0);
  mesh.Update(true);
}

}  // namespace Mirevo
