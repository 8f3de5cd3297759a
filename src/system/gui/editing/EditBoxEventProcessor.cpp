// The edit box's properties, its parts and their display, and the caret's blinking.
#include "editing/EditBoxEventProcessor.h"

#include <algorithm>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "behaviours/NamedChildren.h"
#include "Wexel/OwnPropertyWrite.h"
#include "Wexel/GUIMessages.h"
#include "Wexel/GUIWorld.h"
#include "Wexel/IGUIContainer.h"

namespace Varnoth::Wexel {

namespace {

constexpr const char* kTextProperty = "EditBoxData.sText";
constexpr const char* kNumericProperty = "EditBoxData.bNumeric";
constexpr const char* kMaxLengthProperty = "EditBoxData.iMaxLength";
constexpr const char* kPasswordProperty = "EditBoxData.bPassword";
constexpr const char* kShownTextProperty = "sText";
constexpr const char* kTextChangedEvent = "geTextChanged";
// Handed to the text property when it is added; the box's own cutting goes by m_maxLength instead.
constexpr ULong kTextLimit = 256;
constexpr Long kDefaultMaxLength = 256;
constexpr Long kMaxLengthLimit = 16384;
constexpr ULong kTimerClass = 702546;
// Each tick flips the focused box's caret once, so it is 500 ms on and 500 ms off, one full blink
// a second.
constexpr ULong kBlinkPeriodMs = 500;
constexpr char kMask = '*';

}  // namespace

bool CEditBoxEventProcessor::s_deadKeyPending = false;

CEditBoxEventProcessor::~CEditBoxEventProcessor() {
  // The timer holds this object as its tick listener, so that tie is cut before the parts and the
  // object itself go.
  StopBlinking();
  m_parts.Clear();
}

void CEditBoxEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  Voxadel::IGrob* grob = Grob();
  const ULong mode = Voxadel::ePropertyModeDefault;
  m_textHandle = grob->AddProperty(kTextProperty, "Texto editable", "", kTextLimit, mode);
  m_numericHandle = grob->AddProperty(kNumericProperty, "", false, mode);
  m_maxLengthHandle = grob->AddProperty(kMaxLengthProperty, "", kDefaultMaxLength, Long{0}, kMaxLengthLimit, mode);
  m_passwordHandle = grob->AddProperty(kPasswordProperty, "", false, mode);
  // The caches take the same defaults the properties were just given, so both agree until Init
  // reads the real values or a write is notified.
  m_edit.Reset("");
  m_numeric = false;
  m_maxLength = kDefaultMaxLength;
  m_masked = false;
}

// Properties already gone (removed by someone else) are skipped.
void CEditBoxEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  Voxadel::IGrob* grob = Grob();
  // A handle of 0 means the property is not held. Each handle is zeroed after its turn, so a
  // second call finds nothing to remove.
  for (ULong* handle : {&m_textHandle, &m_numericHandle, &m_maxLengthHandle, &m_passwordHandle}) {
    if (grob != nullptr && *handle != 0 && grob->GetPropertyName(*handle) != nullptr) grob->RemoveProperty(*handle);
    *handle = 0;
  }
}

// A grob file's values of the four properties are taken here: a password box shows its mask from
// its first frame, though its text grob was unknown when the file's values were written.
void CEditBoxEventProcessor::Init() {
  CEventProcessor::Init();
  m_textChangedEvent = Grob()->AddEvent(kTextChangedEvent, kBaseComponent);
  m_parts.Find(Grob());
  ReadProperties();
  Voxadel::IGrob* text = m_parts.Text();
  // The lines below use the text grob without another check, so they depend on Raise not
  // returning.
  if (text == nullptr) Raise(Format("EditBox hasn't GUIText subgrob. (grob \"%s\")", GrobLabel(Grob()).c_str()));
  // The text grob gets its string in one of two ways: asterisks written directly when masked, or a
  // property link to the box's own text when not.
  if (m_masked) {
    ShowMask();
  } else {
    LinkShownText();
  }
  text->SetProperty("LocalState.bSelectable", false);
  if (m_parts.Cursor() == nullptr) {
    Raise(Format("EditBox hasn't cursor object. (grob \"%s\")", GrobLabel(Grob()).c_str()));
  }
  StartBlinking();
  // Must come before Prepare, which takes the handles of whichever highlights exist at that
  // moment.
  m_parts.LoadMissingHighlights(*GrobManager(), Grob());
  m_parts.Prepare();
  if (auto* container = static_cast<IGUIContainer*>(Grob()->GetInterface(IGUIContainer::iid))) {
    // Done after the highlights are loaded, so that newly added ones are already among the
    // sub-grobs when the text is moved to the front.
    container->BringToFront(text);
  }
  // Set only once the parts and their handles are ready: until then Refresh returns at once and
  // TakePassword changes nothing but its cache.
  m_initialised = true;
  Refresh();
}

void CEditBoxEventProcessor::ReadProperties() {
  std::string text;
  Grob()->GetProperty(m_textHandle, text);
  m_edit.Reset(text);
  Grob()->GetProperty(m_numericHandle, m_numeric);
  Grob()->GetProperty(m_maxLengthHandle, m_maxLength);
  Grob()->GetProperty(m_passwordHandle, m_masked);
}

Core::INotifyListener::ListenerRetInfo CEditBoxEventProcessor::Notify(const FastString& key, Core::INotifier* notifier,
                                                                     Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  // The null check matters: without a timer TimerNotifier returns null, and a null notifier would
  // otherwise pass for a tick.
  if (notifier != nullptr && notifier == TimerNotifier()) {
    Blink();
    return eStop;
  }
  const ULong written = OwnPropertyWritten(key, Grob(), info);
  if (written != 0) TakeWrittenProperty(written);
  return eContinue;
}

// Before Init only the caches follow: the parts are not known yet.
void CEditBoxEventProcessor::TakeWrittenProperty(ULong handle) {
  if (handle == m_textHandle) {
    TakeWrittenText();
  } else if (handle == m_numericHandle) {
    Grob()->GetProperty(m_numericHandle, m_numeric);
  } else if (handle == m_maxLengthHandle) {
    TakeMaxLength();
  } else if (handle == m_passwordHandle) {
    TakePassword();
  }
}

// A text written from outside puts the caret at its beginning; the box's own write keeps it.
void CEditBoxEventProcessor::TakeWrittenText() {
  if (!m_writingText) {
    std::string text;
    Grob()->GetProperty(m_textHandle, text);
    m_edit.Reset(text);
    Refresh();
  }
  // Runs for the box's own writes too, because a masked box has no link to carry a new text over
  // to the text grob. Before Init there is no text grob and ShowMask does nothing.
  if (m_masked) ShowMask();
}

// The property keeps a longer text until the next edit writes the cut one.
void CEditBoxEventProcessor::TakeMaxLength() {
  Grob()->GetProperty(m_maxLengthHandle, m_maxLength);
  // The limit is raised to at least 0 before the cast, since a negative Long would become a huge
  // unsigned length and cut nothing.
  m_edit.CutTo(static_cast<std::size_t>(std::max(m_maxLength, Long{0})));
}

void CEditBoxEventProcessor::TakePassword() {
  const bool wasMasked = m_masked;
  Grob()->GetProperty(m_passwordHandle, m_masked);
  // Writing the value it already had must not create a second link or destroy one that is not
  // there.
  if (!m_initialised || m_masked == wasMasked) return;
  if (m_masked) {
    Voxadel::IGrob* text = m_parts.Text();
    // The link is removed before the mask is written, because it ties the shown text to the plain
    // one.
    text->DestroyPropertyLink(text->GetPropertyHandle(kShownTextProperty));
    ShowMask();
  } else {
    LinkShownText();
  }
  Refresh();
}

void CEditBoxEventProcessor::LinkShownText() {
  m_parts.Text()->CreatePropertyLink(kShownTextProperty, InstanceId(), kTextProperty);
}

void CEditBoxEventProcessor::ShowMask() {
  if (Voxadel::IGrob* text = m_parts.Text()) text->SetProperty(kShownTextProperty, ShownText().c_str());
}

// One asterisk stands for each character, so caret and selection places count the same in both
// forms: with "abc" shown as "***", place 2 is after the second character either way.
std::string CEditBoxEventProcessor::ShownText() const {
  return m_masked ? std::string(m_edit.Length(), kMask) : m_edit.Text();
}

void CEditBoxEventProcessor::Refresh() {
  if (!m_initialised) return;
  // Measures the string from ShownText rather than reading the text grob's property, so the result
  // does not depend on whether that property has been updated yet.
  m_parts.Place(CTextMeasure(m_parts.Text()), ShownText(), m_edit);
}

void CEditBoxEventProcessor::WriteText() {
  // The write comes back through Notify to TakeWrittenText, which sees the flag and leaves m_edit
  // and its caret alone. This works because the notification arrives during SetProperty, before
  // the flag is cleared.
  m_writingText = true;
  Grob()->SetProperty(m_textHandle, m_edit.Text().c_str());
  m_writingText = false;
}

void CEditBoxEventProcessor::NotifyChange() {
  InvokeOnParent("TextChanged");
  Throw(m_textChangedEvent);
}

// ---- The caret's blinking ----------------------------------------------------------------------

void CEditBoxEventProcessor::StartBlinking() {
  AutoPtr<Kelm::IKelmTimer> timer = Core::CKernel::GetInstance().CreateObject(kTimerClass);
  if (timer == nullptr) Raise(Format("EditBox can't create its caret timer (class %u).", kTimerClass));
  timer->SetPeriod(kBlinkPeriodMs);
  timer->AddTickListener(this);
  timer->Start();
  m_timer = timer;
}

void CEditBoxEventProcessor::StopBlinking() {
  // With no timer there is nothing to undo, which also covers a box destroyed before Init started
  // one.
  if (m_timer == nullptr) return;
  m_timer->Stop();
  m_timer->RemoveTickListener(this);
  m_timer = nullptr;
}

// Only the focused box blinks; any other hides its caret, so that two carets never show at once.
void CEditBoxEventProcessor::Blink() {
  // A press showed the caret; it stays lit for the whole drag.
  if (m_dragging) return;
  if (!IsSelected()) {
    m_parts.ShowCursor(false);
  } else if (!m_edit.HasSelection()) {
    m_parts.ShowCursor(!m_parts.IsCursorShown());
  }
}

Core::INotifier* CEditBoxEventProcessor::TimerNotifier() const {
  // Notify receives an INotifier pointer, so the timer is asked for that same interface; its
  // IKelmTimer pointer need not have the same address.
  return m_timer != nullptr ? static_cast<Core::INotifier*>(m_timer->GetInterface(Core::INotifier::iid)) : nullptr;
}

}  // namespace Varnoth::Wexel
