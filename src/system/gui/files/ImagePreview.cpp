// The file dialogs' preview box.
#include "files/ImagePreview.h"

#include <algorithm>

#include "ErrorHandler.h"
#include "Wexel/GUIHandles.h"
#include "files/ImageFiles.h"

namespace Varnoth::Wexel {

namespace {

// Shows one image file at a time in a grob, scaled down and centred. Take must come first: it
// keeps the grob, its handles and its size and position, which serve as the fixed box for later
// calls. Show decodes the file, sets the bitmap and places the grob; if a step fails, Clear puts
// the box back and empties the bitmap.
constexpr const char* kBitmap = "ControlForms.soRepresentationNormal.soShader0.bitmap";

}  // namespace

CPreviewPlace FitIntoBox(float width, float height, float boxWidth, float boxHeight, const Math::CPoint3f& origin) {
  const float side = std::max(boxWidth, boxHeight);
  CPreviewPlace place{width, height, origin};
  // A width of 0 counts as square, which avoids a division by zero.
  const float ratio = width > 0.0f ? height / width : 1.0f;
  // Only the longer side is compared, and smaller images keep their size. In a 128 by 128 box, 400
  // by 200 has ratio 0.5 and becomes 128 by 64, moved down by 32.
  if (ratio > 1.0f && height > side) {
    place.height = side;
    place.width = side / ratio;
  } else if (ratio <= 1.0f && width > side) {
    place.width = side;
    place.height = side * ratio;
  }
  place.position.x += (boxWidth - place.width) * 0.5f;
  place.position.y += (boxHeight - place.height) * 0.5f;
  return place;
}

void CImagePreview::Take(Voxadel::IGrob* image, Handles handles) {
  m_image = image;
  if (image == nullptr) return;
  if (handles == Handles::eRepresentation) {
    const ReprHdls found = GetHandles(image);
    m_width = found.width;
    m_height = found.height;
    m_position = found.position;
  } else {
    m_width = image->GetPropertyHandle("ControlSize.fHScale");
    m_height = image->GetPropertyHandle("ControlSize.fVScale");
    m_position = image->GetPropertyHandle("p3Position");
  }
  m_bitmap = image->GetPropertyHandle(kBitmap);
  // Read here once, because Place later overwrites these properties with the size of the shown
  // picture.
  if (m_width != 0) image->GetProperty(m_width, m_boxWidth);
  if (m_height != 0) image->GetProperty(m_height, m_boxHeight);
  if (m_position != 0) image->GetProperty(m_position, m_origin);
}

// The file is decoded before the texture is given its name: a texture of a file that cannot be
// read is an error of the texture system, and one bad file in a folder must not end the dialog.
void CImagePreview::Show(const std::string& path) {
  if (m_image == nullptr) return;
  Image::CImage image;
  std::string reason;
  // SetBitmap stands last, so the grob's bitmap is touched only after the file has decoded to a
  // usable size.
  if (!LoadImageFile(path, image, reason) || image.GetWidth() <= 0 || image.GetHeight() <= 0 || !SetBitmap(path)) {
    Clear();
    return;
  }
  const CPreviewPlace place = FitIntoBox(static_cast<float>(image.GetWidth()), static_cast<float>(image.GetHeight()),
                                         m_boxWidth, m_boxHeight, m_origin);
  Place(place.width, place.height, place.position);
}

void CImagePreview::Clear() {
  if (m_image == nullptr) return;
  Place(m_boxWidth, m_boxHeight, m_origin);
  SetBitmap("");
}

void CImagePreview::Place(float width, float height, const Math::CPoint3f& position) {
  if (m_width != 0) m_image->SetProperty(m_width, width);
  if (m_height != 0) m_image->SetProperty(m_height, height);
  if (m_position != 0) m_image->SetProperty(m_position, position);
}

bool CImagePreview::SetBitmap(const std::string& path) {
  // Without a bitmap property, clearing counts as done, but a real path fails and sends Show to
  // Clear.
  if (m_bitmap == 0) return path.empty();
  try {
    m_image->SetProperty(m_bitmap, path.c_str());
  } catch (const Core::CException&) {
    return false;  // the texture system has logged why
  }
  return true;
}

}  // namespace Varnoth::Wexel
