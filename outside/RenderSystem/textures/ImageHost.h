#pragma once
// The image library decodes the textures' files: it reads them through the engine's virtual file
// system and takes no more pixels than the engine heap can spare.
namespace Varnoth::Render {

// Points the image library at this engine; each texture system does it before its first load.
void HostImageLibrary();
// Each texture system does it when it goes: after the last, the heap's limit leaves with this
// library's code, which the image library may outlive.
void LeaveImageLibrary();

}  // namespace Varnoth::Render
