#pragma once
// One linked program for each distinct set of the states a generated shader depends on.
#include <map>
#include <string>

#include "effects/PassState.h"

namespace Varnoth::Render {

struct CProgram {
  unsigned id = 0;
  int target = -1;
  int textureFactor = -1;
  int alphaReference = -1;
};

class CProgramCache {
public:
  CProgramCache();
  ~CProgramCache();
  CProgramCache(const CProgramCache&) = delete;
  CProgramCache& operator=(const CProgramCache&) = delete;

  // Compiles and links on first use; a program that does not build is an error with GL's log.
  // `alphaTestOn`: the pass's alpha-test switch as resolved for the draw.
  const CProgram& Get(const CPassState& state, bool alphaTestOn);
  std::size_t GetCount() const { return m_programs.size(); }

private:
  std::map<std::string, CProgram> m_programs;
  unsigned m_context;
};

}  // namespace Varnoth::Render
