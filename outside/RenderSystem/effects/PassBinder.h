#pragma once
// Sets the GL state, program and textures of a pass before its draws.
#include "effects/ParameterLookup.h"
#include "effects/PassState.h"
#include "effects/ProgramCache.h"

namespace Varnoth::Render {

class CPassBinder {
public:
  CPassBinder();
  ~CPassBinder();
  CPassBinder(const CPassBinder&) = delete;
  CPassBinder& operator=(const CPassBinder&) = delete;

  // `values` may be null: every parameter then reads 0 and no texture.
  void Apply(const CPassState& state, const CParameterLookup* values, int targetWidth, int targetHeight);
  const CProgramCache& GetPrograms() const { return m_programs; }

private:
  void ApplyFixedState(const CPassState& state, const CParameterLookup* values);
  void BindStage(int index, const CStageState& stage, const CParameterLookup* values);

  CProgramCache m_programs;
  unsigned m_samplers[kStageCount] = {};
  unsigned m_white = 0;  // what a stage without a texture reads
  unsigned m_context;
};

}  // namespace Varnoth::Render
