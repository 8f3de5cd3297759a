#pragma once
// What the GUI's stand-in probes share: the running grob manager, grobs by instance id, property
// values read plainly for a log line, and the number of the frame being run.
#include <string>

#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobManager.h"

namespace StandIn {

// "Kelm.grobManager".
Varnoth::Voxadel::IGrobManager& GrobManager();
// The grob of that instance id, or null when there is none (any more).
Varnoth::Voxadel::IGrob* GrobOf(Varnoth::Long instanceID);
// A grob's "sName", or "#<id>" for an instance id that names no grob.
std::string NameOf(Varnoth::Long instanceID);

// The value, or 0 (false, "") when the grob has no such property.
long LongOf(Varnoth::Voxadel::IGrob& grob, const char* name);
bool BoolOf(Varnoth::Voxadel::IGrob& grob, const char* name);
std::string TextOf(Varnoth::Voxadel::IGrob& grob, const char* name);

// "Kelm.iFrameCount": the frames the window layer has begun.
long FrameNumber();

}  // namespace StandIn
