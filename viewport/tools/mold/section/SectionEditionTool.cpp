/*
 * Reshapes one section line of a mold by leaving the point editing to a private line edition tool
 * and listening to its reports. SetMold hands that tool the line of the selected section, and
 * mouse and mode calls pass straight through to it. Its reports come back through the listeners
 * that Connect adds. Panel values arrive through a processor that keeps a reference to this
 * object. InitializeTool has to run before SetMold, since it fetches the tool that SetMold binds
 * the line to.
 */
#include "tools/mold/section/SectionEditionTool.h"

#include "ErrorHandler.h"
#include "Mirevo/ILineEditionTool.h"
#include "Mirevo/IToolsKernel.h"
#include "Voxadel/IGrobManager.h"
#include "tools/InterfaceOf.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char* kPanelFile = "Dat/GUI/Grobs/Instances/Tools/EditSectionTool.Grob.qxx";
constexpr const char* kPanelName = "EditSectionTool";
// Listened in this order; a missing one is named in the fatal text.
constexpr const char* kPrivateSlotNames[] = {"Update", "BeginUpdate", "FinishUpdate", "SelectionUpdate"};

}  // namespace

// ==== Construction ====

C3DSectionEditionTool::C3DSectionEditionTool() {
  m_panelProcessor = new CSectionEditionToolEventProcessor(*this);
  m_panelProcessor->Release();  // the creation's reference
}

// Members are released after this body, so the private tool is still alive while its listeners are
// removed. The processor refers to this tool by plain reference, so the panel has to let go of it
// here.
C3DSectionEditionTool::~C3DSectionEditionTool() {
  StopListeningToPrivateTool();
  if (m_panelGrob != nullptr) m_panelGrob->RemoveProcessor(m_panelProcessor);
}

// The old notifier must be left before its pointer is overwritten, and before the assignment to
// m_privateObject can release the object behind it. The three raw pointers are views of that one
// held object and are replaced together with it.
void C3DSectionEditionTool::TakePrivateTool(ICommon* tool) {
  StopListeningToPrivateTool();
  m_privateObject = tool;
  m_privateTool = As<ILineEditionTool>(tool);
  m_currentTarget = As<IToolAction>(tool);
  m_currentNotifier = As<Core::INotifier>(tool);
}

// ==== Tool operations ====

void C3DSectionEditionTool::InitializeTool(IToolsFactory* factory) {
  CMoldTool::InitializeTool(factory);
  if (m_toolsKernel != nullptr)
    TakePrivateTool(m_toolsKernel->GetToolName("LinesToolsFactory", "LineEditionTools", "3DDefaultLineEditionTool"));
}

void C3DSectionEditionTool::SetGUIPanel(IGrobContainer* container) {
  CMoldTool::SetGUIPanel(container);
  if (m_panelGrob == nullptr && m_grobManager != nullptr) {
    m_grobManager->LoadInstance(m_panelGrob, m_grobManager->GetDefaultParent(), kPanelFile, kPanelName, 0);
    if (m_panelGrob == nullptr) Raise(::Format("%s can't load its panel %s.", GetName(), kPanelFile));
    m_panelGrob->AddProcessor(m_panelProcessor);
  }
  if (container != nullptr && m_panelGrob != nullptr) container->AddSubGrob(m_panelGrob);
}

void C3DSectionEditionTool::SetMold(IMold* mold) {
  CMoldTool::SetMold(mold);
  m_heldMold = mold;
  // With none or several sections selected there is no single line to bind, so the private tool is
  // given no new curve.
  if (mold == nullptr || mold->GetNumSelectedSections() != 1) {
    m_panelProcessor->Disable();
    return;
  }
  m_sectionLine = LineOfSection(CurrentSection());
  // Point numbers belong to a line. Without the reset, pressing point 3 on the new line after
  // point 3 on the old one would count as the same point and keep the old followers.
  m_selectedPoint = -1;
  ResetSectionListColours();
  if (m_privateTool != nullptr) m_privateTool->SetCurve(m_sectionLine);
  ActivateTool();
  Connect();
}

void C3DSectionEditionTool::ActivateTool() {
  if (m_sectionLine != nullptr) ChangeNodeContent(As<IRenderSystemClient>(m_sectionLine));
  m_panelProcessor->Disable();
}

// The line goes back to its node before the base forgets the node. The factories finalise twice:
// the second call finds no line, no listener and no panel parent.
void C3DSectionEditionTool::FinalizeTool() {
  if (m_sectionLine != nullptr) {
    m_sectionLine = nullptr;
    RestoreContent();
  }
  CMoldTool::FinalizeTool();
  m_selectedPoint = -1;
  // The selected point is already -1 here, so the reselection that SetRange triggers does nothing.
  m_panelProcessor->SetRange(0.0f);
  m_panelProcessor->SetShape(0.0f);
  Disconnect();
  if (m_privateTool != nullptr) m_privateTool->FinalizeTool();
  if (m_panelGrob != nullptr) {
    if (IGrobContainer* parent = m_panelGrob->GetParent()) parent->RemoveSubGrob(m_panelGrob);
  }
}

void C3DSectionEditionTool::SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) {
  CMoldTool::SetCoordRefPlane(centre, side, up);
  if (m_privateTool != nullptr) m_privateTool->SetCoordRefPlane(centre, side, up);
}

void C3DSectionEditionTool::UpdateBoundingBox() { UseHullOf(As<Voxadel::IPhysicController>(m_privateTool)); }

// ==== Mouse: the private tool's ====

void C3DSectionEditionTool::OnMouseDown(CNotificationInfo* info) {
  if (m_currentTarget != nullptr) m_currentTarget->OnMouseDown(info);
}

void C3DSectionEditionTool::OnMouseMove(CNotificationInfo* info) {
  if (m_currentTarget != nullptr) m_currentTarget->OnMouseMove(info);
}

void C3DSectionEditionTool::OnMouseUp(CNotificationInfo* info) {
  if (m_currentTarget != nullptr) m_currentTarget->OnMouseUp(info);
}

void C3DSectionEditionTool::OnReset(CNotificationInfo* info) {
  if (m_currentTarget != nullptr) m_currentTarget->OnReset(info);
}

void C3DSectionEditionTool::SetMode(ToolEditionMode mode) {
  CMoldTool::SetMode(mode);
  if (m_currentTarget != nullptr) m_currentTarget->SetMode(mode);
  Connect();
}

// ==== Drawing ====

C3DSectionEditionTool::ULong C3DSectionEditionTool::GetNumSubObjects(ICommon*) {
  // The private tool is the one possible sub-object, which is why GetSubObject ignores its index.
  return As<IRenderSystemClient>(m_privateTool) != nullptr ? 1 : 0;
}

void C3DSectionEditionTool::GetSubObject(ULong, IRenderSystemClient*& client, CTransformf&) {
  client = As<IRenderSystemClient>(m_privateTool);
}

// ==== Connections ====

void C3DSectionEditionTool::Connect() {
  StopListeningToPrivateTool();
  if (m_currentNotifier == nullptr) return;
  // Sized by the PrivateSlot enum but filled by position from kPrivateSlotNames, so the two lists
  // must keep the same length and order.
  ULong slots[ePrivateSlotCount] = {};
  // Every slot is looked up before the first listener is added, so a missing one is reported while
  // nothing is connected.
  for (int slot = 0; slot < ePrivateSlotCount; ++slot) {
    if (!m_currentNotifier->ExistSlot(kPrivateSlotNames[slot], slots[slot]))
      Raise(::Format("C3DSectionEditionTool can't get the %s slot in grob.", kPrivateSlotNames[slot]));
  }
  for (ULong slot : slots) m_currentNotifier->AddListener(slot, this, Core::INotifier::eDefaultPriority);
}

void C3DSectionEditionTool::Disconnect() {
  StopListeningToPrivateTool();
  CMoldTool::Disconnect();
}

void C3DSectionEditionTool::StopListeningToPrivateTool() {
  if (m_currentNotifier == nullptr) return;
  for (const char* name : kPrivateSlotNames) {
    ULong slot = 0;
    ULong handle = 0;
    // Unlike in Connect, a missing slot is skipped here, because there is nothing to remove from
    // it. The loop below then removes each connection found, even if this tool was added to the
    // slot more than once.
    if (!m_currentNotifier->ExistSlot(name, slot)) continue;
    while (m_currentNotifier->IsConnected(slot, this, handle)) m_currentNotifier->RemoveListener(handle);
  }
}

// ==== ISectionEditionTool ====

bool C3DSectionEditionTool::IsMultipleSectionEdit() {
  // One pressed point, a range of 10 and the option on give true; three pressed points, or a range
  // of 0, give false.
  return m_multipleSections && m_pointsAtPress == 1 && m_range > 0.0f;
}

void C3DSectionEditionTool::SetMultipleSections(bool on) {
  m_panelProcessor->SetMultipleSections(on);
  m_multipleSections = on;
}

}  // namespace Mirevo
