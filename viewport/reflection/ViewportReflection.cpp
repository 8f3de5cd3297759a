#include "reflection/ViewportReflection.h"

#include "Math/Camera.h"
#include "Mirevo/IViewport.h"

namespace Mirevo {

// Core's records keep enumerations inside a class: both ride on the camera, where the script engine
// finds them by their type.
void DescribeViewportLibrary(Varnoth::CReflectionInfo& info) {
  Varnoth::EnumValueList modes = ViewportModeValues();
  Varnoth::ClassDesc event = DescribeViewportEvent3D();
  Varnoth::EnumValueList projections = ProjectionTypeValues();
  Varnoth::ClassDesc camera = DescribeViewportCamera();
  Varnoth::EnumDesc::AddValues(camera.AddEnum<ViewportMode>("ViewportMode"), modes);
  Varnoth::EnumDesc::AddValues(camera.AddEnum<Varnoth::Math::ProjectionType>("ProjectionType"), projections);
  info.Clear();
  Varnoth::ClassDesc::AddToList(info, camera);
  Varnoth::ClassDesc::AddToList(info, event);
}

}  // namespace Mirevo
