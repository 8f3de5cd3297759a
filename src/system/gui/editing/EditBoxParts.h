#pragma once
// The sub-grobs an edit box shows itself with: the text, the caret ("Cursor") and three
// selection highlights (the first line of a selection, the full lines between, the last line),
// with the handles of their place, size and visibility. Given the caret and the selection and the
// text's measures, it places them.
#include <array>
#include <string>

#include "BaseObject.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobManager.h"
#include "Wexel/GUIHandles.h"
#include "editing/EditedText.h"
#include "editing/TextMeasure.h"

namespace Varnoth::Wexel {

class CEditBoxParts {
public:
  static constexpr const char* kTextName = "Text";
  static constexpr const char* kCursorName = "Cursor";
  static constexpr const char* kHighlightFile = "Dat/GUI/Grobs/Instances/PlainBox.grob.qxx";

  // Looks the parts up among `owner`'s direct sub-grobs by "sName"; a later one of a name wins.
  void Find(Voxadel::IGrob* owner);
  // Loads a plain highlight under `owner` for each selection box the file lacks.
  void LoadMissingHighlights(Voxadel::IGrobManager& manager, Voxadel::IGrob* owner);
  // The caret and the highlights take no clicks and no focus; their handles are taken.
  void Prepare();
  // Lets go of every part, the highlights first.
  void Clear();

  Voxadel::IGrob* Text() const { return m_text; }
  Voxadel::IGrob* Cursor() const { return m_cursor; }

  // The caret after `caret` characters of `shown` and the highlights over the selection.
  void Place(const CTextMeasure& measure, const std::string& shown, const CEditedText& edited);
  void ShowCursor(bool shown);
  bool IsCursorShown() const;

private:
  enum Highlight { eFirstLine, eMiddleLines, eLastLine, eHighlightCount };
  static constexpr std::array<const char*, eHighlightCount> kHighlightNames = {"SelectionBox01", "SelectionBox02",
                                                                               "SelectionBox03"};
  // The text's place and box, in base units.
  struct TextBox {
    Math::CPoint3f position;
    float width = 0;
    float height = 0;
  };

  TextBox ReadTextBox() const;
  void PlaceCursor(const TextBox& box, float x, float y, float lineHeight);
  void PlaceHighlights(const CTextMeasure& measure, const std::string& shown, const CEditedText& edited,
                       const TextBox& box, float lineHeight);
  void ShowBox(Highlight which, float x, float y, float z, float width, float height);
  void HideBox(Highlight which);

  AutoPtr<Voxadel::IGrob> m_text;
  AutoPtr<Voxadel::IGrob> m_cursor;
  std::array<AutoPtr<Voxadel::IGrob>, eHighlightCount> m_highlights;
  ReprHdls m_cursorHandles{};
  std::array<ReprHdls, eHighlightCount> m_highlightHandles{};
};

}  // namespace Varnoth::Wexel
