// Property views made for a browsed grob's properties.
#include "browser/PropertyViews.h"

#include "ErrorHandler.h"
#include "Voxadel/IGrobManager.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

// One row per property type that has a view; the last column is the property in that view file
// which gets linked to the browsed one. A type without a row still gets its tree item, but no
// view.
constexpr CPropertyViewKind kViewKinds[] = {
    {Voxadel::ePropertyLong, "Dat/GUI/Grobs/Instances/PropView/IntPropView.grob.qxx", "PropViewData.iPropValue"},
    {Voxadel::ePropertyFloat, "Dat/GUI/Grobs/Instances/PropView/FloatPropView.grob.qxx", "PropViewData.fPropValue"},
    {Voxadel::ePropertyString, "Dat/GUI/Grobs/Instances/PropView/StringPropView.grob.qxx", "PropViewData.sPropValue"},
    {Voxadel::ePropertyBool, "Dat/GUI/Grobs/Instances/PropView/BoolPropView.grob.qxx", "PropViewData.bPropValue"},
    {Voxadel::ePropertyPoint3, "Dat/GUI/Grobs/Instances/PropView/V3fPropView.grob.qxx", "PropViewData.p3PropValue"},
    {Voxadel::ePropertyPoint4, "Dat/GUI/Grobs/Instances/PropView/V4fPropView.grob.qxx", "PropViewData.p4PropValue"},
    {Voxadel::ePropertyQuat, "Dat/GUI/Grobs/Instances/PropView/QuatPropView.grob.qxx", "PropViewData.qPropValue"},
};

constexpr const char* kViewName = "LinkedGrob";
constexpr const char* kPropertyName = "PropViewData.sPropertyName";

}  // namespace

// The result points into the constant table above, so it stays valid for the whole run and the
// caller must not free it.
const CPropertyViewKind* PropertyViewKindOf(Voxadel::PropertyType type) {
  for (const CPropertyViewKind& kind : kViewKinds) {
    if (kind.type == type) return &kind;
  }
  return nullptr;
}

// A view file that fails to load, or lacks what the view needs, leaves the property without its
// view: the item still shows the property's name.
AutoPtr<IGrob> MakeLinkedView(Voxadel::IGrobManager& manager, Voxadel::PropertyType type, ULong browsedId,
                              const char* fullName, const char* shownName) {
  const CPropertyViewKind* kind = PropertyViewKindOf(type);
  if (kind == nullptr) return nullptr;
  AutoPtr<IGrob> view;
  // Loading, linking and labelling share one handler: a CException from any of them gives null,
  // and the half-made view is released as its AutoPtr goes out of scope.
  try {
    manager.LoadInstance(view, 0, kind->file, kViewName, 0);
    if (view == nullptr) return nullptr;
    view->CreatePropertyLink(kind->valueProperty, browsedId, fullName);
    // The label is optional: a view file without this property still gives a working linked view.
    if (view->ExistProperty(kPropertyName, nullptr)) view->SetProperty(kPropertyName, shownName);
  } catch (const Core::CException&) {
    return nullptr;
  }
  return view;
}

}  // namespace Varnoth::Wexel
