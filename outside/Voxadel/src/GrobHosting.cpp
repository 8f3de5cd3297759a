// Objects hosted in object properties: made from the property's text, connected to the grob, and
// let go again when the text changes, the property goes or the grob goes.
#include "BaseGrobState.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "ResourceAccess.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrobConnectable.h"

namespace Varnoth::Voxadel {

namespace {

// Null passes through, so callers can probe an empty slot; an object that lacks the interface
// gives null too.
template <class I>
I* As(ICommon* object) {
  return object != nullptr ? static_cast<I*>(object->GetInterface(I::iid)) : nullptr;
}

}  // namespace

// A registered class name is created by name; any other text is a resource of the kind's system.
AutoPtr<ICommon> CBaseGrob::CreateObjectFor(const char* text, ULong kind, const char* propertyName) {
  // Empty text is a valid state, not an error: the caller gets a null object, which Host takes as
  // nothing to connect.
  if (*text == '\0') return {};
  Core::CKernel& kernel = Core::CKernel::GetInstance();
  AutoPtr<ICommon> object;
  if (kernel.IsRegistered(text)) {
    object = kernel.CreateObject(text);
  } else if (kind != eObjectKindClass) {
    // Text of kind eObjectKindClass has no resource to fall back on, so an unregistered class name
    // leaves the object null and raises below.
    object = LoadResourceObject(text, kind);
  }
  if (object == nullptr) {
    Raise(Format("Can't create the object \"%s\" (kind %u) of property \"%s\" in grob %s", text,
                 static_cast<unsigned>(kind), propertyName, Label().c_str()));
  }
  return object;
}

// The object learns its grob and its prefix, adds its properties and registers its processors; a
// bare behaviour processor is registered by the grob itself.
void CBaseGrob::Host(ULong handle, AutoPtr<ICommon> object) {
  CKeepAlive alive(*this);
  // The old object goes first, and the property is looked up only afterwards, because Unhost can
  // remove sub-properties from the same set.
  Unhost(handle);
  Property& property = Existing(handle, "Host");
  property.object = object;
  if (object == nullptr) return;
  // This reads the material from property.object, so the object has to be stored already.
  AddMaterialParameters(handle);
  std::string prefix = property.name;
  // An object that offers both interfaces takes this branch alone and registers its own
  // processors.
  if (auto* connectable = As<IGrobConnectable>(object)) {
    connectable->ConnectToGrob(this);
    connectable->AddProperties(prefix.c_str());
    connectable->AddMessageProcessors();
  } else if (auto* processor = As<IBehaviorProcessor>(object)) {
    AddProcessor(processor);
  }
}

void CBaseGrob::Unhost(ULong handle) {
  Property* property = m_state->properties.Find(handle);
  if (property == nullptr || property->object == nullptr) return;
  RemoveMaterialParameters(handle);
  // Looked up again, since removing the material sub-properties changes the set the first pointer
  // came from.
  property = m_state->properties.Find(handle);
  if (property == nullptr) return;
  // The local reference keeps the object alive through the calls below, while the emptied slot
  // makes a nested Unhost of this handle return at once.
  AutoPtr<ICommon> old = property->object;
  property->object = nullptr;
  std::string prefix = property->name;
  if (auto* connectable = As<IGrobConnectable>(old)) {
    // Host's steps in reverse: the grob pointer is cleared last, so the object still has its grob
    // while it takes back processors and properties.
    connectable->RemoveMessageProcessors();
    connectable->RemoveProperties(prefix.c_str());
    connectable->ConnectToGrob(nullptr);
  } else if (auto* processor = As<IBehaviorProcessor>(old)) {
    RemoveProcessor(processor);
  }
}

void CBaseGrob::DisconnectHostedObjects() {
  // Collected before any call, so a callback that changes the properties can't disturb the loop.
  // Slots, added properties and processors stay as they are; just the objects' pointer to the grob
  // is cut.
  std::vector<AutoPtr<ICommon>> hosted;
  for (std::size_t i = 0; i < m_state->properties.Size(); ++i) {
    if (m_state->properties.At(i).object != nullptr) hosted.push_back(m_state->properties.At(i).object);
  }
  for (const AutoPtr<ICommon>& object : hosted) {
    if (auto* connectable = As<IGrobConnectable>(object)) connectable->ConnectToGrob(nullptr);
  }
}

ICommon* CBaseGrob::GetConnectedObject(ULong handle) {
  Property* property = m_state->properties.Find(handle);
  if (property == nullptr || property->type != ePropertyObject) return nullptr;
  // A property that shows another one answers with that one's object. The pointer carries no
  // reference of its own.
  return m_state->properties.Shown(*property).object.Get();
}

ICommon* CBaseGrob::GetConnectedObject(const char* name) {
  Property* property = m_state->properties.FindByName(name);
  return property != nullptr ? GetConnectedObject(property->handle) : nullptr;
}

void CBaseGrob::SetConnectedObject(ULong handle, ICommon* object) {
  CKeepAlive alive(*this);
  Property& property = Existing(handle, "SetConnectedObject");
  if (property.type != ePropertyObject) {
    Raise(Format("SetConnectedObject: property \"%s\" of grob %s is a %s, not an object", property.name.c_str(),
                 Label().c_str(), PropertyTypeName(property.type)));
  }
  Property& shown = m_state->properties.Shown(property);
  // Kept by value because Host may change the property set and leave `shown` stale.
  ULong shownHandle = shown.handle;
  ICommon* current = shown.object.Get();
  // Both sides are asked for ICommon, since one object can be reached through different interface
  // pointers. Two nulls don't count as the same, so Host then runs with nothing to connect.
  bool same = current != nullptr && object != nullptr &&
              current->GetInterface(ICommon::iid) == object->GetInterface(ICommon::iid);
  if (!same) Host(shownHandle, AutoPtr<ICommon>(object));
  // Sent even when the object is unchanged. If property 5 shows property 8, setting 5 hosts the
  // object in 8, then notifies 8 and after it 5.
  NotifyProperty(m_state->setPropSlot, shownHandle);
  if (shownHandle != handle) NotifyProperty(m_state->setPropSlot, handle);
}

void CBaseGrob::SetConnectedObject(const char* name, ICommon* object) {
  SetConnectedObject(HandleOf(name, "SetConnectedObject"), object);
}

}  // namespace Varnoth::Voxadel
