#pragma once
// How viewports publish themselves in the configuration: "Mirevo.Viewports.iNumViewports" holds one
// past the highest number given so far (numbers start at 1), "Mirevo.Viewports.IViewport%d" each
// living viewport by its number.
#include <string>
#include <vector>

#include "VarnothTypes.h"

namespace Mirevo {

class IViewport;

inline constexpr const char kPublishedViewportCountKey[] = "Mirevo.Viewports.iNumViewports";

std::string PublishedViewportKey(Varnoth::Long number);

// Every viewport published now, by number; keys that are missing or hold something else are skipped.
std::vector<IViewport*> PublishedViewports();

}  // namespace Mirevo
