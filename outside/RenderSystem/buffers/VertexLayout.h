#pragma once
// A buffer layout checked against what the render system can draw, with each element's place in
// the vertex and the shader input it feeds.
#include <vector>

#include "Render/IRenderBuffer.h"

namespace Varnoth::Render {

// Shader inputs, the same in every generated program.
enum AttributeLocation : unsigned {
  eAttribPosition = 0,   // either kind of position: pre-transformed or untransformed
  eAttribColor = 1,
  eAttribTexCoord0 = 2,  // texture coordinate set n at 2 + n
  eAttribColor1 = 4,     // a second colour channel: read by no stage, a source of lit colours
  eAttribNormal = 5,     // what lit effects light by
  eAttribCount = 6,
};

struct CPlacedElement {
  ULong usage;
  unsigned location;
  unsigned offset;      // bytes from the start of the vertex
  int components;
  unsigned glType;
  bool normalised;
  bool bgra;            // packed colours: B, G, R, A in memory
};

struct CCheckedLayout {
  ULong stride = 0;
  bool index = false;   // a 16-bit index buffer
  std::vector<CPlacedElement> elements;
};

// An error naming the element when the layout holds something the render system cannot draw or
// its elements do not fit in the stride.
CCheckedLayout CheckLayout(const CRenderBufferLayout& layout);

}  // namespace Varnoth::Render
