#pragma once
// A grob: a scene object with typed, described properties, hosted objects, value links, behaviour
// processors, messages and events. Its notifier (INotifier) has the slots "SetProp", "RemProp",
// "GrobDestroy", "SetParent" and one slot per event, named after it.
//
// Handles are unsigned and never 0; they are unique in the process, so a handle of one grob never
// names a property of another. Message and event names match on their first eight characters, as
// notifier slots do: "geItemDblCliked" is "geItemDblClicked", and "geStartMove" is "geStartModal".
#include <string>

#include "BaseObject.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/Quat.h"
#include "Math/Transform.h"
#include "Voxadel/PropertyTypes.h"

namespace Varnoth::Voxadel {

class IBehaviorProcessor;
class IGrobContainer;

class IGrob : public ICommon {
public:
  static constexpr Long iid = 80;

  // Adding a property: the handle of the new property. A second property of the same name is
  // refused with an error. Limits and lengths are kept and reported, never enforced on a write.
  virtual ULong AddProperty(const char* name, const char* description, Long value, ULong mode) = 0;
  virtual ULong AddProperty(const char* name, const char* description, const Math::CTransformf& value, ULong mode) = 0;
  virtual ULong AddProperty(const char* name, const char* description, const Math::CMatrix4f& value, ULong mode) = 0;
  virtual ULong AddProperty(const char* name, const char* description, const Math::CQuatf& value, ULong mode) = 0;
  virtual ULong AddProperty(const char* name, const char* description, const Math::CPoint4f& value, ULong mode) = 0;
  virtual ULong AddProperty(const char* name, const char* description, const Math::CPoint3f& value, ULong mode) = 0;
  virtual ULong AddProperty(const char* name, const char* description, bool value, ULong mode) = 0;
  // An object property: the text names a class or a resource (see ObjectKind); the object is
  // created and hosted at once.
  virtual ULong AddProperty(const char* name, const char* description, const char* objectText, ULong maxLength,
                            ULong kind, ULong mode) = 0;
  virtual ULong AddProperty(const char* name, const char* description, const char* value, ULong maxLength,
                            ULong mode) = 0;
  virtual ULong AddProperty(const char* name, const char* description, float value, float min, float max,
                            ULong mode) = 0;
  virtual ULong AddProperty(const char* name, const char* description, Long value, Long min, Long max,
                            ULong mode) = 0;

  // Reading: false, with the variable unchanged, when there is no such property. Reading a
  // property as another type is an error; an object property reads as its text.
  virtual bool GetProperty(ULong handle, Math::CTransformf& value) = 0;
  virtual bool GetProperty(const char* name, Math::CTransformf& value) = 0;
  virtual bool GetProperty(ULong handle, Math::CMatrix4f& value) = 0;
  virtual bool GetProperty(const char* name, Math::CMatrix4f& value) = 0;
  virtual bool GetProperty(ULong handle, Math::CQuatf& value) = 0;
  virtual bool GetProperty(const char* name, Math::CQuatf& value) = 0;
  virtual bool GetProperty(ULong handle, Math::CPoint4f& value) = 0;
  virtual bool GetProperty(const char* name, Math::CPoint4f& value) = 0;
  virtual bool GetProperty(ULong handle, Math::CPoint3f& value) = 0;
  virtual bool GetProperty(const char* name, Math::CPoint3f& value) = 0;
  virtual bool GetProperty(ULong handle, bool& value) = 0;
  virtual bool GetProperty(const char* name, bool& value) = 0;
  virtual bool GetProperty(ULong handle, std::string& value) = 0;
  virtual bool GetProperty(const char* name, std::string& value) = 0;
  virtual bool GetProperty(ULong handle, float& value) = 0;
  virtual bool GetProperty(const char* name, float& value) = 0;
  virtual bool GetProperty(ULong handle, Long& value) = 0;
  virtual bool GetProperty(const char* name, Long& value) = 0;

  // Description of a property. The limits read false for a property without them.
  virtual bool GetPropertyLimits(ULong handle, float& min, float& max) = 0;
  virtual bool GetPropertyLimits(ULong handle, Long& min, Long& max) = 0;
  virtual bool GetPropertyLimits(ULong handle, ULong& maxLength) = 0;
  virtual PropertyType GetPropertyType(ULong handle) = 0;
  virtual const char* GetPropertyName(ULong handle) = 0;
  virtual ULong GetNumProperties() = 0;

  // Writing: every write, equal value or not, notifies "SetProp" before it returns, and linked
  // properties follow. A missing property or another type is an error and changes nothing.
  // Writing an object property's text replaces its hosted object.
  virtual void SetProperty(ULong handle, const Math::CTransformf& value) = 0;
  virtual void SetProperty(const char* name, const Math::CTransformf& value) = 0;
  virtual void SetProperty(ULong handle, const Math::CMatrix4f& value) = 0;
  virtual void SetProperty(const char* name, const Math::CMatrix4f& value) = 0;
  virtual void SetProperty(ULong handle, const Math::CQuatf& value) = 0;
  virtual void SetProperty(const char* name, const Math::CQuatf& value) = 0;
  virtual void SetProperty(ULong handle, const Math::CPoint4f& value) = 0;
  virtual void SetProperty(const char* name, const Math::CPoint4f& value) = 0;
  virtual void SetProperty(ULong handle, const Math::CPoint3f& value) = 0;
  virtual void SetProperty(const char* name, const Math::CPoint3f& value) = 0;
  virtual void SetProperty(ULong handle, bool value) = 0;
  virtual void SetProperty(const char* name, bool value) = 0;
  virtual void SetProperty(ULong handle, const char* value) = 0;
  virtual void SetProperty(const char* name, const char* value) = 0;
  virtual void SetProperty(ULong handle, float value) = 0;
  virtual void SetProperty(const char* name, float value) = 0;
  virtual void SetProperty(ULong handle, Long value) = 0;
  virtual void SetProperty(const char* name, Long value) = 0;

  virtual ULong GetPropertyMode(ULong handle) = 0;
  virtual const char* GetPropertyDescription(ULong handle) = 0;
  // The kind of an object property (ObjectKind), 0 for any other.
  virtual ULong GetPropertyObjectKind(ULong handle) = 0;
  // The handle of the property at `index` in the order added, 0 past the end.
  virtual ULong GetPropertyHandleAt(ULong index) = 0;

  // 0 when there is none. Names below an object property linked to another resolve to the other's.
  virtual ULong GetPropertyHandle(const char* name) = 0;
  virtual bool ExistProperty(const char* name, ULong* handle) = 0;
  // Notifies "RemProp" first. Removing a missing property is an error.
  virtual void RemoveProperty(ULong handle) = 0;
  virtual void RemoveProperty(const char* name) = 0;

  // The property takes the source's value at once; from then on the two stay equal whichever side
  // is written, also through chains and loops of links. Both are of one type, except that a string
  // and a texture or material property (kind 701 or 702) may be linked: the link carries the
  // object's text, so writing the string replaces the object as writing its text does, and a new
  // object writes its text into the string. Two object properties of one grob make an object link
  // instead (see the next form); any other pair is refused with an error naming both.
  virtual void CreatePropertyLink(ULong handle, ULong sourceInstanceID, ULong sourceHandle) = 0;
  virtual void CreatePropertyLink(const char* name, ULong sourceInstanceID, const char* sourceName) = 0;
  // Object link: the object property `handle` shows the object of `targetHandle`, and names below
  // it resolve to names below the target. A link that would loop is refused.
  virtual void CreatePropertyLink(ULong handle, ULong targetHandle) = 0;
  // Ends every link of the property, in both directions.
  virtual void DestroyPropertyLink(ULong handle) = 0;

  // Behaviour processors. An added processor gets SetGrob, then exactly one Init.
  virtual void AddProcessor(IBehaviorProcessor* processor) = 0;
  virtual void RemoveProcessor(IBehaviorProcessor* processor) = 0;
  virtual bool ExistMessage(const char* name) = 0;

  // Events: adding an event again gives the id it already has.
  virtual ULong AddEvent(const char* name, const char* parameterComponent) = 0;
  virtual bool ExistEvent(const char* name, ULong* id) = 0;
  // Notifies the slot named after the event, then invokes every attached message on its grob with
  // the thrown parameter.
  virtual void ThrowEvent(ULong id, Long parameter) = 0;

  // Runs at once every processor that lists the message, by ascending priority, ties in the order
  // added. A message no processor lists does nothing.
  virtual void Invoke(const char* message, Long parameter) = 0;

  // Each throw of `event` invokes `message` on the grob `targetInstanceID`. The event may be added
  // after the attachment (a behaviour adds its events in its Init).
  virtual void AttachToEvent(const char* event, const char* message, ULong targetInstanceID) = 0;
  virtual void DetachFromEvent(const char* event, const char* message, ULong targetInstanceID) = 0;

  // Initialises every processor not yet initialised; processors added later are initialised at once.
  virtual void Init() = 0;
  virtual bool IsInitialised() = 0;
  // Strictly below `ancestor`: a grob is not its own descendant.
  virtual bool IsDescendantOf(IGrob* ancestor) = 0;
  virtual IGrobContainer* GetParent() = 0;
  // The instance name is the string property "sName" ("" without it).
  virtual std::string GetInstanceName() = 0;
  virtual void SetInstanceName(const char* name) = 0;

  // From 1, never reused in the process.
  virtual ULong GetInstanceID() = 0;

  // The hosted object, no reference added; null when there is none.
  virtual ICommon* GetConnectedObject(ULong handle) = 0;
  virtual ICommon* GetConnectedObject(const char* name) = 0;
  // Connects an object made elsewhere; the property's text stays. Notifies "SetProp".
  virtual void SetConnectedObject(ULong handle, ICommon* object) = 0;
  virtual void SetConnectedObject(const char* name, ICommon* object) = 0;

  // A container loads the grob file as its own child through the running grob manager (its
  // LoadInstance with this grob as parent, which ends in this container's AddSubGrob); the child
  // gets `instanceName` when it is not empty. The child's instance id. Any other grob, or a grob
  // with no grob manager running, raises an error naming the grob.
  virtual ULong LoadChildInstance(const char* file, const char* instanceName, ULong flags) = 0;

protected:
  ~IGrob() = default;
};

}  // namespace Varnoth::Voxadel
