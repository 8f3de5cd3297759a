/*
 * Copies a strip's lists out through its indexed getters and back through its indexed setters.
 * Taking appends to a fresh geometry, so one index finds a vertex's position and its code; writing
 * resizes the strip's lists first and then overwrites entry by entry.
 */
#include "strips/StripSnapshot.h"

namespace Mirevo {

namespace {

using u16 = IStrip::u16;

void TakeVertices(IStrip& strip, StripGeometry& geometry) {
  const u16 count = static_cast<u16>(strip.GetNumVertices());
  for (u16 i = 0; i < count; ++i) {
    geometry.positions.push_back(strip.GetVertexPosition(i));
    geometry.codes.push_back(strip.GetVertexCode(i));
  }
}

void TakeTriangles(IStrip& strip, StripGeometry& geometry) {
  const u16 count = static_cast<u16>(strip.GetNumTriangles());
  for (u16 i = 0; i < count; ++i) {
    geometry.triangles.push_back(strip.GetTriangle(i));
    // Read under the triangle count, so the strip needs at least as many texture triangles as
    // triangles; extra ones are not taken.
    geometry.textureTriangles.push_back(strip.GetTextureTriangle(i));
  }
}

void TakeTextureVertices(IStrip& strip, StripGeometry& geometry) {
  const u16 count = static_cast<u16>(strip.GetNumTextureVertices());
  for (u16 i = 0; i < count; ++i) {
    geometry.texturePositions.push_back(strip.GetTextureVertexPosition(i));
    geometry.textureCodes.push_back(strip.GetTextureVertexCode(i));
  }
}

void WriteVertices(IStrip& strip, const StripGeometry& geometry) {
  const u16 count = static_cast<u16>(geometry.positions.size());
  strip.SetNumVertices(count);
  // On a CStrip this can raise the row counter but not lower it: with the next row at 9, writing
  // codes up to row 3 leaves 9.
  for (u16 i = 0; i < count; ++i) strip.SetVertex(i, geometry.positions[i], geometry.codes[i]);
}

// Both triangle lists are resized together.
void WriteTriangles(IStrip& strip, const StripGeometry& geometry) {
  const u16 count = static_cast<u16>(geometry.triangles.size());
  strip.SetNumTriangles(count);
  for (u16 i = 0; i < count; ++i) {
    strip.SetTriangle(i, geometry.triangles[i]);
    strip.SetTextureTriangle(i, geometry.textureTriangles[i]);
  }
}

void WriteTextureVertices(IStrip& strip, const StripGeometry& geometry) {
  const u16 count = static_cast<u16>(geometry.texturePositions.size());
  strip.SetNumTextureVertices(count);
  // A CStrip counts one texture row per call: four vertices written to a cleared strip give 4,
  // written again 8.
  for (u16 i = 0; i < count; ++i) strip.SetTextureVertex(i, geometry.texturePositions[i], geometry.textureCodes[i]);
}

}  // namespace

StripGeometry TakeStripGeometry(IStrip& strip) {
  StripGeometry geometry;
  geometry.changed = strip.IsChanged();
  TakeVertices(strip, geometry);
  TakeTriangles(strip, geometry);
  TakeTextureVertices(strip, geometry);
  return geometry;
}

void WriteStripGeometry(IStrip& strip, const StripGeometry& geometry, ChangedFlag changed) {
  WriteVertices(strip, geometry);
  WriteTriangles(strip, geometry);
  WriteTextureVertices(strip, geometry);
  // Comes after the lists, so the chosen flag is the last thing written; Kept matches neither
  // test.
  if (changed == ChangedFlag::FromSnapshot) strip.SetChanged(geometry.changed);
  if (changed == ChangedFlag::Set) strip.SetChanged(true);
}

}  // namespace Mirevo
