#pragma once
// A file dialog's preview box: the "Image" child, whose texture shows an image file scaled into the
// box the child's file gives it, never enlarged, and centred there. A file that does not load
// leaves the box as it was at the start, empty (drawn white), as a folder does.
#include <string>

#include "BaseObject.h"
#include "Math/Point.h"
#include "Voxadel/IGrob.h"

namespace Varnoth::Wexel {

// The size an image of `width` × `height` is shown at in a square box of side `side`, and where
// it stands so that it is centred in the box of `boxWidth` × `boxHeight` at `origin`.
struct CPreviewPlace {
  float width = 0.0f;
  float height = 0.0f;
  Math::CPoint3f position;
};
CPreviewPlace FitIntoBox(float width, float height, float boxWidth, float boxHeight, const Math::CPoint3f& origin);

class CImagePreview {
public:
  // How the size and place of the image child are found: through the GUI's representation handles
  // ("fWidth"/"fHeight" beside "soRepresentation") or by the names of the control size.
  enum class Handles { eRepresentation, eControlSize };

  // Takes the child's handles and its box as it stands now; null: there is no preview.
  void Take(Voxadel::IGrob* image, Handles handles);
  void Release() { m_image = nullptr; }
  // Shows the image file at `path` (a path of the virtual file system), or the empty box when it
  // does not load.
  void Show(const std::string& path);
  // The box as it was at the start, with no texture.
  void Clear();

private:
  void Place(float width, float height, const Math::CPoint3f& position);
  // Writes the texture's file; false (and nothing shown) when the texture system refuses it.
  bool SetBitmap(const std::string& path);

  AutoPtr<Voxadel::IGrob> m_image;
  ULong m_bitmap = 0;
  ULong m_width = 0;
  ULong m_height = 0;
  ULong m_position = 0;
  float m_boxWidth = 0.0f;
  float m_boxHeight = 0.0f;
  Math::CPoint3f m_origin;
};

}  // namespace Varnoth::Wexel
