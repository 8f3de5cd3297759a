#pragma once
// What the GUI's stand-in probes share: the running grob manager, grobs by instance id, property
// values read plainly for a log line, and the number of the frame being run.
#include <string>
#include <vector>

#include "Notifier.h"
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

// The items of a comma-separated setting of the environment; none when it is not set.
std::vector<std::string> CommaList(const char* setting);
// The pieces of `text` between commas.
std::vector<std::string> SplitAtCommas(const std::string& text);

// The name of `names` whose event slot is `key` (events match on their first characters), or null.
const char* ListenedName(const Varnoth::FastString& key, const std::vector<const char*>& names);

// The grob at `path` below `root`: sub-grob names ("sName") joined by '/', each the first sub-grob
// of that name; null when a step finds none.
Varnoth::Voxadel::IGrob* GrobAt(Varnoth::Voxadel::IGrob& root, const std::string& path);

// Writes the "<property>=<value>" items of the comma-separated setting `writes` into `grob`, each
// value read as the property's type (bool "true", long, float, else text); a write that fails is
// logged as "PROBE write <property> failed: <error>" and the others go on.
void WriteListedProperties(Varnoth::Voxadel::IGrob& grob, const char* writes);

// "Kelm.iFrameCount": the frames the window layer has begun.
long FrameNumber();

}  // namespace StandIn
