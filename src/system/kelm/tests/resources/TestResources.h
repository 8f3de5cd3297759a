#pragma once
// A resource kind for tests. A name "<anything>#<bytes>" gives the resource's size (1 byte
// without it); a name holding "missing" stands for a file that cannot be loaded. Every load and
// unload is written to the system's journal.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Kelm/BaseResourceSystem.h"

namespace ResourceFixture {

using namespace Varnoth;

class CTestResource : public Kelm::CBaseResource {
public:
  CTestResource(const char* name, Kelm::CBaseResourceSystem* owner, std::vector<std::string>* journal)
      : CBaseResource(name, owner), m_journal(journal) {}
  const char* GetName() override { return "CTestResource"; }

  bool DoLoad() override {
    m_journal->push_back(std::string("load ") + GetResourceName());
    return std::string(GetResourceName()).find("missing") == std::string::npos;
  }
  void DoUnload() override { m_journal->push_back(std::string("unload ") + GetResourceName()); }
  ULong GetSize() override {
    const char* size = std::strrchr(GetResourceName(), '#');
    return size != nullptr ? static_cast<ULong>(std::strtoul(size + 1, nullptr, 10)) : 1;
  }
  ULong GetResourceType() override { return 0; }

private:
  std::vector<std::string>* m_journal;
};

class CTestResourceSystem : public Kelm::CBaseResourceSystem {
public:
  CTestResourceSystem(const char* name, ULong implID) : m_name(name), m_implID(implID) {}
  const char* GetName() override { return m_name.c_str(); }
  ULong GetImplID() override { return m_implID; }
  ULong GetResourceSystemType() override { return 0; }

  AutoPtr<Kelm::CBaseResource> CreateResource(const char* name) override {
    ++created;
    AutoPtr<Kelm::CBaseResource> resource(new CTestResource(name, this, &journal));
    resource->Release();
    return resource;
  }
  AutoPtr<Kelm::IResource> GetResourceInterface(Kelm::CBaseResource* resource) override {
    return AutoPtr<Kelm::IResource>(resource);
  }

  std::vector<std::string> journal;
  ULong created = 0;

private:
  std::string m_name;
  ULong m_implID;
};

}  // namespace ResourceFixture
