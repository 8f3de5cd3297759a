#pragma once
// Vertex and index buffers of the render system, and the multi buffer that binds vertex buffers
// as the streams of a draw.
#include <vector>

#include "BaseObject.h"

namespace Varnoth::Render {

// What one element of a buffer's layout holds.
enum ElementUsage : ULong {
  eUsageIndex = 0,
  eUsagePosition = 1,   // untransformed: x, y, z through world, view and projection
  eUsageColor = 2,
  eUsageNormal = 3,     // x, y, z: the side of the surface the vertex is lit from
  eUsageTexCoord = 6,
  eUsagePositionT = 7,  // already transformed: x, y in pixels, z depth 0 to 1, w = 1 / clip w
};
// How it is stored.
enum ElementFormat : ULong {
  eFormatFloat2 = 1,
  eFormatFloat3 = 2,
  eFormatFloat4 = 3,
  eFormatColor = 4,     // packed 0xAARRGGBB in a 32-bit word: B, G, R, A in memory
  eFormatIndex16 = 17,
};

struct CRenderBufferElement {
  ULong usage;
  ULong usageIndex;
  ULong format;
};

// Elements lie one after the other in the order given, each `stride` bytes from the next.
// Vertex layouts take one position, (7, 0, 3) or (1, 0, 2); colours (2, 0 or 1, 4), of which
// channel 0 is the one drawn; texture coordinates (6, 0 or 1, 1 or 2); a normal (3, 0, 2), which
// lit effects read. Index buffers are (0, 0, 17) alone, stride 2.
struct CRenderBufferLayout {
  ULong stride;
  std::vector<CRenderBufferElement> elements;
};

class IRenderBuffer : public ICommon {
public:
  static constexpr Long iid = 418806;

  // Writable memory for `count` elements from `first`, or null when they are not all inside the
  // buffer or a lock is already held. What is written counts from Unlock on.
  virtual void* Lock(ULong first, ULong count) = 0;
  virtual void Unlock() = 0;

protected:
  ~IRenderBuffer() = default;
};

class IMultiRenderBuffer : public ICommon {
public:
  static constexpr Long iid = 418807;

  virtual void SetStreamCount(ULong count) = 0;
  // Binds the vertex buffer as stream `index`; offset in bytes, stride 0 keeps the buffer's own.
  virtual void SetStream(ULong index, IRenderBuffer* buffer, ULong offset, ULong stride) = 0;
  // Ends the setting up; draws may use the buffer from now on.
  virtual void Finish() = 0;

protected:
  ~IMultiRenderBuffer() = default;
};

}  // namespace Varnoth::Render
