// Longest-edge bisection over a copy of the render mesh, written back once at the end. Everything a
// split reads or writes of a face (corners, texture corners, twins, representatives, origin, flags)
// shares one cache line, as do a vertex's position and value: the splits jump across the mesh in
// length order, so each face costs one miss. The copies grow in blocks that never move, so a
// refinement touches little more memory than its result. Half-edge h = 4 × face + slot runs from
// corner slot to the next corner. Adjacency is built once and kept up to date by every split;
// records are never re-measured (vertices never move, so an edge keeps its length), and an old
// record finds where its edge moved through the representatives. Nothing reaches the mesh, the
// origins or the values before the splits are done, so an error on the way changes none of them.
#include "fabric/FabricRefinement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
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
using Flags = std::array<std::uint8_t, 3>;

constexpr HalfEdge kBorder = 0xFFFFFFFFu;
constexpr ULong kMostFaces = 1u << 30;  // what a half-edge number holds

HalfEdge Half(ULong face, ULong slot) { return face << 2 | slot; }
ULong FaceOf(HalfEdge half) { return half >> 2; }
ULong SlotOf(HalfEdge half) { return half & 3; }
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

std::string Count(std::size_t count) { return std::to_string(count); }

// An edge waiting to be split: longest first, then the higher face, then the higher slot. A record
// is kept as one word, the length's bits (which order lengths that are not negative as the lengths
// do) above the half-edge number (which orders faces, then slots); the queue stores the word's
// complement, so that the first record is the smallest stored word.
std::uint64_t Stored(HalfEdge half, float length) {
  return ~(std::uint64_t{std::bit_cast<std::uint32_t>(length)} << 32 | half);
}

// The queue of records, handing out a record stored twice only once. A split only queues edges
// shorter than the one it split, so records arrive in order behind the last one handed out, which a
// radix heap serves in a few sequential passes: bucket b holds the words whose highest bit that
// differs from the last word handed out is bit b - 1 (bucket 0 those equal to it). A record that
// would come before the last one (only degenerate input makes one) waits in a binary heap, which
// is served first.
class CEdgeQueue {
public:
  void Add(HalfEdge half, float length) {
    const std::uint64_t word = Stored(half, length);
    if (word < m_last) {
      m_early.push_back(word);
      std::push_heap(m_early.begin(), m_early.end(), std::greater<>());
      return;
    }
    m_buckets[BucketOf(word)].push_back(word);
    ++m_count;
  }
  bool Empty() const { return m_count == 0 && m_early.empty(); }
  // The half-edge of the first record.
  HalfEdge Take() {
    if (!m_early.empty()) {
      const std::uint64_t first = m_early.front();
      while (!m_early.empty() && m_early.front() == first) {
        std::pop_heap(m_early.begin(), m_early.end(), std::greater<>());
        m_early.pop_back();
      }
      return static_cast<HalfEdge>(~first);
    }
    if (m_buckets[0].empty()) Refill();
    m_count -= m_buckets[0].size();
    m_buckets[0].clear();
    return static_cast<HalfEdge>(~m_last);
  }

private:
  std::size_t BucketOf(std::uint64_t word) const { return static_cast<std::size_t>(std::bit_width(word ^ m_last)); }
  // The first non-empty bucket's smallest word becomes the last one; its words move to lower buckets.
  void Refill() {
    std::size_t bucket = 1;
    while (m_buckets[bucket].empty()) ++bucket;
    std::vector<std::uint64_t>& words = m_buckets[bucket];
    m_last = *std::min_element(words.begin(), words.end());
    for (std::uint64_t word : words) m_buckets[BucketOf(word)].push_back(word);
    words.clear();
  }

  std::array<std::vector<std::uint64_t>, 65> m_buckets;
  std::uint64_t m_last = 0;
  std::size_t m_count = 0;  // words in the buckets
  std::vector<std::uint64_t> m_early;
};

// A growing list in blocks of 2^14 entries that never move: growing copies nothing and touches no
// more memory than the entries written, where a vector's doubling would move everything and touch
// about twice as much.
template <class T>
class CBlockList {
public:
  std::size_t size() const { return m_size; }
  T& operator[](std::size_t i) { return m_blocks[i >> kShift][i & kMask]; }
  const T& operator[](std::size_t i) const { return m_blocks[i >> kShift][i & kMask]; }
  T& at(std::size_t i) {
    if (i >= m_size) throw std::out_of_range("RefineFabricMesh: entry " + Count(i) + " of " + Count(m_size));
    return (*this)[i];
  }
  T& emplace_back() {
    if ((m_size >> kShift) == m_blocks.size()) m_blocks.emplace_back(new T[std::size_t{1} << kShift]);
    return (*this)[m_size++];
  }
  void push_back(const T& value) { emplace_back() = value; }
  void resize(std::size_t size) {
    while (m_size < size) emplace_back() = T{};
  }

private:
  static constexpr unsigned kShift = 14;
  static constexpr std::size_t kMask = (std::size_t{1} << kShift) - 1;
  std::vector<std::unique_ptr<T[]>> m_blocks;
  std::size_t m_size = 0;
};

// A face's corners and subset, its texture corners, per slot the half-edge on the other side
// (kBorder on a border) and the representative (itself, its twin, or where its edge moved), its
// origin and its edge flags.
struct alignas(64) Face {
  MeshFace corners;
  MeshTexFace tex;
  HalfEdge twin[3];
  HalfEdge representative[3];
  ULong origin;
  Flags flags;
  bool changed;  // a face read from the mesh that a split changed
};

struct Vertex {
  CPoint3f position;
  float value;
};

class CRefinement {
public:
  CRefinement(IMeshBuffer& mesh, std::vector<ULong>& faceOrigins, std::vector<float>& vertexValues, float limit)
      : m_mesh(mesh), m_origins(faceOrigins), m_values(vertexValues), m_limit(limit) {}

  void SetUp();
  void Run(ULong maximumSplits);
  void WriteBack();

private:
  void ReadMesh();
  void ReadTexture();
  void PairHalfEdges();
  void PairGroup(HalfEdge* first, HalfEdge* last);
  HalfEdge& Twin(HalfEdge half) { return m_faces[FaceOf(half)].twin[SlotOf(half)]; }
  HalfEdge& Representative(HalfEdge half) { return m_faces[FaceOf(half)].representative[SlotOf(half)]; }
  HalfEdge Resolve(HalfEdge half);
  void Queue(ULong face, ULong slot, float length) {
    if (length > m_limit) m_queue.Add(Half(face, slot), length);
  }
  void SplitShared(ULong near, ULong e, ULong far, ULong f);
  void SplitBorder(ULong near, ULong e);
  ULong AddMidpoint(ULong a, ULong b);
  ULong AddTexCoord(const CPoint3f& coordinate);
  ULong AppendFace(const MeshFace& corners, const MeshTexFace& tex, const Flags& flags, ULong origin);
  void MoveOuterEdge(ULong face, ULong outerSlot, HalfEdge movedTo);

  IMeshBuffer& m_mesh;
  std::vector<ULong>& m_origins;
  std::vector<float>& m_values;
  const float m_limit;
  ULong m_oldVertices = 0, m_oldTexCoords = 0, m_oldFaces = 0;
  CBlockList<Vertex> m_vertices;
  CBlockList<CPoint3f> m_texCoords;
  CBlockList<Face> m_faces;
  CEdgeQueue m_queue;
};

void CRefinement::SetUp() {
  ReadMesh();
  PairHalfEdges();
}

void CRefinement::ReadMesh() {
  m_oldVertices = m_mesh.GetNumVertices();
  m_oldFaces = m_mesh.GetNumFaces();
  if (m_values.size() < m_oldVertices) {
    throw std::out_of_range("RefineFabricMesh: " + Count(m_values.size()) + " vertex values for " +
                            Count(m_oldVertices) + " vertices");
  }
  if (m_oldFaces > kMostFaces) throw std::length_error("RefineFabricMesh: more than " + Count(kMostFaces) + " faces");
  if (m_origins.size() < m_oldFaces) {
    throw std::out_of_range("RefineFabricMesh: " + Count(m_origins.size()) + " face origins for " +
                            Count(m_oldFaces) + " faces");
  }
  m_vertices.resize(m_oldVertices);
  for (ULong v = 0; v < m_oldVertices; ++v) m_vertices[v] = {m_mesh.GetVertex(v), m_values[v]};
  m_faces.resize(m_oldFaces);
  for (ULong f = 0; f < m_oldFaces; ++f) {
    Face& face = m_faces[f];
    face.corners = m_mesh.GetFace(f);
    for (ULong corner : face.corners.v) {
      if (corner >= m_oldVertices) {
        throw std::out_of_range("RefineFabricMesh: face " + Count(f) + " names vertex " + Count(corner) + " of " +
                                Count(m_oldVertices));
      }
    }
    for (ULong slot = 0; slot < 3; ++slot) {
      face.flags[slot] = m_mesh.GetFaceEdgeFlag(f, slot) ? 1 : 0;
      face.twin[slot] = kBorder;
    }
    face.origin = m_origins[f];
    face.changed = false;
  }
}

// Read only when there is something to split: a mesh without texture coordinates can still be
// refined by nothing.
void CRefinement::ReadTexture() {
  m_oldTexCoords = m_mesh.GetNumTexCoords(0);
  m_texCoords.resize(m_oldTexCoords);
  for (ULong t = 0; t < m_oldTexCoords; ++t) m_texCoords[t] = m_mesh.GetTexCoord(0, t);
  for (ULong f = 0; f < m_oldFaces; ++f) {
    m_faces[f].tex = m_mesh.GetTexFace(0, f);
    for (ULong corner : m_faces[f].tex.v) {
      if (corner >= m_oldTexCoords) {
        throw std::out_of_range("RefineFabricMesh: face " + Count(f) + " names texture coordinate " + Count(corner) +
                                " of " + Count(m_oldTexCoords));
      }
    }
  }
}

// Every half-edge goes into the bucket of its lower vertex, in half-edge order.
void CRefinement::PairHalfEdges() {
  auto lower = [&](HalfEdge h) {
    const MeshFace& face = m_faces[FaceOf(h)].corners;
    return std::min(face.v[SlotOf(h)], face.v[Next(SlotOf(h))]);
  };
  std::vector<ULong> start(m_vertices.size() + 1, 0);
  for (ULong f = 0; f < m_oldFaces; ++f) {
    for (ULong slot = 0; slot < 3; ++slot) ++start[lower(Half(f, slot)) + 1];
  }
  for (std::size_t v = 0; v < m_vertices.size(); ++v) start[v + 1] += start[v];
  std::vector<HalfEdge> bucketed(std::size_t{m_oldFaces} * 3);
  std::vector<ULong> fill(start.begin(), start.end() - 1);
  for (ULong f = 0; f < m_oldFaces; ++f) {
    for (ULong slot = 0; slot < 3; ++slot) bucketed[fill[lower(Half(f, slot))]++] = Half(f, slot);
  }
  for (std::size_t v = 0; v < m_vertices.size(); ++v) PairGroup(bucketed.data() + start[v], bucketed.data() + start[v + 1]);
}

// One vertex's bucket, sorted by upper vertex and then half-edge: each run of one upper vertex is
// one edge. Exactly two half-edges of two faces running opposite ways are twins, the first one
// representing the edge; any other edge is a border of each face that has it, each of its
// half-edges representing itself.
void CRefinement::PairGroup(HalfEdge* first, HalfEdge* last) {
  auto upper = [&](HalfEdge h) {
    const MeshFace& face = m_faces[FaceOf(h)].corners;
    return std::max(face.v[SlotOf(h)], face.v[Next(SlotOf(h))]);
  };
  auto from = [&](HalfEdge h) { return m_faces[FaceOf(h)].corners.v[SlotOf(h)]; };
  std::sort(first, last, [&](HalfEdge x, HalfEdge y) {
    const ULong ux = upper(x), uy = upper(y);
    return ux != uy ? ux < uy : x < y;
  });
  for (HalfEdge* run = first; run != last;) {
    HalfEdge* end = run + 1;
    while (end != last && upper(*end) == upper(*run)) ++end;
    const bool twins = end - run == 2 && from(run[0]) != from(run[1]) && FaceOf(run[0]) != FaceOf(run[1]);
    if (twins) {
      Twin(run[0]) = run[1];
      Twin(run[1]) = run[0];
      Representative(run[1]) = run[0];
    }
    for (HalfEdge* member = run; member != end; ++member) {
      if (twins && member != run) continue;
      Representative(*member) = *member;
      const MeshFace& face = m_faces[FaceOf(*member)].corners;
      const float length =
          Length(m_vertices[face.v[SlotOf(*member)]].position, m_vertices[face.v[Next(SlotOf(*member))]].position);
      if (length > m_limit) m_queue.Add(*member, length);
    }
    run = end;
  }
}

void CRefinement::Run(ULong maximumSplits) {
  if (maximumSplits == 0 || m_queue.Empty()) return;
  ReadTexture();
  for (ULong splits = 0; splits < maximumSplits && !m_queue.Empty(); ++splits) {
    const HalfEdge half = Resolve(m_queue.Take());
    const HalfEdge twin = Twin(half);
    if (twin == kBorder) {
      SplitBorder(FaceOf(half), SlotOf(half));
    } else {
      SplitShared(FaceOf(half), SlotOf(half), FaceOf(twin), SlotOf(twin));
    }
  }
}

HalfEdge CRefinement::Resolve(HalfEdge half) {
  while (m_faces.at(FaceOf(half)).representative[SlotOf(half)] != half) half = Representative(half);
  return half;
}

// The edge A-B of face F = (A, B, C) in slot e and of its twin F' = (B, A, D) in slot f. F becomes
// (A, m, C) and F' (m, A, D) in place; N1 = (m, B, C) and N2 = (B, m, D) are appended.
void CRefinement::SplitShared(ULong near, ULong e, ULong far, ULong f) {
  const ULong e1 = Next(e), e2 = Previous(e), f1 = Next(f), f2 = Previous(f);
  const MeshFace nearFace = m_faces[near].corners, farFace = m_faces[far].corners;
  const MeshTexFace nearTex = m_faces[near].tex, farTex = m_faces[far].tex;
  const Flags nearFlags = m_faces[near].flags, farFlags = m_faces[far].flags;
  const ULong a = nearFace.v[e], b = nearFace.v[e1], c = nearFace.v[e2], d = farFace.v[f2];
  const ULong ta = nearTex.v[e], tb = nearTex.v[e1], tc = nearTex.v[e2];
  const ULong tbFar = farTex.v[f], taFar = farTex.v[f1], td = farTex.v[f2];

  const ULong m = AddMidpoint(a, b);
  const ULong tm = AddTexCoord(Midpoint(m_texCoords[ta], m_texCoords[tb]));
  // Along a texture seam the other side gets a midpoint of its own coordinates.
  const bool seam = taFar != ta || tbFar != tb;
  const ULong tmFar = seam ? AddTexCoord(Midpoint(m_texCoords[taFar], m_texCoords[tbFar])) : tm;

  const ULong n1 = AppendFace({{m, b, c}, nearFace.subset}, {{tm, tb, tc}}, {nearFlags[e], nearFlags[e1], 0},
                              m_faces[near].origin);
  const ULong n2 = AppendFace({{b, m, d}, farFace.subset}, {{tbFar, tmFar, td}}, {farFlags[f], 0, farFlags[f2]},
                              m_faces[far].origin);
  Face& nearNow = m_faces[near];
  Face& farNow = m_faces[far];
  nearNow.corners.v[e1] = m;
  nearNow.tex.v[e1] = tm;
  farNow.corners.v[f] = m;
  farNow.tex.v[f] = tmFar;
  // Both halves of the split edge keep its flags; the new inner edges m-C and m-D have none.
  nearNow.flags[e1] = 0;
  farNow.flags[f2] = 0;
  nearNow.changed = near < m_oldFaces;
  farNow.changed = far < m_oldFaces;

  const HalfEdge nearOuter = Half(near, e1), farOuter = Half(far, f2);
  const HalfEdge formerNearTwin = Twin(nearOuter), formerFarTwin = Twin(farOuter);
  Twin(Half(n1, 0)) = Half(n2, 0);
  Twin(Half(n2, 0)) = Half(n1, 0);
  Twin(Half(n1, 2)) = nearOuter;
  Twin(Half(n2, 1)) = farOuter;
  if (formerNearTwin == farOuter) {
    // B-C and D-B were one edge (the two faces cover each other): it now joins N1 and N2.
    Twin(Half(n1, 1)) = Half(n2, 2);
    Twin(Half(n2, 2)) = Half(n1, 1);
  } else {
    Twin(Half(n1, 1)) = formerNearTwin;
    if (formerNearTwin != kBorder) Twin(formerNearTwin) = Half(n1, 1);
    Twin(Half(n2, 2)) = formerFarTwin;
    if (formerFarTwin != kBorder) Twin(formerFarTwin) = Half(n2, 2);
  }
  Twin(nearOuter) = Half(n1, 2);
  Twin(farOuter) = Half(n2, 1);

  Representative(Half(n1, 0)) = Half(n1, 0);
  Representative(Half(n1, 2)) = Half(n1, 2);
  Representative(Half(n2, 0)) = Half(n1, 0);
  Representative(Half(n2, 1)) = Half(n2, 1);
  MoveOuterEdge(near, e1, Half(n1, 1));
  MoveOuterEdge(far, f2, Half(n2, 2));

  const CPoint3f mid = m_vertices[m].position;
  const float half = Length(m_vertices[a].position, mid);
  Queue(near, e, half);
  Queue(n1, 0, half);
  Queue(n1, 2, Length(m_vertices[c].position, mid));
  Queue(n2, 1, Length(m_vertices[d].position, mid));
}

// The border edge A-B of face F = (A, B, C) in slot e: F becomes (A, m, C), N1 = (m, B, C) is
// appended.
void CRefinement::SplitBorder(ULong near, ULong e) {
  const ULong e1 = Next(e), e2 = Previous(e);
  const MeshFace nearFace = m_faces[near].corners;
  const MeshTexFace nearTex = m_faces[near].tex;
  const Flags nearFlags = m_faces[near].flags;
  const ULong a = nearFace.v[e], b = nearFace.v[e1], c = nearFace.v[e2];
  const ULong ta = nearTex.v[e], tb = nearTex.v[e1], tc = nearTex.v[e2];

  const ULong m = AddMidpoint(a, b);
  const ULong tm = AddTexCoord(Midpoint(m_texCoords[ta], m_texCoords[tb]));
  const ULong n1 = AppendFace({{m, b, c}, nearFace.subset}, {{tm, tb, tc}}, {nearFlags[e], nearFlags[e1], 0},
                              m_faces[near].origin);
  Face& nearNow = m_faces[near];
  nearNow.corners.v[e1] = m;
  nearNow.tex.v[e1] = tm;
  nearNow.flags[e1] = 0;
  nearNow.changed = near < m_oldFaces;

  const HalfEdge nearOuter = Half(near, e1);
  const HalfEdge formerNearTwin = Twin(nearOuter);
  Twin(Half(n1, 0)) = kBorder;
  Twin(Half(n1, 1)) = formerNearTwin;
  if (formerNearTwin != kBorder) Twin(formerNearTwin) = Half(n1, 1);
  Twin(Half(n1, 2)) = nearOuter;
  Twin(nearOuter) = Half(n1, 2);

  Representative(Half(n1, 0)) = Half(n1, 0);
  Representative(Half(n1, 2)) = Half(n1, 2);
  MoveOuterEdge(near, e1, Half(n1, 1));

  const CPoint3f mid = m_vertices[m].position;
  const float half = Length(m_vertices[a].position, mid);
  Queue(near, e, half);
  Queue(n1, 0, half);
  Queue(n1, 2, Length(m_vertices[c].position, mid));
}

// The outer edge that moved from a face to a new face: when the old slot represented it, the new
// slot does now and the old one forwards there; otherwise the new slot names the representative
// it had.
void CRefinement::MoveOuterEdge(ULong face, ULong outerSlot, HalfEdge movedTo) {
  const HalfEdge old = Half(face, outerSlot);
  const HalfEdge former = Representative(old);
  if (FaceOf(former) == face) {
    Representative(movedTo) = movedTo;
    Representative(old) = movedTo;
  } else {
    Representative(movedTo) = former;
  }
}

ULong CRefinement::AddMidpoint(ULong a, ULong b) {
  const Vertex& first = m_vertices[a];
  const Vertex& second = m_vertices[b];
  const Vertex mid{Midpoint(first.position, second.position), (second.value + first.value) * 0.5f};
  m_vertices.push_back(mid);  // blocks never move: first and second stay valid
  return static_cast<ULong>(m_vertices.size() - 1);
}

ULong CRefinement::AddTexCoord(const CPoint3f& coordinate) {
  m_texCoords.push_back(coordinate);
  return static_cast<ULong>(m_texCoords.size() - 1);
}

// Its twins and representatives are set by the split that appends it.
ULong CRefinement::AppendFace(const MeshFace& corners, const MeshTexFace& tex, const Flags& flags, ULong origin) {
  if (m_faces.size() == kMostFaces) throw std::length_error("RefineFabricMesh: more than " + Count(kMostFaces) + " faces");
  Face& face = m_faces.emplace_back();
  face.corners = corners;
  face.tex = tex;
  face.origin = origin;
  face.flags = flags;
  face.changed = false;
  return static_cast<ULong>(m_faces.size() - 1);
}

// The mesh's arrays are sized once to what they will hold and the new entries set in place, so
// that the indices handed out above are the mesh's own. Flags are written only where they changed
// (a mesh whose edge flag mode is off has none set, and takes none). A value or an origin goes to
// its vertex's or face's own index, whatever a longer list held there.
void CRefinement::WriteBack() {
  const auto faces = static_cast<ULong>(m_faces.size());
  if (faces == m_oldFaces) return;
  const auto vertices = static_cast<ULong>(m_vertices.size());
  const auto texCoords = static_cast<ULong>(m_texCoords.size());
  m_mesh.SetNumVertices(vertices, vertices);
  if (m_values.size() < vertices) m_values.resize(vertices);
  for (ULong v = m_oldVertices; v < vertices; ++v) {
    m_mesh.SetVertex(v, m_vertices[v].position);
    m_values[v] = m_vertices[v].value;
  }
  m_mesh.SetNumTexCoords(0, texCoords);
  for (ULong t = m_oldTexCoords; t < texCoords; ++t) m_mesh.SetTexCoord(0, t, m_texCoords[t]);
  m_mesh.SetNumFaces(faces, faces);
  if (m_origins.size() < faces) m_origins.resize(faces);
  for (ULong f = 0; f < faces; ++f) {
    const Face& face = m_faces[f];
    const bool added = f >= m_oldFaces;
    if (!added && !face.changed) continue;
    m_mesh.SetFace(f, face.corners);
    m_mesh.SetTexFace(0, f, face.tex);
    for (ULong slot = 0; slot < 3; ++slot) {
      const bool was = !added && m_mesh.GetFaceEdgeFlag(f, slot);
      if (was != (face.flags[slot] != 0)) m_mesh.SetFaceEdgeFlag(f, slot, face.flags[slot]);
    }
    if (added) m_origins[f] = face.origin;
  }
}

}  // namespace

void RefineFabricMesh(Varnoth::Voxadel::IMeshBuffer& mesh, std::vector<Varnoth::ULong>& faceOrigins,
                      std::vector<float>& vertexValues, float maximumEdgeLength, Varnoth::ULong maximumSplits) {
  // Halves of an edge are never shorter than 0: such a limit would split without end.
  if (!(maximumEdgeLength > 0.0f)) throw std::invalid_argument("RefineFabricMesh: the edge length limit must be above 0");
  CRefinement refinement(mesh, faceOrigins, vertexValues, maximumEdgeLength);
  refinement.SetUp();
  refinement.Run(maximumSplits);
  refinement.WriteBack();
  mesh.Finalize(0);
  mesh.Update(true);
}

}  // namespace Mirevo
