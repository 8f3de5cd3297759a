/*
 * Ties device codes to physical events and physical events to logic events, with the configuration
 * as the place where names and ids are exchanged with scripts. Build must come first, since
 * MapEvent finds a key only through the physical domain that BuildKeyNames fills. After that a
 * device code goes through PhysicEventOfCode and FindLogicEvent to a logic id, using the in-memory
 * tables alone.
 */
#include "mappings/EventMappings.h"

#include "Kernel.h"
#include "events/PhysicEventTable.h"

namespace Varnoth::Tactor {

using Core::CProperty;
using Core::CPropertyDomain;

const char kPhysicDomain[] = "Tactor.PhysicEvents";
const char kLogicPrefix[] = "Tactor.LogicEvents.";
const char kMappedDomain[] = "Tactor.MappedEvents";

namespace {

constexpr auto kKeyNameAttributes = static_cast<CProperty::AttributeType>(1);
constexpr auto kLogicEventAttributes = static_cast<CProperty::AttributeType>(3);

}  // namespace

Core::CConfigSystem& CEventMappings::Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// The dotted-path add makes the missing domains on its way.
void CEventMappings::CreateDomain(const char* domain) {
  std::string probe = std::string(domain) + ".toCreateDomain";
  Config().AddProperty(probe.c_str(), Long{0}, CProperty::eNone);
  Config().RemoveProperty(probe.c_str());
}

void CEventMappings::Build() {
  BuildKeyNames();
  BuildDeviceCodes();
}

void CEventMappings::BuildKeyNames() {
  CreateDomain(kPhysicDomain);
  CPropertyDomain* domain = Config().FindSubDomain(kPhysicDomain);
  if (domain == nullptr) return;
  for (Long id = 0; id < eSentinel; ++id) domain->AddProperty(PhysicEvent(id).keyName, id, kKeyNameAttributes);
  // The names are read back from the domain, so the table holds what the configuration iterates;
  // if two names carry one id, the later one stays.
  for (auto it = domain->GetPropertyIterator(); !it.End(); it.Next()) {
    m_keyNames[it.GetValue()->GetValue<Long>()] = it.GetKey();
  }
}

void CEventMappings::BuildDeviceCodes() {
  for (Long id = 0; id < eSentinel; ++id) {
    // Code 0 marks an event without a device code and is left out; of two events with one code the
    // higher id wins.
    if (Long code = PhysicEvent(id).deviceCode; code != 0) m_deviceCodes[code] = id;
  }
}

// m_nextLogicId is not reset, so a later logic event does not get an id that was given out before.
void CEventMappings::Clear() {
  m_keyNames.clear();
  m_deviceCodes.clear();
  m_physicToLogic.clear();
  m_logicNames.clear();
}

// Physical names are looked up in their domain by the single name, so that names with a dot
// ("." and "Numpad.") are found like any other.
void CEventMappings::MapEvent(const char* physicName, const char* logicName) {
  CPropertyDomain* physic = Config().FindSubDomain(kPhysicDomain);
  if (physic == nullptr || !physic->ExistProperty(physicName)) return;
  std::string logicKey = std::string(kLogicPrefix) + logicName;
  Long id = 0;
  // Keys share a logic event by name: if the first mapping to a new name takes id 0, a second key
  // mapped to that name reads 0 back.
  if (!Config().ExistProperty(logicKey.c_str())) {
    id = m_nextLogicId++;
    Config().AddProperty(logicKey.c_str(), id, kLogicEventAttributes);
    m_logicNames[id] = logicName;
  } else {
    id = Config().GetProperty(logicKey.c_str()).GetValue<Long>();
  }
  Long physicEvent = physic->GetProperty(physicName).GetValue<Long>();
  if (physicEvent != eNoPhysicEvent) m_physicToLogic[physicEvent] = id;
}

void CEventMappings::LoadMappings() {
  CPropertyDomain* mapped = Config().FindSubDomain(kMappedDomain);
  if (mapped == nullptr) {
    CreateDomain(kMappedDomain);
    return;
  }
  for (auto it = mapped->GetPropertyIterator(); !it.End(); it.Next()) {
    MapEvent(it.GetKey(), it.GetValue()->GetValue<std::string>().c_str());
  }
}

Long CEventMappings::FindOrCreateLogicEvent(const char* name) {
  std::string logicKey = std::string(kLogicPrefix) + name;
  // The no-event name passes MapEvent's lookup but binds no key, which leaves a logic event with
  // an id and no input.
  if (!Config().ExistProperty(logicKey.c_str())) MapEvent(PhysicEvent(eNoPhysicEvent).keyName, name);
  return Config().GetProperty(logicKey.c_str()).GetValue<Long>();
}

const char* CEventMappings::GetLogicEventName(Long logicId) const {
  auto entry = m_logicNames.find(logicId);
  return entry != m_logicNames.end() ? entry->second.c_str() : nullptr;
}

Long CEventMappings::PhysicEventOfCode(Long deviceCode) const {
  auto entry = m_deviceCodes.find(deviceCode);
  return entry != m_deviceCodes.end() ? entry->second : eNoPhysicEvent;
}

// The result is separate from the id because 0 is a valid logic id; logicId is left alone on
// false.
bool CEventMappings::FindLogicEvent(Long physicEvent, Long& logicId) const {
  auto entry = m_physicToLogic.find(physicEvent);
  if (entry == m_physicToLogic.end()) return false;
  logicId = entry->second;
  return true;
}

const char* CEventMappings::KeyName(Long physicEvent) const {
  auto entry = m_keyNames.find(physicEvent);
  return entry != m_keyNames.end() ? entry->second.c_str() : nullptr;
}

}  // namespace Varnoth::Tactor
