// The property views' base: the name, the parts and "TextChanged".
#include "propviews/PropViewEventProcessor.h"

#include "Kernel.h"
#include "Logger.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kMessageNames[] = {"TextChanged"};
constexpr const char* kNameProperty = "PropViewData.sPropertyName";
constexpr ULong kNameLimit = 256;
constexpr const char* kLabelText = "sText";
constexpr const char* kEditText = "EditBoxData.sText";
constexpr const char* kPressed = "CheckButtonData.bPressed";

// Without a logger the warning is dropped; the caller goes on without the part either way.
void WarnPartUnfit(IGrob* view, const char* behaviour, const char* part, const char* property) {
  ILogger* logger = Core::CKernel::GetInstance().GetLogger();
  if (logger == nullptr) return;
  logger->Log(ILogger::eMsgError, "Wexel", "Warning: %s \"%s\": its child \"%s\" has no \"%s\"; it does without it",
              behaviour, GrobLabel(view).c_str(), part, property);
}

}  // namespace

CPropViewEventProcessor::~CPropViewEventProcessor() { m_parts.Clear(); }

// The typed view's override supplies the value handle; the plain view answers 0, which the later
// steps take as "no value".
void CPropViewEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  m_nameHandle = Grob()->AddProperty(kNameProperty, "", "", kNameLimit, Voxadel::ePropertyModeDefault);
  m_valueHandle = AddValueProperty();
}

void CPropViewEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  RemoveOwnProperty(m_nameHandle);
  RemoveOwnProperty(m_valueHandle);
}

// A null property name means the grob no longer has the property. The handle is zeroed in every
// case, so a second call does nothing.
void CPropViewEventProcessor::RemoveOwnProperty(ULong& handle) {
  if (handle != 0 && Grob() != nullptr && Grob()->GetPropertyName(handle) != nullptr) Grob()->RemoveProperty(handle);
  handle = 0;
}

// The parts are found first because the three steps after it look them up in m_parts. The links
// use the name and value handles, so AddProperties must have run before.
void CPropViewEventProcessor::Init() {
  CEventProcessor::Init();
  m_parts.Find(Grob(), GetName());
  LinkNameText();
  FindEditBoxes();
  LinkCheckButton();
}

// The label takes the view's name, so that a name the view's file gives is kept.
void CPropViewEventProcessor::LinkNameText() {
  IGrob* label = m_parts.Get(kNameText);
  if (label == nullptr) return;
  ULong textHandle = 0;
  if (!label->ExistProperty(kLabelText, &textHandle)) return WarnPartUnfit(Grob(), GetName(), kNameText, kLabelText);
  label->CreatePropertyLink(textHandle, InstanceId(), m_nameHandle);
}

// A handle left at 0 marks the box as unusable, and EditBox then answers null for it. A box that
// is there but lacks the text property is warned of here.
void CPropViewEventProcessor::FindEditBoxes() {
  for (std::size_t i = 0; i < kEditBoxes.size(); ++i) {
    IGrob* box = m_parts.Get(kEditBoxes[i]);
    m_editTextHandles[i] = 0;
    if (box != nullptr && !box->ExistProperty(kEditText, &m_editTextHandles[i])) {
      WarnPartUnfit(Grob(), GetName(), kEditBoxes[i], kEditText);
    }
  }
}

// The button takes the view's value: both are one value from now on.
void CPropViewEventProcessor::LinkCheckButton() {
  IGrob* button = m_parts.Get(kCheckButton);
  // A view without a value property has nothing to link the button to.
  if (button == nullptr || m_valueHandle == 0) return;
  ULong pressedHandle = 0;
  if (!button->ExistProperty(kPressed, &pressedHandle)) return WarnPartUnfit(Grob(), GetName(), kCheckButton, kPressed);
  button->CreatePropertyLink(pressedHandle, InstanceId(), m_valueHandle);
}

// An index past the last edit box makes at() throw std::out_of_range.
IGrob* CPropViewEventProcessor::EditBox(std::size_t index) const {
  return m_editTextHandles.at(index) != 0 ? m_parts.Get(kEditBoxes[index]) : nullptr;
}

// A linear search by pointer. The null check matters because EditBox also answers null for an
// absent box, which would otherwise match a null grob.
std::size_t CPropViewEventProcessor::EditBoxIndex(const IGrob* grob) const {
  for (std::size_t i = 0; i < kEditBoxes.size(); ++i) {
    if (grob != nullptr && EditBox(i) == grob) return i;
  }
  // One past the last index, 4, is never below a view's component count, so CEditBoxPropView
  // ignores such a sender.
  return kEditBoxes.size();
}

void CPropViewEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                             ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

// Indices below eGUIMessageCount belong to the base class. For "TextChanged" the parameter is the
// sender's instance id, and an id that gives no grob is dropped.
void CPropViewEventProcessor::Invoke(ULong index, Long parameter) {
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  if (index != eTextChanged) return;
  if (IGrob* sender = GrobById(parameter)) OnTextChanged(sender);
}

}  // namespace Varnoth::Wexel
