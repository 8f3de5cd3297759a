/*
 * Each override appends one entry to calls, and those given transforms, objects or a texture also
 * keep the latest one in a public field. Order is therefore read from calls and values from the
 * fields: two SetWorldTransform calls leave two "world" entries but only the second transform.
 * Nothing here empties calls, so a test that wants a fresh start erases entries itself.
 */
#pragma once
// The scene-object library's recording render system, which also writes down, in order, the calls a
// viewport makes while it draws and sets cursors, with their arguments as text.
#include <cstdio>
#include <string>
#include <vector>

#include "Math/Matrix.h"
#include "RecordingRenderSystem.h"

namespace ViewportTesting {

using namespace Varnoth;

class CCallRecordingRenderSystem : public recording::CRenderSystem {
public:
  void SetViewport(ULong x, ULong y, ULong width, ULong height, float minZ, float maxZ) override {
    Note("viewport %lu %lu %lu %lu %g %g", ul(x), ul(y), ul(width), ul(height), minZ, maxZ);
  }
  Long Clear(ULong flags, const Math::CPoint4f* colour, float depth, ULong stencil) override {
    // A null colour is logged as a default-built point, so the text alone doesn't tell it from
    // that colour passed explicitly.
    const Math::CPoint4f c = colour != nullptr ? *colour : Math::CPoint4f{};
    Note("clear %lu %g %g %g %g %g %lu", ul(flags), c.x, c.y, c.z, c.w, depth, ul(stencil));
    return 0;
  }
  void SetWorldTransform(const Math::CTransformf& transform) override {
    world = transform;
    calls.emplace_back("world");
  }
  void SetViewTransform(const Math::CTransformf& transform) override {
    view = transform;
    calls.emplace_back("view");
  }
  void SetProjection(const Math::CMatrix4f& matrix) override {
    projection = matrix;
    calls.emplace_back("projection");
  }
  void RenderClient(Render::IRenderSystemClient* client, ICommon* camera, ULong) override {
    drawnClient = client;
    drawnCamera = camera;
    calls.emplace_back("draw");
  }
  void SetCursor(Long hotSpotX, Long hotSpotY, Kelm::IResource* texture) override {
    cursorTexture = texture;
    // Tests compare this text whole, as with "cursor 13 11", so its format must stay fixed.
    Note("cursor %ld %ld", static_cast<long>(hotSpotX), static_cast<long>(hotSpotY));
  }

  std::vector<std::string> calls;
  Math::CTransformf world;
  Math::CTransformf view;
  Math::CMatrix4f projection;
  Render::IRenderSystemClient* drawnClient = nullptr;
  ICommon* drawnCamera = nullptr;
  Kelm::IResource* cursorTexture = nullptr;

private:
  // Variadic arguments are not converted to suit the format, so this gives %lu exactly the type it
  // expects.
  static unsigned long ul(ULong value) { return value; }
  template <class... Args>
  void Note(const char* format, Args... args) {
    char line[160];
    // Text beyond 159 characters is cut off rather than overrunning the buffer.
    std::snprintf(line, sizeof line, format, args...);
    calls.emplace_back(line);
  }
};

}  // namespace ViewportTesting
