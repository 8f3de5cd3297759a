#pragma once
// What a grob property is: its type code, its mode and the kinds of object an object property holds.
#include "VarnothTypes.h"

namespace Varnoth::Voxadel {

// One bit per type, so that a browser can ask for several types at once.
enum PropertyType : ULong {
  ePropertyNone = 0,
  ePropertyLong = 1,
  ePropertyFloat = 2,
  ePropertyString = 4,
  ePropertyObject = 8,
  ePropertyBool = 16,
  ePropertyPoint3 = 32,
  ePropertyPoint4 = 64,
  ePropertyQuat = 128,
  ePropertyTransform = 256,
  ePropertyMatrix = 512,
};

// A property's mode is kept and reported for browsers and saving; the grob gives it no meaning of
// its own. Every property of the system is added with the default mode.
enum PropertyMode : ULong { ePropertyModeDefault = 4 };

// What the text of an object property names. A text that is a registered class name is always
// created by that name; otherwise the kind is the class id of the resource system that loads it.
enum ObjectKind : ULong {
  eObjectKindClass = 0,
  eObjectKindTexture = 701,
  eObjectKindMaterial = 702,
  eObjectKindRepresentation = 527894,
};

// Handles, event ids and instance ids: 0 is never given out.
constexpr ULong kNoHandle = 0;

}  // namespace Varnoth::Voxadel
