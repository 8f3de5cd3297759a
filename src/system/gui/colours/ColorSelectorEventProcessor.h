#pragma once
// The colour selector: a panel that picks a colour from the bitmap its "ColorMap" child shows. A
// press on the map picks the texel under the pointer, a drag with the button held keeps picking,
// and the release picks once more and marks the choice made ("ColorSelectorData.bSelection"). The
// pick is kept in "ColorSelectorData.p4Color" (channels 0 to 255) with its texel's column and row,
// and shown packed in the "...soShader0.uiColor" of its "SelectedColor" child; every new colour is
// announced to the parent ("ColorSelected") and thrown ("geColorSelected"). Its "ButtonOK" and
// "ButtonCANCEL" reach the parent as "OKButton" and "CancelButton" and are thrown as "geOKButton"
// and "geCancelButton". Writing "ColorSelectorData.sBitmapFile" changes the map's bitmap; whoever
// changes that bitmap, the selector picks from the new one.
//
// The map takes no clicks, so that they reach the selector through it: the selector's own panel
// must not be transparent. Points are measured from the selector's contents origin, wherever the
// selector is nested. A bitmap that does not load picks nothing.
#include <string>

#include "Image/Image.h"
#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"

namespace Varnoth::Wexel {

class CColorSelectorEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 515992;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CColorSelectorEventProcessor";

  // Its own messages, after the base's: its buttons' releases and presses.
  enum Message : ULong { eButtonUp = eGUIMessageCount, eButtonDown, eMessageCount };

  const char* GetName() override { return "CColorSelectorEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  // A disabled selector ignores every message, the base's too.
  void Invoke(ULong index, Long parameter) override;
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

  void OnLeftButtonDown(Voxadel::IGrob* message) override;
  void OnLeftButtonUp(Voxadel::IGrob* message) override;
  void OnMouseMove(Voxadel::IGrob* message) override;

protected:
  ~CColorSelectorEventProcessor() override = default;

private:
  enum Event { eOKEvent, eCancelEvent, eColorSelectedEvent, eEventCount };

  void ListenToMap(Voxadel::IGrob* map);
  void LoadBitmap();
  void SendBitmapFileToMap();
  void ShowSelectedColour();
  void PickAt(Voxadel::IGrob* message);
  Math::CPoint3f ContentsOrigin() const;
  void OnButtonUp(Voxadel::IGrob* sender);
  void Announce(const char* message, Event event);

  CNamedChildren m_parts{"ButtonOK", "ButtonCANCEL", "ColorMap", "SelectedColor"};
  ULong m_colourHandle = 0;
  ULong m_columnHandle = 0;
  ULong m_rowHandle = 0;
  ULong m_selectionHandle = 0;
  ULong m_bitmapFileHandle = 0;
  ULong m_mapBitmapHandle = 0;
  std::string m_bitmapFile;
  Image::CImage m_image;
  bool m_imageLoaded = false;
  Core::INotifier* m_mapNotifier = nullptr;
  ULong m_mapListener = 0;
  ULong m_events[eEventCount]{};
  bool m_held = false;
};

}  // namespace Varnoth::Wexel
