#pragma once
// What the widget probe reads of the GUI once a frame, as log lines that it writes only when they
// change (CChangeLog):
//   "STATE <grob> at <x> <y> selected=<0|1> over=<0|1>[ pressed=<0|1>][ checked=<0|1>][ look=<look>]"
//     for a grob with a GUI behaviour: its position, "LocalState.bSelected" and "bInBBox", its
//     button's state property, and its look ("sRepresentationActive", or the name of the
//     "Representations." object that "soRepresentation" shows);
//   "TOOLTIP shown <text> at <x> <y> size <width> <height>" or "TOOLTIP hidden", for the window
//     manager's tooltip;
//   "CAPTURE <grob>" or "CAPTURE none", for the GUI event manager's mouse capture;
//   "CONFIG <key>=<value>" or "CONFIG <key> missing", for a configuration key.
#include <map>
#include <string>

#include "Voxadel/IGrob.h"

namespace StandIn {

std::string StateLine(Varnoth::Voxadel::IGrob& grob);
std::string TooltipLine(Varnoth::Voxadel::IGrob* windowManager);
std::string CaptureLine();
std::string ConfigLine(const std::string& key);

// Logs a line, followed by " in frame <n>", when it differs from the last one of its subject.
class CChangeLog {
public:
  void Update(const std::string& subject, const std::string& line);

private:
  std::map<std::string, std::string> m_last;
};

}  // namespace StandIn
