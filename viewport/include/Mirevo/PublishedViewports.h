#pragma once
// How viewports publish themselves in the configuration: "Mirevo.Viewports.iNumViewports" holds one
// past the highest number given so far (numbers start at 1), "Mirevo.Viewports.IViewport%d" each
// living viewport's grob by its number. Whoever walks the viewports (the application's host, a
// pickable object leaving every selection) reads them here.
#include <string>
#include <vector>

#include "VarnothTypes.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Mirevo {

inline constexpr const char kPublishedViewportCountKey[] = "Mirevo.Viewports.iNumViewports";

std::string PublishedViewportKey(Varnoth::Long number);

struct CPublishedViewport {
  Varnoth::Long number;
  Varnoth::Voxadel::IGrob* grob;
};

// Every viewport published now, in number order; keys that are missing or hold something else are
// skipped.
std::vector<CPublishedViewport> PublishedViewports();

}  // namespace Mirevo
