/*
 * Turns a caller's buffer layout into what glVertexAttribPointer needs, or raises an error. Each
 * element is looked up by usage and format in a table of supported kinds, given a shader input,
 * and placed right behind the element before it. Index layouts take a separate path and come back
 * without placed elements.
 */
#include "buffers/VertexLayout.h"

#include <epoxy/gl.h>

#include "ErrorHandler.h"

namespace Varnoth::Render {
namespace {

constexpr ULong kTexCoordSets = 2;

struct ElementKind {
  ULong usage;
  ULong format;
  unsigned size;
  int components;
  unsigned glType;
  bool normalised;
  bool bgra;
};

// For colours the component count is GL_BGRA itself, which GL accepts in place of a number for
// normalised unsigned bytes.
const ElementKind kKinds[] = {
    {eUsagePositionT, eFormatFloat4, 16, 4, GL_FLOAT, false, false},
    {eUsagePosition, eFormatFloat3, 12, 3, GL_FLOAT, false, false},
    {eUsageTexCoord, eFormatFloat2, 8, 2, GL_FLOAT, false, false},
    {eUsageTexCoord, eFormatFloat3, 12, 3, GL_FLOAT, false, false},
    {eUsageColor, eFormatColor, 4, GL_BGRA, GL_UNSIGNED_BYTE, true, true},
    {eUsageNormal, eFormatFloat3, 12, 3, GL_FLOAT, false, false},
};

const ElementKind* FindKind(const CRenderBufferElement& element) {
  for (const ElementKind& kind : kKinds)
    if (kind.usage == element.usage && kind.format == element.format) return &kind;
  return nullptr;
}

// Both kinds of position share one input, so a layout holding both is refused as feeding it twice.
// Texture coordinate set 1 lands at 2 + 1 = 3; a set 2 would run into eAttribColor1 at 4.
unsigned LocationOf(const CRenderBufferElement& element) {
  bool position = element.usage == eUsagePositionT || element.usage == eUsagePosition;
  if (position && element.usageIndex == 0) return eAttribPosition;
  if (element.usage == eUsageColor && element.usageIndex == 0) return eAttribColor;
  if (element.usage == eUsageColor && element.usageIndex == 1) return eAttribColor1;
  if (element.usage == eUsageNormal && element.usageIndex == 0) return eAttribNormal;
  if (element.usage == eUsageTexCoord && element.usageIndex < kTexCoordSets)
    return eAttribTexCoord0 + static_cast<unsigned>(element.usageIndex);
  Raise(Format("Render buffer element (usage %u, index %u) is not supported", element.usage, element.usageIndex));
}

CCheckedLayout CheckIndexLayout(const CRenderBufferLayout& layout) {
  if (layout.elements.size() != 1 || layout.stride != 2)
    Raise("An index buffer holds one element (usage 0, format 17) with stride 2");
  return CCheckedLayout{2, true, {}};
}

}  // namespace

CCheckedLayout CheckLayout(const CRenderBufferLayout& layout) {
  // One index element anywhere makes this an index layout, so mixing it with vertex elements fails
  // on the element count.
  for (const CRenderBufferElement& element : layout.elements)
    if (element.usage == eUsageIndex && element.format == eFormatIndex16) return CheckIndexLayout(layout);
  if (layout.elements.empty()) Raise("A render buffer layout needs at least one element");
  CCheckedLayout checked;
  checked.stride = layout.stride;
  // Offsets follow from the order and sizes of the elements: a four-float position and a colour
  // sit at 0 and 16 and end at 20. A larger stride leaves unused bytes at the end.
  unsigned offset = 0;
  unsigned used = 0;  // locations already fed, one bit each
  for (const CRenderBufferElement& element : layout.elements) {
    const ElementKind* kind = FindKind(element);
    if (kind == nullptr)
      Raise(Format("Render buffer element (usage %u, format %u) is not supported", element.usage, element.format));
    unsigned location = LocationOf(element);
    if (used & (1u << location))
      Raise(Format("Render buffer element (usage %u, index %u) feeds what an earlier element feeds", element.usage,
                   element.usageIndex));
    used |= 1u << location;
    checked.elements.push_back({element.usage, location, offset, kind->components, kind->glType, kind->normalised, kind->bgra});
    offset += kind->size;
  }
  if (offset > layout.stride) Raise(Format("Render buffer elements take %u bytes, more than the stride %u", offset, layout.stride));
  return checked;
}

}  // namespace Varnoth::Render
