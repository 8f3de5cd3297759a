// The file-dialog test panel's probe.
#include "FileDialogProbe.h"

#include <cstdlib>
#include <iterator>
#include <vector>

#include "ErrorHandler.h"
#include "FileListSpy.h"
#include "ProbeSupport.h"
#include "StandInLog.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrobContainer.h"

namespace StandIn {

using namespace Varnoth;
using Voxadel::IGrob;

namespace {

// What an owner of a file dialog registers, after the widget probe's messages.
const char* const kOwnerMessages[] = {"FileSelected", "OKButton", "CancelButton"};

// Used both to subscribe in WatchDialogs and to recognise keys in Notify.
const std::vector<const char*> kDialogEvents = {"geFileSelected", "geOKButton", "geCancelButton", "geEndModal"};

// A grob counts as a file dialog when it has this property, whatever its name or class; the handle
// is not used further.
bool IsFileDialog(IGrob& grob) {
  ULong handle = 0;
  return grob.ExistProperty("FileSelectorData.sCurrentDir", &handle);
}

}  // namespace

// The setting is read once. An unset variable becomes an empty name, which OpenDialog takes as
// nothing to open.
CFileDialogProbe::CFileDialogProbe() : m_values("STANDIN_PROBE_VALUES") {
  const char* dialog = std::getenv("STANDIN_PROBE_DIALOG");
  m_dialog = dialog != nullptr ? dialog : "";
}

// Watching is set up here and not at the paint that opens the dialog, so that what the opening
// triggers can be heard.
void CFileDialogProbe::Init() {
  CWidgetProbe::Init();
  WatchDialogs();
}

// The panel's direct sub-grobs that are file dialogs.
void CFileDialogProbe::WatchDialogs() {
  auto* container = static_cast<Voxadel::IGrobContainer*>(Grob()->GetInterface(Voxadel::IGrobContainer::iid));
  if (container == nullptr) return;
  for (ULong i = 0; i < container->GetNumSubGrobs(); ++i) {
    IGrob* dialog = container->GetSubGrob(i);
    // Only direct sub-grobs are looked at, while OpenDialog takes a path: a dialog nested deeper
    // can be opened but gets no listener or spy here.
    if (dialog == nullptr || !IsFileDialog(*dialog)) continue;
    ListenToEvents(*dialog, kDialogEvents);
    // The spy carries the dialog's name because the list is called "FileList" in each dialog.
    if (IGrob* list = GrobAt(*dialog, "FileList")) CFileListSpy::AddTo(*list, dialog->GetInstanceName());
  }
}

// The owner's messages follow the base's. With 4 base messages, index 4 is "FileSelected" and 6 is
// "CancelButton", which makes the count 7.
ULong CFileDialogProbe::GetNumMessages() { return CWidgetProbe::GetNumMessages() + std::size(kOwnerMessages); }

// Expects an index below GetNumMessages(); those below the base's count are described by the base.
void CFileDialogProbe::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                      ULong& priority) {
  const ULong first = CWidgetProbe::GetNumMessages();
  if (index < first) return CWidgetProbe::GetMessageInfo(index, name, id, parameterComponent, priority);
  DescribeProbeMessage(kOwnerMessages[index - first], index, name, id, parameterComponent, priority);
}

// The owner reads the folder first, then the name: the chosen path is the two joined.
void CFileDialogProbe::Invoke(ULong index, Long parameter) {
  const ULong first = CWidgetProbe::GetNumMessages();
  if (index < first) return CWidgetProbe::Invoke(index, parameter);
  // Without this an index past both ranges would read beyond the end of kOwnerMessages.
  if (index >= GetNumMessages()) return;
  const char* message = kOwnerMessages[index - first];
  IGrob* dialog = GrobOf(parameter);
  if (dialog == nullptr) return Log("PROBE %s without a sender", message);
  const std::string folder = TextOf(*dialog, "FileSelectorData.sCurrentDir");
  const std::string file = TextOf(*dialog, "FileSelectorData.sSelectedFile");
  Log("PROBE %s %s dir=%s file=%s folder=%s shown=%s", message, dialog->GetInstanceName().c_str(), folder.c_str(),
      file.c_str(), BoolOf(*dialog, "FileSelectorData.bFolderSelection") ? "true" : "false",
      BoolOf(*dialog, "LocalState.bVisible") ? "true" : "false");
}

// The base gets every notification first; its answer is dropped, and eContinue is returned on each
// path.
CFileDialogProbe::ListenerRetInfo CFileDialogProbe::Notify(const FastString& key, Core::INotifier* notifier,
                                                           Core::CNotificationInfo* info) {
  CWidgetProbe::Notify(key, notifier, info);
  // The cast below holds only for notifications of this class id.
  if (info == nullptr || info->m_uiCID != Voxadel::CGrobEventNotificationInfo::CID) return eContinue;
  IGrob* thrower = static_cast<Voxadel::CGrobEventNotificationInfo*>(info)->m_pGrob;
  const char* event = ListenedName(key, kDialogEvents);
  if (event == nullptr) return eContinue;
  // Log returns nothing, so the comma operator supplies the return value.
  if (thrower == nullptr) return Log("EVENT %s without a thrower", event), eContinue;
  Log("EVENT %s %s file=%s", event, thrower->GetInstanceName().c_str(), TextOf(*thrower, "FileSelectorData.sSelectedFile").c_str());
  return eContinue;
}

void CFileDialogProbe::OnPaint(IGrob* message) {
  // The flag goes up before the call, so the dialog is opened at most once, even if the name finds
  // nothing. Opening comes before the base's paint work, which then meets the opened dialog.
  if (!m_opened) {
    m_opened = true;
    OpenDialog();
  }
  CWidgetProbe::OnPaint(message);
  m_values.LogChanges(*Grob());
}

void CFileDialogProbe::OpenDialog() {
  if (m_dialog.empty()) return;
  IGrob* dialog = GrobAt(*Grob(), m_dialog);
  if (dialog == nullptr) return Log("PROBE nothing named %s to open", m_dialog.c_str());
  // The writes come before the message, so the dialog already has these properties when it is told
  // to open.
  WriteListedProperties(*dialog, "STANDIN_PROBE_DIALOG_WRITES");
  // The message's parameter is the dialog's own instance id.
  dialog->Invoke("DoModalMsg", static_cast<Long>(dialog->GetInstanceID()));
  Log("PROBE opened %s modally", m_dialog.c_str());
}

}  // namespace StandIn
