#include "Kelm/BaseResourceSystem.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "SimpleParser.h"

namespace Varnoth::Kelm {

namespace {

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// The setting counts megabytes. A negative value means no limit; 4096 and more do not fit in 32
// bits of bytes and stand for the largest limit there is.
ULong MegabytesToBytes(Long megabytes) {
  if (megabytes <= 0) return 0;
  UInt64 bytes = static_cast<UInt64>(megabytes) << 20;
  return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<ULong>(bytes);
}

}  // namespace

CBaseResourceSystem::CBaseResourceSystem() = default;

CBaseResourceSystem::~CBaseResourceSystem() {
  // Resources held elsewhere outlive their system: they must not call back into it.
  for (auto& entry : m_database) entry.second->m_owner = nullptr;
  m_heap.Clear();
}

std::string CBaseResourceSystem::SettingKey(const char* setting) {
  return std::string("Kelm.ResourceManager.") + GetName() + "." + setting;
}

void CBaseResourceSystem::Init() {
  ICommon* self = static_cast<ICommand*>(this);
  Config().AddProperty(SettingKey("Dump").c_str(), self, Core::CProperty::eNone);
  ReadSettings();
}

void CBaseResourceSystem::ReadSettings() {
  Core::CConfigSystem& config = Config();
  std::string maxMemory = SettingKey("iMaxMemory");
  if (config.ExistProperty(maxMemory.c_str())) {
    m_maxMemory = MegabytesToBytes(config.GetProperty(maxMemory.c_str()).GetValue<Long>());
  }
  std::string multithread = SettingKey("bMultithread");
  if (config.ExistProperty(multithread.c_str())) {
    m_multithread = config.GetProperty(multithread.c_str()).GetValue<bool>();
  }
}

void CBaseResourceSystem::Shutdown() {
  m_shuttingDown = true;
  ClearDataBase();
  Config().RemoveSubDomain((std::string("Kelm.ResourceManager.") + GetName()).c_str());
}

void CBaseResourceSystem::Exec(const char* line) {
  CSimpleParser parser("Dump", line);
  m_heap.Rebuild();
}

}  // namespace Varnoth::Kelm
