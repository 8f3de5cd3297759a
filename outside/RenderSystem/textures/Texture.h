#pragma once
// A texture resource: the image read from its file by the image library, and the GL texture made from it the first
// time a draw binds it (a texture may be loaded before any context exists).
#include "Kelm/BaseResource.h"
#include "textures/Image.h"

namespace Varnoth::Render {

class CTexture : public Kelm::CBaseResource {
public:
  CTexture(const char* name, Kelm::CBaseResourceSystem* owner);
  // A texture of pixels made in memory (a font's glyphs): no system, never unloaded.
  CTexture(const char* name, CImageBGRA image);
  const char* GetName() override { return "Texture"; }

  ULong GetResourceType() override;
  ULong GetSize() override { return m_size; }
  bool DoLoad() override;
  void DoUnload() override;

  const CImageBGRA& GetImage() const { return m_image; }
  // The GL texture of the loaded image, made on first use; the context must be current.
  unsigned GetGLTexture();

protected:
  ~CTexture() override;

private:
  void DeleteGLTexture();

  CImageBGRA m_image;
  ULong m_size = 0;  // kept after an unload: the unload takes back what the load counted
  unsigned m_glTexture = 0;
  unsigned m_context = 0;  // the context generation the GL texture belongs to
};

// Makes a GL texture of B, G, R, A pixels, top row first.
unsigned UploadTexture(const CImageBGRA& image);

}  // namespace Varnoth::Render
