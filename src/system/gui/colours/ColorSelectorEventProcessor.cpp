/*
 * Lets the user pick a colour by pressing or dragging over a bitmap, reading the texel under the
 * pointer from its own loaded copy of the image. Init finds the child grobs, listens to the map's
 * property writes and loads the bitmap; picking depends on that load. A pick writes column, row
 * and colour to the selector's properties, and Notify turns the colour write into the shown colour
 * and the announcement. A new bitmap file takes a round trip: from the selector's property to the
 * map, and from the map's notification back to the reload.
 */
#include "colours/ColorSelectorEventProcessor.h"

#include "ClampedCast.h"
#include "ErrorHandler.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/PropertyTypes.h"
#include "Wexel/IGUIContainer.h"
#include "Wexel/OwnPropertyWrite.h"
#include "colours/ColourPick.h"
#include "files/ImageFiles.h"
#include "render/GUIQuad.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kMessageNames[] = {"ButtonUp", "ButtonDown"};
// Init indexes this by the Event enumeration, so both must keep the same order.
constexpr const char* kEventNames[] = {"geOKButton", "geCancelButton", "geColorSelected"};

constexpr const char* kColour = "ColorSelectorData.p4Color";
constexpr const char* kColumn = "ColorSelectorData.uiXCoord";
constexpr const char* kRow = "ColorSelectorData.uiYCoord";
constexpr const char* kSelection = "ColorSelectorData.bSelection";
constexpr const char* kBitmapFile = "ColorSelectorData.sBitmapFile";
// RemoveProperties works through this list, so a property added in AddProperties must be named
// here too.
constexpr const char* kOwnProperties[] = {kColour, kColumn, kRow, kSelection, kBitmapFile};
constexpr Long kMaxCoordinate = 3000;
constexpr ULong kBitmapFileLength = 256;

constexpr const char* kMapBitmap = "ControlForms.soRepresentationNormal.soShader0.bitmap";
constexpr const char* kShownColour = "ControlForms.soRepresentationNormal.soShader0.uiColor";

constexpr const char* kMissingSlot = "EventProcessor can't get the SetProp slot in grob %s.";
constexpr const char* kErrorSource = "ColorSelectorEventProcessor";
constexpr ULong kErrorLine = 105;

// The value passed in is the answer for a null grob, and its type selects the GetProperty
// overload: ValueOf<Long> with 0 reads a Long even though the literal is an int.
template <class T>
T ValueOf(IGrob* grob, const char* name, T value) {
  if (grob != nullptr) grob->GetProperty(name, value);
  return value;
}

}  // namespace

// ---- Properties and set-up ----------------------------------------------------------------------

void CColorSelectorEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  const ULong mode = Voxadel::ePropertyModeDefault;
  m_colourHandle = Grob()->AddProperty(kColour, "\xDAltimo color selccionado", Math::CPoint4f{0, 0, 0, 1}, mode);
  m_columnHandle = Grob()->AddProperty(kColumn, "Coordenada X del último color picado", Long{0}, Long{0},
                                       kMaxCoordinate, mode);
  m_rowHandle = Grob()->AddProperty(kRow, "Coordenada Y del último color picado", Long{0}, Long{0}, kMaxCoordinate,
                                    mode);
  // Starts true, the state between picks: a press sets it false and the release sets it true
  // again.
  m_selectionHandle = Grob()->AddProperty(
      kSelection, "Su cambio de false a true indica que se ha levantado el rat\xF3n y se ha seleccionado un color", true,
      mode);
  m_bitmapFileHandle = Grob()->AddProperty(kBitmapFile, "", "", kBitmapFileLength, mode);
}

// Properties already gone (removed by someone else) are skipped.
void CColorSelectorEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  for (const char* name : kOwnProperties) {
    if (Grob() != nullptr && Grob()->ExistProperty(name, nullptr)) Grob()->RemoveProperty(name);
  }
  // Notify takes 0 as no property, so cleared handles can no longer match a write.
  m_colourHandle = m_columnHandle = m_rowHandle = m_selectionHandle = m_bitmapFileHandle = 0;
}

void CColorSelectorEventProcessor::Init() {
  CEventProcessor::Init();
  m_parts.Find(Grob(), GetName());
  if (IGrob* map = m_parts.Get("ColorMap")) {
    ListenToMap(map);
    // A map drawn without a texture has no bitmap to follow or to pick from.
    if (!map->ExistProperty(kMapBitmap, &m_mapBitmapHandle)) m_mapBitmapHandle = 0;
    map->SetProperty("LocalState.bSelectable", false);
    // At Init the map's file wins: it replaces whatever the selector's own property held.
    m_bitmapFile = ValueOf<std::string>(map, kMapBitmap, "");
    Grob()->SetProperty(m_bitmapFileHandle, m_bitmapFile.c_str());
  }
  for (int event = 0; event < eEventCount; ++event) m_events[event] = Grob()->AddEvent(kEventNames[event], "");
  LoadBitmap();
  ShowSelectedColour();
}

// A second Init keeps one registration.
void CColorSelectorEventProcessor::ListenToMap(IGrob* map) {
  if (m_mapNotifier != nullptr && m_mapListener != 0) m_mapNotifier->RemoveListener(m_mapListener);
  // Cleared before the look-up, so that a failure below leaves no trace of the registration just
  // removed.
  m_mapNotifier = nullptr;
  m_mapListener = 0;
  auto* notifier = static_cast<Core::INotifier*>(map->GetInterface(Core::INotifier::iid));
  ULong slot = 0;
  if (notifier == nullptr || !notifier->ExistSlot("SetProp", slot)) {
    const std::string message = Format(kMissingSlot, GrobLabel(map).c_str());
    CErrorHandler::VarnothError(message.c_str(), kErrorSource, kErrorLine);
  }
  m_mapListener = notifier->AddListener(slot, this, Core::INotifier::eDefaultPriority);
  // Notify compares against this pointer to tell the map's writes from the selector's own.
  m_mapNotifier = notifier;
}

void CColorSelectorEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                                  std::string& parameterComponent, ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

void CColorSelectorEventProcessor::Invoke(ULong index, Long parameter) {
  // While disabled, the selector takes no message at all, not even the base's.
  if (IsDisabled()) return;
  if (index == eButtonUp) return OnButtonUp(GrobById(parameter));
  // A press on one of the buttons is taken here and does not reach the base; only the release
  // acts.
  if (index == eButtonDown) return;
  CEventProcessor::Invoke(index, parameter);
}

// ---- The bitmap and the shown colour ------------------------------------------------------------

// A file that did not load leaves nothing to pick from.
void CColorSelectorEventProcessor::LoadBitmap() {
  // Emptied first, so that each early return below, and a failed load, leaves no earlier bitmap to
  // pick from.
  m_image = Image::CImage{};
  m_imageLoaded = false;
  IGrob* map = m_parts.Get("ColorMap");
  if (map == nullptr || m_mapBitmapHandle == 0) return;
  std::string file;
  map->GetProperty(m_mapBitmapHandle, file);
  if (file.empty()) return;
  std::string reason;
  m_imageLoaded = LoadImageFile(file, m_image, reason);
}

void CColorSelectorEventProcessor::ShowSelectedColour() {
  IGrob* shown = m_parts.Get("SelectedColor");
  // A child drawn without this shader colour is left alone; the selected colour still stands in
  // the property.
  if (shown == nullptr || !shown->ExistProperty(kShownColour, nullptr)) return;
  // Read back from the property, so a colour written by a program is shown in the same way as a
  // picked one.
  const Math::CPoint4f colour = ValueOf(Grob(), kColour, Math::CPoint4f{0, 0, 0, 1});
  shown->SetProperty(kShownColour, static_cast<Long>(PackChannels(colour)));
}

// ---- Picking ------------------------------------------------------------------------------------

void CColorSelectorEventProcessor::OnLeftButtonDown(IGrob* message) {
  Grob()->SetProperty(m_selectionHandle, false);
  m_held = true;
  // Held, the drag keeps reaching the selector wherever the pointer goes, and the release too.
  InvokeOnWindowManager("CaptureMouse", true);
  // The press itself picks, so a click without any movement is enough.
  PickAt(message);
}

void CColorSelectorEventProcessor::OnMouseMove(IGrob* message) {
  // Without a press on the selector first, moving over the map changes nothing.
  if (m_held) PickAt(message);
}

void CColorSelectorEventProcessor::OnLeftButtonUp(IGrob* message) {
  Grob()->SetProperty(m_selectionHandle, true);
  Announce("ColorSelected", eColorSelectedEvent);
  PickAt(message);
  // The mouse is released only if a press here captured it; a release whose press began elsewhere
  // must not end another grob's capture.
  if (m_held) InvokeOnWindowManager("ReleaseMouse", true);
  m_held = false;
}

// Outside the map, on a clear texel or without a loaded bitmap, nothing is picked.
void CColorSelectorEventProcessor::PickAt(IGrob* message) {
  IGrob* map = m_parts.Get("ColorMap");
  if (message == nullptr || map == nullptr || !m_imageLoaded) return;
  // The map's position is relative to the selector's contents, so the two are added: contents at x
  // 100 and a map at 20 put the box's left edge at 120. The pointer's coordinates are then
  // compared with that box.
  const Math::CPoint3f place = ValueOf(map, "p3Position", Math::CPoint3f{});
  const Math::CPoint3f origin = ContentsOrigin();
  const MapBox box{ClampedCast<Long>(origin.x + place.x), ClampedCast<Long>(origin.y + place.y),
                   ValueOf(map, "ControlSize.fHScale", 0.0f), ValueOf(map, "ControlSize.fVScale", 0.0f)};
  const std::optional<Texel> texel = TexelUnder(ValueOf<Long>(message, "uiXCoord", 0),
                                                ValueOf<Long>(message, "uiYCoord", 0), box, m_image.GetWidth(),
                                                m_image.GetHeight());
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
  // The order of the tests matters: the texel may be empty and must be checked before it is
  // dereferenced, and alpha is only known once GetPixel has succeeded.
  if (!texel || !m_image.GetPixel(texel->column, texel->row, red, green, blue, alpha) || alpha == 0) return;
  // Column and row go first because the colour write sets off the announcement; whoever hears it
  // then finds the coordinates of the same texel.
  Grob()->SetProperty(kColumn, static_cast<Long>(texel->column));
  Grob()->SetProperty(kRow, static_cast<Long>(texel->row));
  // The channels keep their byte range as floats: a texel of 255, 128, 0, 255 is stored as exactly
  // those numbers, not scaled down to 1.
  Grob()->SetProperty(kColour, Math::CPoint4f{float(red), float(green), float(blue), float(alpha)});
  ShowSelectedColour();
}

// Where the selector's children are placed from: its own contents position when it is a GUI
// container, else its place within its parent's contents.
Math::CPoint3f CColorSelectorEventProcessor::ContentsOrigin() const {
  Math::CPoint3f origin{};
  if (auto* container = static_cast<IGUIContainer*>(Grob()->GetInterface(IGUIContainer::iid))) {
    return container->GetContentsPosition(origin);
  }
  // A parent origin of (100, 50) and a position of (10, 5) give (110, 55).
  const Math::CPoint3f parent = ParentOrigin(*Grob());
  origin = ValueOf(Grob(), "p3Position", Math::CPoint3f{});
  return {origin.x + parent.x, origin.y + parent.y, origin.z + parent.z};
}

// A file the map refuses (one that does not load) is an error for the writer; the selector's file
// goes back to the one the map still shows.
void CColorSelectorEventProcessor::SendBitmapFileToMap() {
  IGrob* map = m_parts.Get("ColorMap");
  Grob()->GetProperty(m_bitmapFileHandle, m_bitmapFile);
  // Without a map, or with one that has no bitmap, the file name is only kept, and nothing is
  // loaded.
  if (map == nullptr || m_mapBitmapHandle == 0) return;
  try {
    map->SetProperty(m_mapBitmapHandle, m_bitmapFile.c_str());
  } catch (const Core::CException&) {
    map->GetProperty(m_mapBitmapHandle, m_bitmapFile);
    // This write is notified too and sends the map the file it already has. The error is passed on
    // only afterwards, so the writer finds both properties in agreement.
    Grob()->SetProperty(m_bitmapFileHandle, m_bitmapFile.c_str());
    throw;
  }
}

// ---- The buttons and the announcements ----------------------------------------------------------

void CColorSelectorEventProcessor::OnButtonUp(IGrob* sender) {
  // Get may return null for a button that is absent, and a null sender would then compare equal to
  // it and announce a click.
  if (sender == nullptr) return;
  if (sender == m_parts.Get("ButtonOK")) Announce("OKButton", eOKEvent);
  if (sender == m_parts.Get("ButtonCANCEL")) Announce("CancelButton", eCancelEvent);
}

void CColorSelectorEventProcessor::Announce(const char* message, Event event) {
  InvokeOnParent(message);
  // The parent has been told already; a handle of 0 only means that there is no event to throw.
  if (m_events[event] != 0) Grob()->ThrowEvent(m_events[event], -1);
}

// ---- Property changes ---------------------------------------------------------------------------

// The map's bitmap reloads the image and goes no further; the selector's own file goes to the map
// (whose write comes back here and reloads), and its colour is shown and announced.
Core::INotifyListener::ListenerRetInfo CColorSelectorEventProcessor::Notify(const FastString& key,
                                                                            Core::INotifier* notifier,
                                                                            Core::CNotificationInfo* info) {
  IGrob* map = m_parts.Get("ColorMap");
  // The null test keeps a notification without a notifier from matching while no map is listened
  // to.
  if (notifier != nullptr && notifier == m_mapNotifier) {
    const ULong written = OwnPropertyWritten(key, map, info);
    // Other writes on the map, such as its position, need no reload and pass on to the next
    // listener.
    if (written == 0 || written != m_mapBitmapHandle) return eContinue;
    LoadBitmap();
    return eStop;
  }
  const ULong written = OwnPropertyWritten(key, Grob(), info);
  // OwnPropertyWritten gives 0 when no property of the grob was written, and a handle not held is
  // 0 as well, so without the first test the two would match.
  if (written != 0 && written == m_bitmapFileHandle) {
    SendBitmapFileToMap();
  } else if (written != 0 && written == m_colourHandle) {
    ShowSelectedColour();
    Announce("ColorSelected", eColorSelectedEvent);
  }
  // The base hears of the selector's own writes after they have been acted on; the map's
  // notifications have returned above and never reach it.
  return CEventProcessor::Notify(key, notifier, info);
}

}  // namespace Varnoth::Wexel
