/*
 * Attaches a listener to a dialog's list that logs each fill or clear message just ahead of the
 * list's own handling. The constructor registers the messages the list knows, and OnMessage maps
 * an index back to its name.
 */
#include "FileListSpy.h"

#include "ProbeSupport.h"
#include "StandInLog.h"
#include "Wexel/GUIMessages.h"

namespace StandIn {

using namespace Varnoth;

namespace {

// Before the list acts: the entry is logged as the dialog handed it over.
constexpr ULong kSpyPriority = Wexel::kGUIMessagePriority - 1;

const char* const kFillMessages[] = {"AddItemMsg", "ClearTextListMsg", "ClearListMsg"};

std::string EntryLine(Voxadel::IGrob& entry) {
  std::string line = entry.GetInstanceName();
  ULong handle = 0;
  if (entry.ExistProperty("sText", &handle)) {
    line += " text=" + TextOf(entry, "sText") + " tip=" + TextOf(entry, "sTooltipText");
  }
  return line;
}

}  // namespace

void CFileListSpy::AddTo(Voxadel::IGrob& list, const std::string& dialog) {
  AutoPtr<CFileListSpy> spy(new CFileListSpy(list, dialog));
  // Gives up the reference that came with new; the AutoPtr holds the object from here, and frees
  // it on return if the list knew none of the messages.
  spy->Release();
  if (!spy->m_messages.empty()) list.AddProcessor(spy);
}

CFileListSpy::CFileListSpy(Voxadel::IGrob& list, std::string dialog) : m_dialog(std::move(dialog)) {
  for (const char* message : kFillMessages) {
    if (!list.ExistMessage(message)) continue;
    AddMessage(message, kSpyPriority, Wexel::kBaseComponent);
    // Kept in step with AddMessage: if the list lacks "ClearTextListMsg", index 1 is
    // "ClearListMsg".
    m_messages.push_back(message);
  }
}

void CFileListSpy::OnMessage(ULong index, Long parameter) {
  if (m_messages.at(index) != "AddItemMsg") return Log("LIST %s cleared", m_dialog.c_str());
  Voxadel::IGrob* entry = GrobOf(parameter);
  // With no grob behind the parameter, the raw number is logged.
  if (entry == nullptr) return Log("LIST %s + #%ld", m_dialog.c_str(), static_cast<long>(parameter));
  Log("LIST %s + %s", m_dialog.c_str(), EntryLine(*entry).c_str());
}

}  // namespace StandIn
