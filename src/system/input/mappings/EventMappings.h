#pragma once
// The two vocabularies and the tables between them: key names and device codes of the physical
// events, logic events by name and id, and which physical event fires which logic event. Names
// live in the configuration domains "Tactor.PhysicEvents", "Tactor.LogicEvents" and
// "Tactor.MappedEvents", which scripts write.
#include <string>
#include <unordered_map>

#include "ConfigSystem.h"
#include "VarnothTypes.h"

namespace Varnoth::Tactor {

class CEventMappings {
public:
  // Publishes the key names in "Tactor.PhysicEvents" and builds the key-name and device-code tables.
  void Build();
  void Clear();

  void MapEvent(const char* physicName, const char* logicName);
  void LoadMappings();
  // The logic event's id, created unbound when it is new.
  Long FindOrCreateLogicEvent(const char* name);
  const char* GetLogicEventName(Long logicId) const;

  // The physical event a device code stands for; 0 when none.
  Long PhysicEventOfCode(Long deviceCode) const;
  // The logic event a physical event fires; false when it is not mapped.
  bool FindLogicEvent(Long physicEvent, Long& logicId) const;
  // The key name of a physical event, or null.
  const char* KeyName(Long physicEvent) const;

private:
  static Core::CConfigSystem& Config();
  static void CreateDomain(const char* domain);
  void BuildKeyNames();
  void BuildDeviceCodes();

  std::unordered_map<Long, std::string> m_keyNames;
  std::unordered_map<Long, Long> m_deviceCodes;
  std::unordered_map<Long, Long> m_physicToLogic;
  std::unordered_map<Long, std::string> m_logicNames;
  Long m_nextLogicId = 0;
};

extern const char kPhysicDomain[];
extern const char kLogicPrefix[];
extern const char kMappedDomain[];

}  // namespace Varnoth::Tactor
