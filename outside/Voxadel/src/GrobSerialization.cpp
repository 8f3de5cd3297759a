// Grobs and their containers as serializable objects.
#include <string>

#include "BaseGrobState.h"
#include "ErrorHandler.h"
#include "GrobFileLimits.h"
#include "GrobPropertyAccess.h"
#include "SerializeHelperSTL.h"
#include "Voxadel/BaseGrobContainer.h"
#include "Voxadel/IGrobManager.h"

namespace Varnoth::Voxadel {

namespace {

using Core::CSerializationManager;
using SerializeHelper::CManagerAccess;
using SerializeHelper::ItemName;

// One node of its own for each record, so that the names inside repeat.
class CNode {
public:
  CNode(CSerializationManager& manager, const char* name) : m_manager(manager) {
    CManagerAccess::OpenNode(manager, name, SerializeHelper::TUserClass);
  }
  // Closing the node may raise, and a destructor is noexcept by default, which would end the
  // process. Hence the explicit noexcept(false).
  ~CNode() noexcept(false) {
    // The counts differ when an exception thrown after construction is unwinding this scope. The
    // node is then left open, as a second error from CloseNode would terminate the program.
    // Comparing with the stored count, not with 0, also works for a node made while another
    // exception is already in flight.
    if (std::uncaught_exceptions() == m_errors) CManagerAccess::CloseNode(m_manager);
  }
  CNode(const CNode&) = delete;
  CNode& operator=(const CNode&) = delete;

private:
  CSerializationManager& m_manager;
  int m_errors = std::uncaught_exceptions();
};

void WriteValue(CSerializationManager& manager, const PropertyValue& value) {
  // The value is saved without its type. ReadValue relies on the "type" field that WriteRecord
  // puts before it.
  std::visit([&](const auto& v) { manager.Serialize(v, "value"); }, value);
}

template <class T>
PropertyValue ReadAs(CSerializationManager& manager) {
  T value{};
  manager.Unserialize(value, "value");
  return value;
}

PropertyValue ReadValue(CSerializationManager& manager, PropertyType type) {
  switch (type) {
    case ePropertyLong: return ReadAs<Long>(manager);
    case ePropertyFloat: return ReadAs<float>(manager);
    case ePropertyBool: return ReadAs<bool>(manager);
    case ePropertyString:
    case ePropertyObject: return ReadAs<std::string>(manager);
    case ePropertyPoint3: return ReadAs<Math::CPoint3f>(manager);
    case ePropertyPoint4: return ReadAs<Math::CPoint4f>(manager);
    case ePropertyQuat: return ReadAs<Math::CQuatf>(manager);
    case ePropertyTransform: return ReadAs<Math::CTransformf>(manager);
    case ePropertyMatrix: return ReadAs<Math::CMatrix4f>(manager);
    // The type number comes from the saved data, so it may be none of the known ones; it is
    // refused here before a value is read.
    default: Raise(Format("A saved grob property has the unknown type %u", static_cast<unsigned>(type)));
  }
}

void WriteRecord(CSerializationManager& manager, const PropertyRecord& record) {
  // ReadRecord reads these fields in the same order, so a change here needs the same change there.
  // Type and range come before the bounds and the value because the reader needs them to know what
  // follows.
  manager.Serialize(record.name, "name");
  manager.Serialize(record.description, "desc");
  manager.Serialize(static_cast<ULong>(record.type), "type");
  manager.Serialize(record.mode, "mode");
  manager.Serialize(record.objectKind, "kind");
  manager.Serialize(record.maxLength, "limit");
  manager.Serialize(record.hasRange, "range");
  if (record.hasRange && record.type == ePropertyLong) {
    manager.Serialize(record.longMin, "min");
    manager.Serialize(record.longMax, "max");
  } else if (record.hasRange) {
    // The names "min" and "max" serve both numeric types, and the type saved earlier tells the
    // reader which to expect. Without a range neither is written, and the reader skips them by the
    // same test.
    manager.Serialize(record.floatMin, "min");
    manager.Serialize(record.floatMax, "max");
  }
  WriteValue(manager, record.value);
}

PropertyRecord ReadRecord(CSerializationManager& manager) {
  PropertyRecord record;
  ULong type = 0;
  manager.Unserialize(record.name, "name");
  manager.Unserialize(record.description, "desc");
  manager.Unserialize(type, "type");
  // The number is cast unchecked at this point; ReadValue below raises on one it does not know.
  record.type = static_cast<PropertyType>(type);
  manager.Unserialize(record.mode, "mode");
  manager.Unserialize(record.objectKind, "kind");
  manager.Unserialize(record.maxLength, "limit");
  manager.Unserialize(record.hasRange, "range");
  if (record.hasRange && record.type == ePropertyLong) {
    manager.Unserialize(record.longMin, "min");
    manager.Unserialize(record.longMax, "max");
  } else if (record.hasRange) {
    manager.Unserialize(record.floatMin, "min");
    manager.Unserialize(record.floatMax, "max");
  }
  record.value = ReadValue(manager, record.type);
  return record;
}

// A count read from a file, refused above the limit before anything is made for it.
ULong ReadCount(CSerializationManager& manager, const char* name, ULong limit) {
  ULong count = 0;
  manager.Unserialize(count, name);
  // A count equal to the limit still passes; one more is refused.
  if (count > limit) Raise(Format("A saved grob holds %u %s, more than %u", static_cast<unsigned>(count), name, static_cast<unsigned>(limit)));
  return count;
}

}  // namespace

void CBaseGrob::Serialize(Core::CSerializationManager& manager, void* userData) {
  // The parent's version is saved ahead of its data, because Unserialize has to hand it to
  // CBaseNotifier before that data is read.
  manager.Serialize(CBaseNotifier::GetVersion(), "notifier_version");
  CBaseNotifier::Serialize(manager, userData);
  const ULong count = GetNumProperties();
  manager.Serialize(count, "properties");
  for (ULong i = 0; i < count; ++i) {
    CNode node(manager, ItemName(i).text);
    // The record is made through the public getters, so an object property that shows another
    // one's object is saved with the text of the one shown.
    WriteRecord(manager, DescribeProperty(*this, GetPropertyHandleAt(i)));
  }
  const auto& events = m_state->events.Events();
  manager.Serialize(static_cast<ULong>(events.size()), "events");
  for (std::size_t i = 0; i < events.size(); ++i) {
    CNode node(manager, ItemName(static_cast<ULong>(i)).text);
    // Only the name and the parameter component are saved. Ids are given afresh by AddEvent on
    // loading, and attachments are not written here.
    manager.Serialize(events[i].name, "name");
    manager.Serialize(events[i].parameterComponent, "component");
  }
}

void CBaseGrob::Unserialize(Core::CSerializationManager& manager, unsigned char version, void* userData) {
  // The version must match exactly, so older data is refused as well as newer.
  if (version != CBaseGrob::GetVersion()) {
    Raise(Format("A saved grob has version %u; this library reads version %u", version, CBaseGrob::GetVersion()));
  }
  unsigned char parentVersion = 0;
  manager.Unserialize(parentVersion, "notifier_version");
  CBaseNotifier::Unserialize(manager, parentVersion, userData);
  const ULong count = ReadCount(manager, "properties", GrobFileLimits::kMaxProperties);
  for (ULong i = 0; i < count; ++i) {
    CNode node(manager, ItemName(i).text);
    // Loading an object property can make its hosted object add further properties. Their own
    // records, coming later, then find them present and just set the values.
    AddOrSetProperty(*this, ReadRecord(manager));
  }
  const ULong events = ReadCount(manager, "events", GrobFileLimits::kMaxProperties);
  for (ULong i = 0; i < events; ++i) {
    CNode node(manager, ItemName(i).text);
    std::string name, component;
    manager.Unserialize(name, "name");
    manager.Unserialize(component, "component");
    // An event the grob already has, perhaps added by a component, keeps its id, as AddEvent
    // returns the known one.
    AddEvent(name.c_str(), component.c_str());
  }
}

void CBaseGrobContainer::SerializeGrobData(Core::CSerializationManager& manager, void* userData) {
  manager.Serialize(CBaseGrob::GetVersion(), "parent_version");
  CBaseGrob::Serialize(manager, userData);
}

void CBaseGrobContainer::UnserializeGrobData(Core::CSerializationManager& manager, unsigned char version,
                                             unsigned char expected, const char* what, void* userData) {
  // The caller passes its own class version as `expected` and a name for the message. Each level
  // checks its own number: the container's here, then the grob's from "parent_version", then the
  // notifier's inside the grob data.
  if (version != expected) {
    Raise(Format("A saved %s has version %u; this library reads version %u", what, version, expected));
  }
  unsigned char parentVersion = 0;
  manager.Unserialize(parentVersion, "parent_version");
  CBaseGrob::Unserialize(manager, parentVersion, userData);
}

void CBaseGrobContainer::SerializeSubGrobs(Core::CSerializationManager& manager, const char* node,
                                           const std::vector<AutoPtr<IGrob>>& children, void* userData) {
  CManagerAccess::OpenNode(manager, node, SerializeHelper::TVector);
  SerializeHelper::SerializeVector(manager, children.begin(), children.end(), static_cast<ULong>(children.size()),
                                   userData);
  CManagerAccess::CloseNode(manager);
}

void CBaseGrobContainer::UnserializeSubGrobs(Core::CSerializationManager& manager, const char* node, void* userData) {
  // Children are collected first and joined to the container after the node is closed, so an error
  // while reading leaves the container without any of them.
  std::vector<AutoPtr<Core::ISerializable>> objects;
  CManagerAccess::OpenNode(manager, node, SerializeHelper::TVector);
  SerializeHelper::UnserializeItems<AutoPtr<Core::ISerializable>>(
      manager, userData, [&](AutoPtr<Core::ISerializable>&& object) {
        // The test comes before the push, so the list does not grow past kMaxChildren however many
        // items the data holds.
        if (objects.size() >= GrobFileLimits::kMaxChildren) Raise("A saved grob container holds too many children");
        objects.push_back(std::move(object));
      });
  CManagerAccess::CloseNode(manager);
  IGrobManager* grobManager = RunningGrobManager();
  for (const AutoPtr<Core::ISerializable>& object : objects) {
    AutoPtr<IGrob> child(object);
    // The conversion to IGrob gives null for a serializable object of another kind.
    if (child == nullptr) Raise("A saved grob container holds an object that is not a grob");
    AddSubGrob(child);
    // The child is in the container before it is adopted or initialised, so it can already find
    // its parent at that point. With no manager running, Init is called directly.
    if (grobManager != nullptr) grobManager->AdoptGrob(child);
    else child->Init();
  }
}

void CBaseGrobContainerVector::Serialize(Core::CSerializationManager& manager, void* userData) {
  // The container's own properties and events come before its children, and Unserialize keeps that
  // order, so they are restored by the time the children are added.
  SerializeGrobData(manager, userData);
  SerializeSubGrobs(manager, "SubGrobs", m_children, userData);
}

void CBaseGrobContainerVector::Unserialize(Core::CSerializationManager& manager, unsigned char version,
                                           void* userData) {
  UnserializeGrobData(manager, version, CBaseGrobContainerVector::GetVersion(), "grob container", userData);
  UnserializeSubGrobs(manager, "SubGrobs", userData);
}

}  // namespace Varnoth::Voxadel
