// Linear in the faces: the edges are matched once, through the half-edges bucketed by their lower
// vertex, and the flood reads flat arrays only.
#include "fabric/PieceSearch.h"

#include <algorithm>
#include <vector>

#include "Voxadel/IMeshBuffer.h"

namespace Mirevo {

using Varnoth::ULong;

namespace {

using u32 = std::uint32_t;
constexpr u32 kNone = 0xFFFFFFFFu;

// Half-edge h = 3 * face + slot runs from corner slot to the next corner.
struct MeshEdges {
  // The first half-edge (lowest face, then slot) of h's undirected edge.
  std::vector<u32> first;
  // Indexed by a first half-edge: the face of the last other half-edge of its edge, kNone when the
  // edge has one half-edge only. A third face on an edge thus takes the place of the second.
  std::vector<u32> secondFace;
  // Bit e set when slot e of the face is flagged.
  std::vector<std::uint8_t> flags;
};

struct HalfEdgeEnds {
  u32 low;
  u32 high;
};

HalfEdgeEnds EndsOf(const Varnoth::Voxadel::MeshFace& face, u32 slot) {
  const u32 a = face.v[slot], b = face.v[(slot + 1) % 3];
  return a < b ? HalfEdgeEnds{a, b} : HalfEdgeEnds{b, a};
}

MeshEdges ReadEdges(Varnoth::Voxadel::IMeshBuffer& mesh, u32 faceCount) {
  std::vector<Varnoth::Voxadel::MeshFace> faces(faceCount);
  MeshEdges edges;
  edges.flags.assign(faceCount, 0);
  u32 vertexCount = mesh.GetNumVertices();
  for (u32 f = 0; f < faceCount; ++f) {
    faces[f] = mesh.GetFace(f);
    for (u32 e = 0; e < 3; ++e) {
      if (mesh.GetFaceEdgeFlag(f, e)) edges.flags[f] |= static_cast<std::uint8_t>(1u << e);
      vertexCount = std::max(vertexCount, faces[f].v[e] + 1);  // a face may name a vertex not yet added
    }
  }

  // Half-edges bucketed by their lower vertex, each bucket in ascending half-edge order.
  const u32 halfEdges = faceCount * 3;
  std::vector<u32> bucketStart(static_cast<std::size_t>(vertexCount) + 1, 0);
  for (u32 h = 0; h < halfEdges; ++h) ++bucketStart[EndsOf(faces[h / 3], h % 3).low + 1];
  for (u32 v = 0; v < vertexCount; ++v) bucketStart[v + 1] += bucketStart[v];
  std::vector<u32> bucketed(halfEdges);
  {
    std::vector<u32> fill(bucketStart.begin(), bucketStart.end() - 1);
    for (u32 h = 0; h < halfEdges; ++h) bucketed[fill[EndsOf(faces[h / 3], h % 3).low]++] = h;
  }

  // Inside a bucket, half-edges with the same upper vertex are one edge; the upper vertex remembers
  // the bucket it was last seen in and the edge's first half-edge there.
  edges.first.resize(halfEdges);
  edges.secondFace.assign(halfEdges, kNone);
  std::vector<u32> seenInBucket(vertexCount, kNone);
  std::vector<u32> firstAt(vertexCount, kNone);
  for (u32 low = 0; low < vertexCount; ++low) {
    for (u32 i = bucketStart[low]; i < bucketStart[low + 1]; ++i) {
      const u32 h = bucketed[i];
      const u32 high = EndsOf(faces[h / 3], h % 3).high;
      if (seenInBucket[high] != low) {
        seenInBucket[high] = low;
        firstAt[high] = h;
        edges.first[h] = h;
      } else {
        edges.first[h] = firstAt[high];
        edges.secondFace[firstAt[high]] = h / 3;
      }
    }
  }
  return edges;
}

// The face the flood reaches from face f across half-edge h, kNone when there is none: the edge's
// first face, or its second when f is the first.
u32 Across(const MeshEdges& edges, u32 f, u32 h) {
  const u32 first = edges.first[h];
  const u32 firstFace = first / 3;
  if (firstFace != f) return firstFace;
  const u32 second = edges.secondFace[first];
  return second != f ? second : kNone;
}

}  // namespace

void SplitIntoPieces(Varnoth::Voxadel::IMeshBuffer& mesh, CPieceList& pieces) {
  pieces.Clear();
  const u32 faceCount = mesh.GetNumFaces();
  if (faceCount == 0) return;
  const MeshEdges edges = ReadEdges(mesh, faceCount);

  pieces.Reserve(faceCount);
  std::vector<std::uint8_t> visited(faceCount, 0);
  std::vector<u32> stack;
  stack.reserve(faceCount);
  u32 lowestUnvisited = 0;
  while (true) {
    while (lowestUnvisited < faceCount && visited[lowestUnvisited]) ++lowestUnvisited;
    if (lowestUnvisited == faceCount) break;
    visited[lowestUnvisited] = 1;
    stack.push_back(lowestUnvisited);
    while (!stack.empty()) {
      const u32 f = stack.back();
      stack.pop_back();
      pieces.AddFace(f);
      for (u32 e = 0; e < 3; ++e) {
        if (edges.flags[f] & (1u << e)) continue;
        const u32 next = Across(edges, f, 3 * f + e);
        if (next == kNone || visited[next]) continue;
        visited[next] = 1;
        stack.push_back(next);
      }
    }
    pieces.EndPiece();
  }
}

}  // namespace Mirevo
