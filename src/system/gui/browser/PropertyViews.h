#pragma once
// The property views a grob browser shows: for each type of property the grob file of its view and
// the view's value property, and a view made for one browsed property, its value linked to it.
#include "BaseObject.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/PropertyTypes.h"

namespace Varnoth::Voxadel {
class IGrobManager;
}

namespace Varnoth::Wexel {

struct CPropertyViewKind {
  Voxadel::PropertyType type;
  const char* file;
  const char* valueProperty;
};

// The view kind of the property type; null for a type that has no view.
const CPropertyViewKind* PropertyViewKindOf(Voxadel::PropertyType type);

// A view for the browsed grob's property `fullName`, named "LinkedGrob" and placed nowhere, whose
// value follows the property and whose label shows `shownName`. Null for a type without a view,
// and for a view that could not be made (its error is raised and logged already).
AutoPtr<Voxadel::IGrob> MakeLinkedView(Voxadel::IGrobManager& manager, Voxadel::PropertyType type, ULong browsedId,
                                       const char* fullName, const char* shownName);

}  // namespace Varnoth::Wexel
