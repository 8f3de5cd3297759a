#pragma once
// GL objects that outlive a context (textures of the resource systems) must not be deleted
// through another one: each context the render system makes gets a new generation number, 0
// while there is none.
namespace Varnoth::Render {

unsigned CurrentContextGeneration();
// Called by the render system when its context is made (true) or destroyed (false).
void SetContextLive(bool live);

}  // namespace Varnoth::Render
