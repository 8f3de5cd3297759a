/*
 * Keeps a texture's pixels in memory and makes a GL texture of them when GetGLTexture is called.
 * DoLoad fills the pixels, DoUnload drops them along with the GL texture, and GetGLTexture loads
 * or uploads again as needed. The GL number means something only together with the context
 * generation stored with it.
 */
#include "textures/Texture.h"

#include <epoxy/gl.h>

#include "ErrorHandler.h"
#include "device/ContextGeneration.h"
#include "Image/ImageFactory.h"
#include "textures/TextureSystem.h"

namespace Varnoth::Render {

unsigned UploadTexture(const CImageBGRA& image) {
  unsigned texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Alignment is context state: left at 8, a row of 3 pixels (12 bytes) would be read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, image.bgra.data());
  // GL's default minifying filter samples mipmaps, and without them the texture would be
  // incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

CTexture::CTexture(const char* name, Kelm::CBaseResourceSystem* owner) : CBaseResource(name, owner) {}

// m_size is read from m_image, not from the moved parameter, and relies on m_image being declared
// first.
CTexture::CTexture(const char* name, CImageBGRA image)
    : CBaseResource(name, nullptr), m_image(std::move(image)), m_size(static_cast<ULong>(m_image.bgra.size())) {}

CTexture::~CTexture() { DeleteGLTexture(); }

ULong CTexture::GetResourceType() { return CTextureSystem::implID; }

bool CTexture::DoLoad() {
  Image::CImage image;
  std::string reason;
  int answer = Image::CImageFactory::LoadImage(GetResourceName(), image, true, &reason);
  // A missing file is an ordinary failed load; other failures raise with the library's reason.
  if (answer == Image::CImageFactory::kNoSuchFile) return false;
  if (answer != Image::CImageFactory::kLoaded) Raise(Format("Texture %s", reason.c_str()));
  m_image.width = image.GetWidth();
  m_image.height = image.GetHeight();
  m_image.bgra = image.TakeBGRA();
  m_size = static_cast<ULong>(m_image.bgra.size());
  return true;
}

void CTexture::DoUnload() {
  DeleteGLTexture();
  m_image = CImageBGRA();
}

unsigned CTexture::GetGLTexture() {
  // The database may have unloaded it while its users held it: it comes back from its file.
  bool fromFile = GetOwner() != nullptr;
  if (fromFile && !IsLoaded()) Load();
  if (fromFile && !IsLoaded()) Raise(Format("Texture %s cannot be loaded again to be drawn", GetResourceName()));
  // The number is forgotten, not deleted, since in the new context it may name another texture.
  if (m_glTexture != 0 && m_context != CurrentContextGeneration()) m_glTexture = 0;  // went with its context
  if (m_glTexture == 0) {
    m_glTexture = UploadTexture(m_image);
    m_context = CurrentContextGeneration();
  }
  return m_glTexture;
}

void CTexture::DeleteGLTexture() {
  if (m_glTexture != 0 && IsContextCurrent(m_context)) glDeleteTextures(1, &m_glTexture);
  m_glTexture = 0;
}

}  // namespace Varnoth::Render
