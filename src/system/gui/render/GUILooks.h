#pragma once
// The GUI's three effects and the looks its quads draw with: a flat colour or a texture. A render
// object takes its look's one instance from the per-look cache, so that quads of one look hold
// one material object and draw in one batch.
#include <string>

#include "Kelm/IResourceManager.h"
#include "Math/Point.h"
#include "Render/IMaterialResource.h"

namespace Varnoth::Wexel {

constexpr const char* kSolidEffect = "Dat/Shaders/GUISolid.fx";
constexpr const char* kTextureEffect = "Dat/Shaders/GUITexture.fx";
constexpr const char* kTextureAlphaEffect = "Dat/Shaders/GUITexture_Alpha.fx";

// A new instance of the effect, of the caller's own; raises naming the effect when it does not load.
AutoPtr<Render::IMaterialResource> LoadGUIMaterial(Kelm::IResourceManager& resources, const char* effect);

// Red, green, blue and alpha from 0 to 1 as 0xAARRGGBB, each channel the component times 255
// truncated; components outside 0 to 1 count as the nearer end.
ULong PackColour(const Math::CPoint4f& colour);

// The shared instance of a flat colour, and of a texture (blended by its alpha when `transparency`).
// Raise, naming the file, when the effect or the texture does not load.
AutoPtr<Render::IMaterialResource> SolidLook(const Math::CPoint4f& colour);
AutoPtr<Render::IMaterialResource> TexturedLook(const std::string& texture, bool transparency);

}  // namespace Varnoth::Wexel
