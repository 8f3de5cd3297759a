#pragma once
// Sets the GL state and textures of a pass before its draws, and the program, viewport and
// transform of each draw.
#include "effects/ParameterLookup.h"
#include "effects/PassState.h"
#include "effects/ProgramCache.h"
#include "frame/DrawSpace.h"

namespace Varnoth::Render {

class CPassBinder {
public:
  CPassBinder();
  ~CPassBinder();
  CPassBinder(const CPassBinder&) = delete;
  CPassBinder& operator=(const CPassBinder&) = delete;

  // `values` may be null: every parameter then reads 0 and no texture. Both stay in use for the
  // pass's draws.
  void Apply(const CPassState& state, const CParameterLookup* values, int targetWidth, int targetHeight);
  // Before each draw of the pass: the program for its kind of vertices and primitives, lit when
  // the pass lights and the vertices are untransformed and carry normals, and where its vertices
  // land.
  void PrepareDraw(bool untransformed, bool points, bool normals, const CDrawSpace& space);
  const CProgramCache& GetPrograms() const { return m_programs; }

private:
  void ApplyFixedState(const CPassState& state, const CParameterLookup* values);
  void BindStage(int index, const CStageState& stage, const CParameterLookup* values);
  void SetPlace(bool untransformed, const CDrawSpace& space);

  CProgramCache m_programs;
  const CPassState* m_state = nullptr;
  const CParameterLookup* m_values = nullptr;
  int m_targetWidth = 0;
  int m_targetHeight = 0;
  unsigned m_samplers[kStageCount] = {};
  unsigned m_white = 0;  // what a stage without a texture reads
  unsigned m_context;
};

}  // namespace Varnoth::Render
