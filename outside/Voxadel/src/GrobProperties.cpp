// A grob's typed properties: adding, reading, writing and removing them.
#include "BaseGrobState.h"
#include "ErrorHandler.h"
#include "Voxadel/GrobNotifications.h"

namespace Varnoth::Voxadel {

namespace {

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// The property takes the value, then `pass` carries it on (a material parameter's sub-property to
// its material); if that raises, the old value is back before the error goes on.
template <class Pass>
void TakeValue(Property& property, PropertyValue value, Pass pass) {
  // The new value must be in place before `pass` runs, because SetMaterialParameter receives the
  // property and not the value. With 0.5 stored and 2.0 written, the property holds 2.0 during
  // `pass` and 0.5 again if that raises.
  PropertyValue old = std::move(property.value);
  property.value = std::move(value);
  try {
    pass();
  } catch (...) {
    // The reference is used again here, so `pass` must not remove the property.
    property.value = std::move(old);
    throw;
  }
}

}  // namespace

// Builds the text that names this grob in error messages. With GetName giving Cube, instance id 7
// and instance name left, it is Cube #7 "left"; without an instance name it is Cube #7.
std::string CBaseGrob::Label() {
  std::string name = GetInstanceName();
  std::string label = Format("%s #%u", GetName(), static_cast<unsigned>(m_state->instanceID));
  return name.empty() ? label : label + " \"" + name + "\"";
}

Property& CBaseGrob::Adding(const char* name, PropertyType type, const char* description, ULong mode) {
  Property* added = m_state->properties.Add(name, type);
  // Add gives null for a missing name as well as for a taken one. The missing name is tested
  // first, so that each case gets its own message and the next Format is not handed a null name.
  if (added == nullptr && (name == nullptr || *name == '\0')) Raise(Format("A property of grob %s needs a name", Label().c_str()));
  if (added == nullptr) Raise(Format("Property \"%s\" already exists in grob %s", name, Label().c_str()));
  Property& property = *added;
  property.description = TextOrEmpty(description);
  property.mode = mode;
  return property;
}

Property& CBaseGrob::Existing(ULong handle, const char* operation) {
  Property* property = m_state->properties.Find(handle);
  // Unlike the getters, which report an unknown handle through their result, the writing and
  // removing methods raise. The operation text serves only to name the caller in the message.
  if (property == nullptr) {
    Raise(Format("%s: no property with handle %u in grob %s", operation, static_cast<unsigned>(handle), Label().c_str()));
  }
  return *property;
}

// Turns a name into a handle so that the overloads taking a name run the same code as those taking
// a handle. An unknown name raises, so the result is a handle the grob has.
ULong CBaseGrob::HandleOf(const char* name, const char* operation) {
  Property* property = m_state->properties.FindByName(name);
  if (property == nullptr) {
    Raise(Format("%s: no property \"%s\" in grob %s", operation, TextOrEmpty(name), Label().c_str()));
  }
  return property->handle;
}

// ---- adding ----

template <class T>
ULong CBaseGrob::AddValue(const char* name, const char* description, const T& value, ULong mode) {
  // The type tag comes from the same template argument as the value, so the two agree. Read
  // depends on this when it takes the value out with std::get after comparing tags.
  Property& property = Adding(name, PropertyTypeOf<T>::value, description, mode);
  property.value = value;
  return property.handle;
}

ULong CBaseGrob::AddProperty(const char* name, const char* description, Long value, ULong mode) {
  return AddValue(name, description, value, mode);
}
ULong CBaseGrob::AddProperty(const char* name, const char* description, const Math::CTransformf& value, ULong mode) {
  return AddValue(name, description, value, mode);
}
ULong CBaseGrob::AddProperty(const char* name, const char* description, const Math::CMatrix4f& value, ULong mode) {
  return AddValue(name, description, value, mode);
}
ULong CBaseGrob::AddProperty(const char* name, const char* description, const Math::CQuatf& value, ULong mode) {
  return AddValue(name, description, value, mode);
}
ULong CBaseGrob::AddProperty(const char* name, const char* description, const Math::CPoint4f& value, ULong mode) {
  return AddValue(name, description, value, mode);
}
ULong CBaseGrob::AddProperty(const char* name, const char* description, const Math::CPoint3f& value, ULong mode) {
  return AddValue(name, description, value, mode);
}
ULong CBaseGrob::AddProperty(const char* name, const char* description, bool value, ULong mode) {
  return AddValue(name, description, value, mode);
}

ULong CBaseGrob::AddProperty(const char* name, const char* description, const char* value, ULong maxLength,
                             ULong mode) {
  // The text is wrapped in a std::string so that the template picks the string type instead of a
  // pointer, and null is stored as an empty text.
  ULong handle = AddValue(name, description, std::string(TextOrEmpty(value)), mode);
  // AddValue returns just a handle, so the new property is looked up again to complete it. The
  // lookup finds it, since it was added a moment ago.
  m_state->properties.Find(handle)->maxLength = maxLength;
  return handle;
}

ULong CBaseGrob::AddProperty(const char* name, const char* description, float value, float min, float max,
                             ULong mode) {
  ULong handle = AddValue(name, description, value, mode);
  Property& property = *m_state->properties.Find(handle);
  // The bounds describe the property for GetPropertyLimits. Neither this method nor Write clamps a
  // value to them.
  property.hasRange = true;
  property.floatMin = min;
  property.floatMax = max;
  return handle;
}

ULong CBaseGrob::AddProperty(const char* name, const char* description, Long value, Long min, Long max, ULong mode) {
  ULong handle = AddValue(name, description, value, mode);
  Property& property = *m_state->properties.Find(handle);
  property.hasRange = true;
  property.longMin = min;
  property.longMax = max;
  return handle;
}

ULong CBaseGrob::AddProperty(const char* name, const char* description, const char* objectText, ULong maxLength,
                             ULong kind, ULong mode) {
  CKeepAlive alive(*this);
  // Adding would refuse a taken name too, but only after the object had been created. This earlier
  // check spares that work.
  if (m_state->properties.FindByName(name) != nullptr) {
    Raise(Format("Property \"%s\" already exists in grob %s", TextOrEmpty(name), Label().c_str()));
  }
  // The object first: a text that names nothing adds no property.
  AutoPtr<ICommon> object = CreateObjectFor(TextOrEmpty(objectText), kind, TextOrEmpty(name));
  Property& property = Adding(name, ePropertyObject, description, mode);
  property.value = std::string(TextOrEmpty(objectText));
  property.maxLength = maxLength;
  property.objectKind = kind;
  // The handle is copied out before Host runs, because a hosted object may add properties of its
  // own; nothing after that depends on the reference.
  ULong handle = property.handle;
  Host(handle, object);
  return handle;
}

// ---- reading ----

template <class T>
bool CBaseGrob::Read(ULong handle, T& value) {
  // An unknown handle gives false and leaves the caller's value untouched. A known property of the
  // wrong type is treated as a programming error and raises instead.
  Property* property = m_state->properties.Find(handle);
  if (property == nullptr) return false;
  PropertyType wanted = PropertyTypeOf<T>::value;
  // An object property keeps its text as a string, so it may be read as one. This is the one
  // mismatch of types that is let through.
  bool objectText = wanted == ePropertyString && property->type == ePropertyObject;
  if (property->type != wanted && !objectText) {
    Raise(Format("Property \"%s\" of grob %s is a %s, not a %s", property->name.c_str(), Label().c_str(),
                 PropertyTypeName(property->type), PropertyTypeName(wanted)));
  }
  // For an object property the text comes from the property whose object is shown, which through
  // an object link may be another one. The type test above ensures that std::get finds the type it
  // asks for.
  value = std::get<T>(objectText ? m_state->properties.Shown(*property).value : property->value);
  return true;
}

template <class T>
bool CBaseGrob::ReadByName(const char* name, T& value) {
  Property* property = m_state->properties.FindByName(name);
  return property != nullptr && Read(property->handle, value);
}

// Each pair below fixes one value type for the two templates above. By name or by handle, false
// means that there is no such property.
bool CBaseGrob::GetProperty(ULong handle, Math::CTransformf& value) { return Read(handle, value); }
bool CBaseGrob::GetProperty(const char* name, Math::CTransformf& value) { return ReadByName(name, value); }
bool CBaseGrob::GetProperty(ULong handle, Math::CMatrix4f& value) { return Read(handle, value); }
bool CBaseGrob::GetProperty(const char* name, Math::CMatrix4f& value) { return ReadByName(name, value); }
bool CBaseGrob::GetProperty(ULong handle, Math::CQuatf& value) { return Read(handle, value); }
bool CBaseGrob::GetProperty(const char* name, Math::CQuatf& value) { return ReadByName(name, value); }
bool CBaseGrob::GetProperty(ULong handle, Math::CPoint4f& value) { return Read(handle, value); }
bool CBaseGrob::GetProperty(const char* name, Math::CPoint4f& value) { return ReadByName(name, value); }
bool CBaseGrob::GetProperty(ULong handle, Math::CPoint3f& value) { return Read(handle, value); }
bool CBaseGrob::GetProperty(const char* name, Math::CPoint3f& value) { return ReadByName(name, value); }
bool CBaseGrob::GetProperty(ULong handle, bool& value) { return Read(handle, value); }
bool CBaseGrob::GetProperty(const char* name, bool& value) { return ReadByName(name, value); }
bool CBaseGrob::GetProperty(ULong handle, std::string& value) { return Read(handle, value); }
bool CBaseGrob::GetProperty(const char* name, std::string& value) { return ReadByName(name, value); }
bool CBaseGrob::GetProperty(ULong handle, float& value) { return Read(handle, value); }
bool CBaseGrob::GetProperty(const char* name, float& value) { return ReadByName(name, value); }
bool CBaseGrob::GetProperty(ULong handle, Long& value) { return Read(handle, value); }
bool CBaseGrob::GetProperty(const char* name, Long& value) { return ReadByName(name, value); }

// ---- description ----

bool CBaseGrob::GetPropertyLimits(ULong handle, float& min, float& max) {
  Property* property = m_state->properties.Find(handle);
  if (property == nullptr || !property->hasRange) return false;
  bool isFloat = property->type == ePropertyFloat;
  // Long bounds are converted as well, so a caller can treat both numeric types alike: 0 to 10
  // comes back as 0.0 to 10.0. Beyond 2^24 a float cannot hold each integer, so 16777217 comes
  // back as 16777216.
  min = isFloat ? property->floatMin : static_cast<float>(property->longMin);
  max = isFloat ? property->floatMax : static_cast<float>(property->longMax);
  return true;
}

bool CBaseGrob::GetPropertyLimits(ULong handle, Long& min, Long& max) {
  Property* property = m_state->properties.Find(handle);
  // There is no conversion in this direction: float bounds such as 0.25 and 0.75 would both be cut
  // to 0, so a float property gives false.
  if (property == nullptr || !property->hasRange || property->type != ePropertyLong) return false;
  min = property->longMin;
  max = property->longMax;
  return true;
}

bool CBaseGrob::GetPropertyLimits(ULong handle, ULong& maxLength) {
  Property* property = m_state->properties.Find(handle);
  // The type decides here, not hasRange, because strings and object texts carry a maximum length
  // instead of a range.
  if (property == nullptr || (property->type != ePropertyString && property->type != ePropertyObject)) return false;
  maxLength = property->maxLength;
  return true;
}

PropertyType CBaseGrob::GetPropertyType(ULong handle) {
  Property* property = m_state->properties.Find(handle);
  return property != nullptr ? property->type : ePropertyNone;
}

const char* CBaseGrob::GetPropertyName(ULong handle) {
  Property* property = m_state->properties.Find(handle);
  // The pointer leads into the property's own string, so it must not be kept past the property's
  // removal. An unknown handle gives null.
  return property != nullptr ? property->name.c_str() : nullptr;
}

ULong CBaseGrob::GetNumProperties() { return static_cast<ULong>(m_state->properties.Size()); }

ULong CBaseGrob::GetPropertyMode(ULong handle) {
  Property* property = m_state->properties.Find(handle);
  // An unknown handle gives 0, which a caller cannot tell from a stored mode of 0; ExistProperty
  // or GetPropertyType settles that.
  return property != nullptr ? property->mode : 0;
}

const char* CBaseGrob::GetPropertyDescription(ULong handle) {
  Property* property = m_state->properties.Find(handle);
  return property != nullptr ? property->description.c_str() : nullptr;
}

ULong CBaseGrob::GetPropertyObjectKind(ULong handle) {
  Property* property = m_state->properties.Find(handle);
  return property != nullptr ? property->objectKind : 0;
}

ULong CBaseGrob::GetPropertyHandleAt(ULong index) {
  // Positions run from 0 to GetNumProperties() - 1, and any index past that gives kNoHandle. A
  // position serves for walking the properties; the handle is what the other methods take.
  return index < m_state->properties.Size() ? m_state->properties.At(index).handle : kNoHandle;
}

ULong CBaseGrob::GetPropertyHandle(const char* name) {
  Property* property = m_state->properties.FindByName(name);
  return property != nullptr ? property->handle : kNoHandle;
}

bool CBaseGrob::ExistProperty(const char* name, ULong* handle) {
  ULong found = GetPropertyHandle(name);
  if (handle != nullptr) *handle = found;
  return found != kNoHandle;
}

// ---- writing ----

template <class T>
void CBaseGrob::Write(ULong handle, const T& value) {
  CKeepAlive alive(*this);
  Property& property = Existing(handle, "SetProperty");
  // Types must match exactly, with no numeric conversion: writing a Long to a float property
  // raises.
  if (property.type != PropertyTypeOf<T>::value) {
    Raise(Format("SetProperty: property \"%s\" of grob %s is a %s, not a %s", property.name.c_str(), Label().c_str(),
                 PropertyTypeName(property.type), PropertyTypeName(PropertyTypeOf<T>::value)));
  }
  // A property that stands for a material parameter also passes its value to the material. If the
  // material refuses it, the old value returns and AfterWrite is not reached, so neither links nor
  // listeners hear of the attempt.
  TakeValue(property, value, [&] {
    if (property.materialOf != kNoHandle) SetMaterialParameter(property);
  });
  AfterWrite(handle);
}

void CBaseGrob::WriteText(ULong handle, const char* text) {
  CKeepAlive alive(*this);
  Property& property = Existing(handle, "SetProperty");
  if (property.type == ePropertyString) {
    // WriteString passes the text to the links and notifies the listeners itself, so nothing is
    // left to do here.
    WriteString(handle, TextOrEmpty(text));
    return;
  }
  if (property.type != ePropertyObject) {
    Raise(Format("SetProperty: property \"%s\" of grob %s is a %s, not a string", property.name.c_str(),
                 Label().c_str(), PropertyTypeName(property.type)));
  }
  // Through an object link the write goes to the property whose object is shown.
  Property& shown = m_state->properties.Shown(property);
  // The handle is copied because Host and the propagation below may change the property table;
  // from Host onwards the work goes by handle, not by reference.
  ULong shownHandle = shown.handle;
  // The object is created before anything is changed. A text that gives no object raises here,
  // with the old text and the old hosted object still in place.
  AutoPtr<ICommon> object = CreateObjectFor(TextOrEmpty(text), shown.objectKind, shown.name.c_str());
  TakeValue(shown, std::string(TextOrEmpty(text)), [&] {
    if (shown.materialOf != kNoHandle) SetMaterialParameter(shown);
  });
  Host(shownHandle, object);
  // Strings linked to either property take the new object's text.
  PropagateToLinks(shownHandle);
  // If property 5 shows the object of property 3, a write to 5 stores the text in 3. The links of
  // 3 are then updated, then those of 5, and after that listeners hear of 3 and then of 5. When
  // both handles are the same, each step happens once.
  if (shownHandle != handle) PropagateToLinks(handle);
  NotifyProperty(m_state->setPropSlot, shownHandle);
  if (shownHandle != handle) NotifyProperty(m_state->setPropSlot, handle);
}

// A texture or material property linked to the string may refuse the text (a file that does not
// load): then every linked property goes back to the old text before the error goes on.
void CBaseGrob::WriteString(ULong handle, const char* text) {
  Property& property = Existing(handle, "SetProperty");
  // The old text is copied and not moved, as it may have to be put back and sent through the links
  // again.
  std::string old = std::get<std::string>(property.value);
  property.value = std::string(text);
  try {
    PropagateToLinks(handle);
  } catch (...) {
    // The property is looked up afresh because the propagation may have run code that removed it;
    // the reference from the start may no longer be valid.
    if (Property* still = m_state->properties.Find(handle)) {
      still->value = old;
      // Links that had already taken the new text are brought back by this second pass. Listeners
      // of this property are not notified, as the method leaves before its NotifyProperty call.
      PropagateToLinks(handle);
    }
    throw;
  }
  NotifyProperty(m_state->setPropSlot, handle);
}

// Linked properties first, so that a listener of this one finds them equal already.
void CBaseGrob::AfterWrite(ULong handle) {
  PropagateToLinks(handle);
  NotifyProperty(m_state->setPropSlot, handle);
}

void CBaseGrob::NotifyProperty(ULong slot, ULong handle) {
  // The slot tells whether this is a set or a removal. The property may already be gone, for
  // example when propagation removed it, and then the notification carries the handle with an
  // empty name.
  Property* property = m_state->properties.Find(handle);
  CGrobPropNotificationInfo info;
  info.m_uiCID = CGrobPropNotificationInfo::CID;
  info.m_pGrob = this;
  info.m_uiHandle = handle;
  // The name is copied so that the pointer in the notification stays valid even if a listener
  // removes the property.
  std::string name = property != nullptr ? property->name : "";
  info.m_szName = name.c_str();
  NotifyListeners(slot, &info);
}

void CBaseGrob::SetProperty(ULong handle, const Math::CTransformf& value) { Write(handle, value); }
// The name is resolved to a handle first, so an unknown name raises before any write begins.
void CBaseGrob::SetProperty(const char* name, const Math::CTransformf& value) { Write(HandleOf(name, "SetProperty"), value); }
void CBaseGrob::SetProperty(ULong handle, const Math::CMatrix4f& value) { Write(handle, value); }
void CBaseGrob::SetProperty(const char* name, const Math::CMatrix4f& value) { Write(HandleOf(name, "SetProperty"), value); }
void CBaseGrob::SetProperty(ULong handle, const Math::CQuatf& value) { Write(handle, value); }
void CBaseGrob::SetProperty(const char* name, const Math::CQuatf& value) { Write(HandleOf(name, "SetProperty"), value); }
void CBaseGrob::SetProperty(ULong handle, const Math::CPoint4f& value) { Write(handle, value); }
void CBaseGrob::SetProperty(const char* name, const Math::CPoint4f& value) { Write(HandleOf(name, "SetProperty"), value); }
void CBaseGrob::SetProperty(ULong handle, const Math::CPoint3f& value) { Write(handle, value); }
void CBaseGrob::SetProperty(const char* name, const Math::CPoint3f& value) { Write(HandleOf(name, "SetProperty"), value); }
void CBaseGrob::SetProperty(ULong handle, bool value) { Write(handle, value); }
void CBaseGrob::SetProperty(const char* name, bool value) { Write(HandleOf(name, "SetProperty"), value); }
void CBaseGrob::SetProperty(ULong handle, const char* value) { WriteText(handle, value); }
void CBaseGrob::SetProperty(const char* name, const char* value) { WriteText(HandleOf(name, "SetProperty"), value); }
void CBaseGrob::SetProperty(ULong handle, float value) { Write(handle, value); }
void CBaseGrob::SetProperty(const char* name, float value) { Write(HandleOf(name, "SetProperty"), value); }
void CBaseGrob::SetProperty(ULong handle, Long value) { Write(handle, value); }
void CBaseGrob::SetProperty(const char* name, Long value) { Write(HandleOf(name, "SetProperty"), value); }

// ---- removing ----

void CBaseGrob::RemoveProperty(ULong handle) {
  CKeepAlive alive(*this);
  Property& property = Existing(handle, "RemoveProperty");
  if (property.removing) return;  // a "RemProp" listener removing it again
  property.removing = true;
  // Listeners are told while the property still exists, so they can read its value and description
  // by handle.
  NotifyProperty(m_state->remPropSlot, handle);
  // Properties that show this one's object are released first; otherwise they would keep the
  // handle of an erased property.
  for (ULong shower : m_state->properties.ShownBy(handle)) m_state->properties.Find(shower)->shows = kNoHandle;
  // Links and the hosted object are dropped by handle while the property is still in the table,
  // and the entry itself goes last.
  DropLinks(handle);
  Unhost(handle);
  m_state->properties.Erase(handle);
}

void CBaseGrob::RemoveProperty(const char* name) { RemoveProperty(HandleOf(name, "RemoveProperty")); }

}  // namespace Varnoth::Voxadel
