#pragma once
// Textures by file name from the texture system (700) of the window layer's resource manager:
// one object per name, whoever asks.
#include "Kelm/IResource.h"

namespace Varnoth::Render {

// Empty when the file does not load; no resource manager in "Kelm.resourceManager" is an error.
AutoPtr<Kelm::IResource> LoadSharedTexture(const char* file);

}  // namespace Varnoth::Render
