#pragma once
// An effect file as read: its parameters and its techniques of passes of state assignments.
// The format is described in EffectFiles.md beside this library.
#include <optional>
#include <string>
#include <vector>

#include "Render/IMaterialResource.h"

namespace Varnoth::Render {

enum class ValueKind { eWord, eNumber, eBool, eParameter, eText, eVector };

struct CEffectValue {
  ValueKind kind = ValueKind::eNumber;
  std::string text;            // the word, the parameter's name or the text
  double number = 0.0;         // numbers and bools (1 or 0)
  std::vector<double> vector;  // {a, b, ...}
};

using ParameterType = MaterialParameterType;

struct CEffectAnnotation {
  std::string type;
  std::string name;
  CEffectValue value;
};

struct CEffectParameter {
  ParameterType type = ParameterType::eDword;
  std::string name;
  std::vector<CEffectAnnotation> annotations;
  bool hasDefault = false;
  CEffectValue defaultValue;
  int line = 0;
};

struct CStateAssignment {
  std::string state;
  std::optional<int> index;  // the n of "State[n]"; none without brackets
  CEffectValue value;
  int line = 0;
};

struct CEffectPass {
  std::string name;
  std::vector<CStateAssignment> states;
};

struct CEffectTechnique {
  std::string name;
  std::vector<CEffectPass> passes;
};

struct CEffect {
  std::string fileName;
  std::vector<CEffectParameter> parameters;
  std::vector<CEffectTechnique> techniques;

  const CEffectParameter* FindParameter(const std::string& name) const;
};

}  // namespace Varnoth::Render
