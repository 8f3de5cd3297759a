#pragma once
// What the viewport library shows the script engine: the camera class, the 3D event structure and
// the viewport's and the camera's enumerations, as Core's reflection records.
#include "Reflection.h"

namespace Mirevo {

// The values of ViewportMode and of ProjectionType, in the order they are published.
Varnoth::EnumValueList ViewportModeValues();
Varnoth::EnumValueList ProjectionTypeValues();

// "viewportEvent3D": made empty by "new", with its fields "type", "eventType", "event" and "viewport".
Varnoth::ClassDesc DescribeViewportEvent3D();

// "CViewportCamera": made by default or as a copy by "new", with its 31 operations.
Varnoth::ClassDesc DescribeViewportCamera();

// Fills the records: the camera (carrying both enumerations) and then the 3D event.
void DescribeViewportLibrary(Varnoth::CReflectionInfo& info);

}  // namespace Mirevo
