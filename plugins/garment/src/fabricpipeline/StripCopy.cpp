/*
 * Rebuilds one strip's contents in another by index. Both public functions read the source's three
 * counts once, set them on the target, and only then call CopyEntries, which sizes nothing itself
 * and relies on the lists already having room for each index it writes.
 */
#include "fabricpipeline/StripCopy.h"

namespace Mirevo {

namespace {

using u16 = IStrip::u16;

struct Counts {
  u16 vertices;
  u16 textureVertices;
  u16 triangles;
};

Counts CountsOf(IStrip& strip) {
  return {static_cast<u16>(strip.GetNumVertices()), static_cast<u16>(strip.GetNumTextureVertices()),
          static_cast<u16>(strip.GetNumTriangles())};
}

// The lists' entries, once the target's lists have the source's sizes.
void CopyEntries(IStrip& source, IStrip& target, const Counts& n) {
  for (u16 j = 0; j < n.vertices; ++j) target.SetVertex(j, source.GetVertexPosition(j), source.GetVertexCode(j));
  for (u16 j = 0; j < n.textureVertices; ++j) {
    target.SetTextureVertex(j, source.GetTextureVertexPosition(j), source.GetTextureVertexCode(j));
  }
  // Triangles and texture triangles share one count, so 8 triangles mean 8 writes to each of the
  // two lists, whatever the two vertex counts are.
  for (u16 j = 0; j < n.triangles; ++j) {
    target.SetTriangle(j, source.GetTriangle(j));
    target.SetTextureTriangle(j, source.GetTextureTriangle(j));
  }
}

}  // namespace

void CopyStripForWork(IStrip& source, IStrip& copy) {
  const Counts n = CountsOf(source);
  copy.SetStripId(source.GetStripId());
  copy.SetNumVertices(n.vertices);
  copy.SetNumTriangles(n.triangles);
  copy.SetNumTextureVertices(n.textureVertices);
  CopyEntries(source, copy, n);
}

void CopyStripBack(IStrip& source, IStrip& target) {
  const Counts n = CountsOf(source);
  target.SetChanged(source.IsChanged());
  target.SetNumVertices(n.vertices);
  target.SetNumTextureVertices(n.textureVertices);
  target.SetNumTriangles(n.triangles);
  CopyEntries(source, target, n);
}

}  // namespace Mirevo
