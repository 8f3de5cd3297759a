#pragma once
// One linked program for each distinct set of the states a generated shader depends on.
#include <map>
#include <string>

#include "effects/PassState.h"
#include "effects/ShaderGenerator.h"

namespace Varnoth::Render {

struct CProgram {
  unsigned id = 0;
  int target = -1;
  int textureFactor = -1;
  int alphaReference = -1;
  int clip = -1;
  int normalBasis = -1;  // lit programs only
};

class CProgramCache {
public:
  CProgramCache();
  ~CProgramCache();
  CProgramCache(const CProgramCache&) = delete;
  CProgramCache& operator=(const CProgramCache&) = delete;

  // Compiles and links on first use; a program that does not build is an error with GL's log.
  const CProgram& Get(const CPassState& state, const CProgramChoice& choice);
  std::size_t GetCount() const { return m_programs.size(); }

private:
  std::map<std::string, CProgram> m_programs;
  unsigned m_context;
};

}  // namespace Varnoth::Render
