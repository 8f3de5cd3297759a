/*
 * Builds the mold and puts its lines into the viewport's scene. Each pass makes a section from its
 * layout points, hangs its line in a new node and adds the section to the mold. The selection,
 * made by index, comes after all sections are in.
 */
#include "SectionDeskMold.h"

#include "ErrorHandler.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "SectionDeskLayout.h"

namespace Mirevo::SectionDeskTesting {

using namespace Varnoth;
using ViewportTesting::CTestMold;
using ViewportTesting::CTestSection;

namespace {

constexpr ULong kSceneGraphNode = 692383;

template <class I>
I* Interface(ICommon* object) {
  return object != nullptr ? static_cast<I*>(object->GetInterface(I::iid)) : nullptr;
}

AutoPtr<ISceneGraphNode> NodeHolding(IViewport& viewport, I3DCurve* line) {
  AutoPtr<ICommon> made = Core::CKernel::GetInstance().CreateObject(kSceneGraphNode);
  AutoPtr<ISceneGraphNode> node(made);
  // Null if the kernel made nothing or the object lacks the node interface.
  if (node == nullptr) Raise("no scene-graph node");
  node->SetContent(Interface<Render::IRenderSystemClient>(line));
  viewport.GetSceneRoot()->AddChild(node);
  return node;
}

}  // namespace

CDeskMold BuildDeskMold(IViewport& viewport) {
  CDeskMold desk;
  desk.mold = AutoPtr<CTestMold>(new CTestMold);
  desk.mold->Release();  // the construction's own reference
  for (int s = 0; s < kSectionCount; ++s) {
    // The AutoPtr holds its own reference before Release drops the construction's, so the section
    // survives the handover.
    AutoPtr<CTestSection> section(new CTestSection(Core::CKernel::GetInstance(), SectionPoints(s)));
    section->Release();
    section->state = s != kSwitchedOffSection;
    // The tool draws the control points of the section it edits; the others show their line alone.
    Interface<IEditionMode>(section->Line())->SetEditionMode(EditionModeType{0});
    desk.nodes.push_back(NodeHolding(viewport, section->Line()));
    desk.mold->AddSection(section);
  }
  desk.mold->Select({kSelectedSection});
  return desk;
}

}  // namespace Mirevo::SectionDeskTesting
