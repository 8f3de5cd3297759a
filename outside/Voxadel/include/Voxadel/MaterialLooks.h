#pragma once
// One material instance per look (effect file plus parameter values), shared by every material
// property of a grob and by the GUI's render objects, so that equal looks are one material object
// and batch together. Instances given out here are drawn by several users: never change one;
// take a Clone and change that.
#include <cstddef>

#include "Render/IMaterialResource.h"

namespace Varnoth::Voxadel {

// The instance of `material`'s look: the one given out before for an equal look, else `material`
// itself, kept for that look from now on (looks nobody but the cache holds are let go first). Null
// for null. A render object calls it each time its material rule runs.
AutoPtr<Render::IMaterialResource> ShareMaterialLook(Render::IMaterialResource* material);

// The looks kept now; looks nobody but the cache holds are let go first.
std::size_t CountMaterialLooks();

// Lets go of every look. The grob manager calls it as it shuts down, while the render system still
// exists, so that no material outlives the context its textures and programs live in.
void ReleaseMaterialLooks();

}  // namespace Varnoth::Voxadel
