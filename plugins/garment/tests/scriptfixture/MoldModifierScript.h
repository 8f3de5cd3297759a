#pragma once
// What the mold modifier script class and the tests share: the record of every call its script
// objects were sent, what each selector answers, and the move its apply method makes.
#include <map>
#include <string>
#include <vector>

#include "Math/Point.h"
#include "Script/ScriptObject.h"

namespace MoldModifierScriptTesting {

struct MoldModifierScriptCall {
  std::string selector;
  std::vector<const void*> objects;  // the arguments, each handed as an object (null for none)
  const void* proxy = nullptr;       // the native object the call came through
};

// Exported by the fixture plug-in (found with dlsym).
struct MoldModifierScriptRecord {
  std::vector<MoldModifierScriptCall> calls;
  int liveObjects = 0;
  // By selector; a selector not listed answers nothing.
  std::map<std::string, Varnoth::Script::ScriptValue> answers;
  // "apply:" moves every point of this section of the mold it is handed by `shift` and marks the
  // section changed; -1 moves nothing.
  int movedSection = -1;
  Varnoth::Math::CPoint3f shift;
};
using MoldModifierScriptRecordFunction = MoldModifierScriptRecord* (*)();

}  // namespace MoldModifierScriptTesting
