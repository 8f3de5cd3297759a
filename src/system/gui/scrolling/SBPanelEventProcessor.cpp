/*
 * Adds two file-name properties to the panel's grob and keeps their handles in members, where 0
 * means nothing to remove, so that removal can find them again.
 */
#include "scrolling/SBPanelEventProcessor.h"

#include "Voxadel/IGrob.h"

namespace Varnoth::Wexel {

namespace {

constexpr ULong kFileNameLength = 256;

}  // namespace

void CSBPanelEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  const ULong mode = Voxadel::ePropertyModeDefault;
  // Overwrites the old handle unread, so a second call needs RemoveProperties before it.
  m_horizontalHandle = Grob()->AddProperty("SBPanelData.sHScrollBarFile", "",
                                           "Dat/GUI/Grobs/Instances/HScrollBarFile.Grob.qxx", kFileNameLength, mode);
  m_verticalHandle = Grob()->AddProperty("SBPanelData.sVScrollBarFile", "",
                                         "Dat/GUI/Grobs/Instances/VScrollBarFile.Grob.qxx", kFileNameLength, mode);
}

// The horizontal one first; properties already gone (removed by someone else) are skipped.
void CSBPanelEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  // Pointers let the loop reset the members themselves, which makes a repeated removal skip both.
  for (ULong* handle : {&m_horizontalHandle, &m_verticalHandle}) {
    if (*handle != 0 && Grob()->GetPropertyName(*handle) != nullptr) Grob()->RemoveProperty(*handle);
    *handle = 0;
  }
}

}  // namespace Varnoth::Wexel
