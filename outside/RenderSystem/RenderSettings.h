#pragma once
// "RenderSystem.iWidth", "RenderSystem.iHeight" and "RenderSystem.bWindowed": read when a script
// or the settings made them, made with the defaults (1024, 768, windowed) when not.
#include "VarnothTypes.h"

namespace Varnoth::Render {

struct CRenderSettings {
  Long width = 1024;
  Long height = 768;
  bool windowed = true;

  bool operator==(const CRenderSettings&) const = default;
};

// Adds the missing ones; an error when a size is not positive.
CRenderSettings ReadOrAddSettings();
CRenderSettings ReadSettings();

}  // namespace Varnoth::Render
