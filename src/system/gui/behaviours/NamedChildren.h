#pragma once
// The parts of a composite widget (a slider's knob, a scroll bar's buttons, an alert's text...):
// direct sub-grobs found by their "sName" at Init. A later sub-grob of a name replaces an earlier
// one. A widget whose file lacks a part does without it: what needs the part is skipped, and Init
// logs one warning per missing part naming the grob and the part.
#include <initializer_list>
#include <string>
#include <vector>

#include "BaseObject.h"
#include "Voxadel/IGrob.h"

namespace Varnoth::Wexel {

class CNamedChildren {
public:
  CNamedChildren(std::initializer_list<const char*> names);

  // Looks the names up among `owner`'s direct sub-grobs, in sub-grob order, dropping what was
  // found before. Missing parts are logged under `behaviour` unless `warnMissing` is false.
  void Find(Voxadel::IGrob* owner, const char* behaviour, bool warnMissing = true);
  // The part of `name` (one of the constructor's names), or null when the grob has none.
  Voxadel::IGrob* Get(const char* name) const;
  // Lets go of every part (the widget's destruction, or a new Find).
  void Clear();

private:
  struct CPart {
    std::string name;
    AutoPtr<Voxadel::IGrob> grob;
  };
  std::vector<CPart> m_parts;
};

// Every direct sub-grob of `owner` whose "sName" is `name`, in sub-grob order.
std::vector<AutoPtr<Voxadel::IGrob>> ChildrenNamed(Voxadel::IGrob* owner, const char* name);

// The text a log uses for a grob: its "sName", else "#<instance id>".
std::string GrobLabel(Voxadel::IGrob* grob);

}  // namespace Varnoth::Wexel
