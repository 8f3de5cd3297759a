#pragma once
// GL objects may outlive their context: a client keeps its buffers after the render system shut
// down, textures stay in their resource system, and the window (with the context current on it)
// can go before anything is released. Each context the render system makes gets a new generation
// number; an object deletes its GL names only while its own context is still the current one.
namespace Varnoth::Render {

class CGLDevice;

// The generation of the live context, 0 while there is none.
unsigned CurrentContextGeneration();
// Whether GL may still be called for objects made under `generation`.
bool IsContextCurrent(unsigned generation);
// The render system's device once its context is made; null when it is destroyed.
void SetLiveDevice(CGLDevice* device);

}  // namespace Varnoth::Render
