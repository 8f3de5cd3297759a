// The viewport camera as a script sees it: made by default or as a copy, and its operations, each
// behind one invoker. The first 28 are bound to the camera's overridable operations, so a derived
// camera's overrides are reached; the last three are called as they are.
#include <type_traits>

#include "Mirevo/ViewportCamera.h"
#include "reflection/CameraInvoker.h"
#include "reflection/ViewportReflection.h"

namespace Mirevo {

namespace {

using Varnoth::ClassDesc;
using Varnoth::TypeInfo;
using Varnoth::Math::CCamera;
using Varnoth::Math::CMatrix4f;
using Varnoth::Math::CPoint3f;
using Varnoth::Math::CPoint4f;
using Varnoth::Math::CTransformf;

// A 32-bit integer is published as the records' 32-bit integer (kind 2), signed or not.
template <class X>
TypeInfo Published() {
  // Only the kind is changed, and only when it is kLong; the rest of the description stays as
  // Describe made it. AddInvoked passes the result type and each parameter type through here.
  TypeInfo type = Varnoth::Describe<X>();
  if (type.kind == TypeInfo::kLong) type.kind = TypeInfo::kULong;
  return type;
}

// R and A are spelled out by the caller because Operation is one opaque type here. The same lists
// build both the invoker and the published signature, so what a script is told matches what the
// invoker takes off the frame.
template <class Operation, class R, class... A>
void AddInvoked(ClassDesc& camera, const char* name, Operation operation) {
  Varnoth::AutoPtr<Varnoth::FuncInvoker> invoker(new CCameraInvoker<Operation, R, A...>(operation));
  // The AutoPtr must already hold the invoker when the creating reference is given up; releasing
  // first could destroy it before the method record gets it.
  invoker->Release();
  camera.methods.push_back(Varnoth::MethodDesc{name, false, Published<R>(), {Published<A>()...}, invoker});
}

// Deduces the result and parameter types from the member pointer, so a binding needs only a name
// and an address. Decl may be the base CCamera: a pointer to a base member can be applied to the
// CViewportCamera the invoker calls.
template <class Decl, class R, class... A>
void AddOperation(ClassDesc& camera, const char* name, R (Decl::*operation)(A...)) {
  AddInvoked<decltype(operation), R, A...>(camera, name, operation);
}

// Constness is part of a member pointer's type, so const operations do not match the overload
// above and need this one.
template <class Decl, class R, class... A>
void AddOperation(ClassDesc& camera, const char* name, R (Decl::*operation)(A...) const) {
  AddInvoked<decltype(operation), R, A...>(camera, name, operation);
}

void AddViewOperations(ClassDesc& camera) {
  AddOperation(camera, "SetViewMatrix", &CCamera::SetViewMatrix);
  AddOperation(camera, "GetViewMatrix", &CCamera::GetViewMatrix);
  AddOperation(camera, "GetProjectionMatrix", &CCamera::GetProjectionMatrix);
  AddOperation(camera, "SetPosition", &CCamera::SetPosition);
  AddOperation(camera, "GetPosition", &CCamera::GetPosition);
  AddOperation(camera, "LookAt", &CCamera::LookAt);
  AddOperation(camera, "GetView", &CCamera::GetView);
  AddOperation(camera, "GetSide", &CCamera::GetSide);
  AddOperation(camera, "GetUp", &CCamera::GetUp);
}

void AddProjectionOperations(ClassDesc& camera) {
  AddOperation(camera, "SetProjectionType", &CCamera::SetProjectionType);
  AddOperation(camera, "GetProjectionType", &CCamera::GetProjectionType);
  // SetProjection is overloaded, so the cast has to choose one before AddOperation can deduce its
  // types. Both go under the same name and differ only in their parameters, four floats here and
  // six in the next.
  AddOperation(camera, "SetProjection", static_cast<void (CCamera::*)(float, float, float, float)>(&CCamera::SetProjection));
  AddOperation(camera, "SetProjection",
               static_cast<void (CCamera::*)(float, float, float, float, float, float)>(&CCamera::SetProjection));
  AddOperation(camera, "SetNearPlane", &CCamera::SetNearPlane);
  AddOperation(camera, "SetFarPlane", &CCamera::SetFarPlane);
  AddOperation(camera, "SetAspectRatio", &CCamera::SetAspectRatio);
  AddOperation(camera, "SetFov", &CCamera::SetFov);
  AddOperation(camera, "SetZoom", &CCamera::SetZoom);
  AddOperation(camera, "GetNearPlane", &CCamera::GetNearPlane);
  AddOperation(camera, "GetFarPlane", &CCamera::GetFarPlane);
  AddOperation(camera, "GetAspectRatio", &CCamera::GetAspectRatio);
  AddOperation(camera, "GetFov", &CCamera::GetFov);
  AddOperation(camera, "GetZoom", &CCamera::GetZoom);
  AddOperation(camera, "GetTop", &CCamera::GetTop);
  AddOperation(camera, "GetBottom", &CCamera::GetBottom);
  AddOperation(camera, "GetLeft", &CCamera::GetLeft);
  AddOperation(camera, "GetRight", &CCamera::GetRight);
  AddOperation(camera, "GetFrustumPlanes", &CCamera::GetFrustumPlanes);
}

// These are named through CViewportCamera rather than CCamera, yet pass through the same
// AddOperation and invoker.
void AddFramingOperations(ClassDesc& camera) {
  AddOperation(camera, "CenterBBox", &CViewportCamera::CenterBBox);
  AddOperation(camera, "GetWindowWidth", &CViewportCamera::GetWindowWidth);
  AddOperation(camera, "GetWindowHeight", &CViewportCamera::GetWindowHeight);
}

}  // namespace

Varnoth::ClassDesc DescribeViewportCamera() {
  ClassDesc camera("CViewportCamera", Varnoth::TypeTag<CViewportCamera>());
  // Each constructor's argument types are written twice, once for the record and once for the
  // function that makes the object; the two must be kept alike.
  camera.AddConstructor<>(Varnoth::Constructor<CViewportCamera>)
      .AddConstructor<const CViewportCamera&>(Varnoth::Constructor<CViewportCamera, const CViewportCamera&>);
  // Each call appends to the same method list, so this order fixes the positions: 9 view
  // operations, then 19 for projection, which makes 28, then the 3 framing ones.
  AddViewOperations(camera);
  AddProjectionOperations(camera);
  AddFramingOperations(camera);
  return camera;
}

}  // namespace Mirevo
