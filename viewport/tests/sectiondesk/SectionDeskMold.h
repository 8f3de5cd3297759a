#pragma once
// The section desk's mold (SectionDeskLayout.h): the test mold's five sections in one group, each
// section's line the content of a node of its own under the viewport's scene root, drawn without
// its control points; section 2 selected, section 4 switched off.
#include <vector>

#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "mold/TestMold.h"

namespace Mirevo::SectionDeskTesting {

struct CDeskMold {
  Varnoth::AutoPtr<ViewportTesting::CTestMold> mold;
  std::vector<Varnoth::AutoPtr<ISceneGraphNode>> nodes;  // one per section, in order
};

CDeskMold BuildDeskMold(IViewport& viewport);

}  // namespace Mirevo::SectionDeskTesting
