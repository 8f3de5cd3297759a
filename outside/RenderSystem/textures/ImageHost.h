#pragma once
// The image library decodes the textures' files: it reads them through the engine's virtual file
// system and takes no more pixels than the engine heap can spare.
namespace Varnoth::Render {

// Points the image library at this engine; the texture system does it before its first load.
void HostImageLibrary();

}  // namespace Varnoth::Render
