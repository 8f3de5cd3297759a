/*
 * Keeps a list of finished lines and at most one active line, and routes picks, focus and events
 * to the active one when the edition mode allows it. m_vLines holds the references and
 * m_vLinePlanes runs parallel to it, so both must change together. m_pActive holds mostly raw
 * pointers into the line: Activate fills it, EndLine clears it, and a line has to be ended before
 * its last reference goes. Notifications travel the other way, from the active line through
 * GetNotification to the editor's own listeners.
 */
#include "curves/editor/LineEditor.h"

#include <cstring>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Mirevo/IViewport.h"
#include "curves/common/OptionalMaterial.h"
#include "tools/InterfaceOf.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kTextureSystem = 700;
constexpr const char kRenderSystemKey[] = "RenderSystem.renderSystem";
constexpr const char kCrossCursorFile[] = "Dat/Textures/CursorCross.tga";
constexpr const char kArrowCursorFile[] = "Dat/Textures/CursorArrow.tga";
constexpr Long kArrowHotSpotX = 13;
constexpr Long kArrowHotSpotY = 11;

constexpr Long kDrawMode = 3;
constexpr Long kLineDragMode = 2;
constexpr Long kLineStartMode = 1;

// A null `a` matches nothing; `b` must not be null.
bool SameName(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

// Null where nothing draws.
Render::IRenderSystem* PublishedRenderSystem() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  if (!config.ExistProperty(kRenderSystemKey)) return nullptr;
  return static_cast<Render::IRenderSystem*>(config.GetProperty(kRenderSystemKey).GetInterface(Render::IRenderSystem::iid));
}

}  // namespace

// ==== Construction and reset ====

CLineEditor::CLineEditor() { Reset(); }

CLineEditor::~CLineEditor() {
  // The active line must not report to an editor that is gone.
  EndLine();
}

void CLineEditor::Reset() {
  SetPlaneTransform(CTransformf::Identity());
  m_iLineKind = 0;
  m_editionMode = EditionModeType{0};
  m_bNewLine = true;
  m_bPressed = false;
  // Looked up again on every reset; when it is null, ShowArrowCursor does nothing.
  m_pRenderSystem = PublishedRenderSystem();
  m_pCursorCross = LoadOptionalResource(kCrossCursorFile, kTextureSystem);
  m_pCursorArrow = LoadOptionalResource(kArrowCursorFile, kTextureSystem);
  // Must precede the clearing of m_vLines, because EndLine still calls the active line's notifier
  // through a raw pointer.
  EndLine();
  m_pDrawing = nullptr;
  m_vLines.clear();
  m_vLinePlanes.clear();
}

// ==== The viewport ====

void CLineEditor::Attach(IViewport* viewport, Long value) {
  // In one viewport's selection at a time.
  if (m_pViewport != nullptr && m_pViewport != viewport) Detach();
  m_pViewport = viewport;
  m_attachValue = value;
  if (m_pViewport != nullptr) m_pViewport->AddToSelection(CHitTestInfo(0.0f, static_cast<ISensitive*>(this)), 0);
}

// Clearing the pointer makes a repeated call do nothing.
void CLineEditor::Detach() {
  if (m_pViewport != nullptr) m_pViewport->RemoveFromSelection(static_cast<ISensitive*>(this));
  m_pViewport = nullptr;
}

// ==== The finished lines ====

I3DCurve* CLineEditor::GetDrawnLine(ULong index) { return index < m_vLines.size() ? m_vLines[index].Get() : nullptr; }

// An index out of range leaves the current active line and plane as they are. Otherwise the editor
// also takes over the plane the line was drawn on.
void CLineEditor::ActivateLine(ULong index) {
  if (index >= m_vLines.size()) return;
  Activate(m_vLines[index]);
  m_vLines[index]->ClearSelection();
  SetPlaneTransform(m_vLinePlanes[index]);
}

void CLineEditor::EndLine() {
  if (m_pActive.line == nullptr) return;
  // Disconnecting comes first: releasing m_pDrawing below may drop the last reference to the line
  // that the notifier points into.
  if (m_pActive.notifier != nullptr) m_pActive.notifier->DisconnectObject(this);
  if (m_pActive.line == m_pDrawing.Get()) m_pDrawing = nullptr;
  m_pActive = {};
}

// The line is stored before it is activated, since m_pActive does not hold a reference to it.
// Unlike ActivateLine, this leaves the editor's current plane alone.
void CLineEditor::AddDrawnLine(I3DCurve* line, const CTransformf& plane) {
  if (line == nullptr) return;
  m_vLines.emplace_back(line);
  m_vLinePlanes.push_back(plane);
  Activate(line);
}

void CLineEditor::RemoveDrawnLine(ULong index) {
  if (index >= m_vLines.size()) return;
  if (m_pActive.line == m_vLines[index].Get()) EndLine();
  if (m_pDrawing.Get() == m_vLines[index].Get()) m_pDrawing = nullptr;
  m_vLines.erase(m_vLines.begin() + static_cast<std::ptrdiff_t>(index));
  m_vLinePlanes.erase(m_vLinePlanes.begin() + static_cast<std::ptrdiff_t>(index));
}

// Activating the line that is already active also passes through EndLine, so the editor is
// disconnected before it connects again. Interfaces are fetched one by one and each is tested for
// null where it is used, so a line lacking one still becomes active. The line must be kept alive
// elsewhere.
void CLineEditor::Activate(I3DCurve* line) {
  EndLine();
  line->Update();
  m_pActive.line = line;
  m_pActive.notifier = As<INotifyGenerator>(line);
  if (auto* sensitive = As<ISensitive>(line)) m_pActive.handler = sensitive->GetHandler();
  m_pActive.modes = As<IEditionMode>(line);
  m_pActive.intersectable = As<IIntersectable>(line);
  if (m_pActive.modes != nullptr) m_pActive.modes->SetEditionMode(EditionModeType{kLineStartMode});
  // Connected last, so what the line reports during the setup above does not come back to
  // GetNotification.
  if (m_pActive.notifier != nullptr) m_pActive.notifier->ConnectObject(this);
}

// ==== Edition modes ====

void CLineEditor::SetEditionMode(EditionModeType mode) {
  CBaseSensitive::SetEditionMode(mode);
  if (mode == kDrawMode) {
    UseOwnHandler();
    ShowArrowCursor();
    return;
  }
  // Mode 0 and values above 5 leave the active line in its own mode; 1, 2, 4 and 5 go on, and 3
  // has already returned.
  if (m_pActive.line == nullptr || mode < 1 || mode > 5) return;
  UseOwnHandler();
  // Modes 1 and 2 both let the user drag the active line's points.
  const Long lineMode = mode <= kLineDragMode ? kLineDragMode : Long(mode);
  if (m_pActive.modes != nullptr) m_pActive.modes->SetEditionMode(EditionModeType{lineMode});
}

void CLineEditor::ShowArrowCursor() {
  if (m_pRenderSystem != nullptr && m_pCursorArrow != nullptr)
    m_pRenderSystem->SetCursor(kArrowHotSpotX, kArrowHotSpotY, m_pCursorArrow);
}

// The common gate for picks, focus and events. It looks at the mode alone, so callers still test
// the pointer they need.
bool CLineEditor::ForwardsToActiveLine() const { return m_editionMode != 0 && m_editionMode != kDrawMode; }

// ==== Picks and events of the active line ====

bool CLineEditor::IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction,
                               const CPoint2f& pixel, ViewportEvent3D* event) {
  if (!ForwardsToActiveLine() || m_pActive.intersectable == nullptr) return false;
  return m_pActive.intersectable->IntersectRay(hits, origin, direction, pixel, event);
}

bool CLineEditor::IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                                     ViewportEvent3D* event) {
  if (!ForwardsToActiveLine() || m_pActive.intersectable == nullptr) return false;
  return m_pActive.intersectable->IntersectRectangle(hits, corner1, corner2, event);
}

void CLineEditor::AcquireFocus(Long focusMode) {
  if (ForwardsToActiveLine() && m_pActive.handler != nullptr) m_pActive.handler->AcquireFocus(focusMode);
}

void CLineEditor::NotifyEvent(ViewportEvent3D* event) {
  if (ForwardsToActiveLine() && m_pActive.handler != nullptr) m_pActive.handler->NotifyEvent(event);
}

void CLineEditor::LoseFocus() {
  if (ForwardsToActiveLine() && m_pActive.handler != nullptr) m_pActive.handler->LoseFocus();
}

void CLineEditor::GetNotification(const char* name, CNotificationParameters* params) {
  // The mode changes before the notification is passed on, so listeners are told when the editor
  // has already left point insertion or deletion. One inserted or deleted point therefore ends
  // that mode.
  if (SameName(name, "InsertPoint") || SameName(name, "DeletePoint")) SetEditionMode(EditionModeType{kLineDragMode});
  SendNotification(name, params);
}

// ==== Drawing the lines ====

ULong CLineEditor::GetNumSubObjects(ICommon*) { return m_pDrawing != nullptr || m_pActive.line != nullptr ? 1 : 0; }

// The index is ignored because GetNumSubObjects answers at most 1, and the transform stays as the
// caller set it. A line being drawn hides the active one.
void CLineEditor::GetSubObject(ULong, IRenderSystemClient*& client, CTransformf&) {
  I3DCurve* shown = m_pDrawing != nullptr ? m_pDrawing.Get() : m_pActive.line;
  client = As<IRenderSystemClient>(shown);
}

}  // namespace Mirevo
