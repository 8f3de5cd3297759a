// A library, built optimised as every engine library is, that reads through an empty AutoPtr
// handed back by another function (as OpenFile hands back a file, or nothing). Leaving the
// function unwinds the same AutoPtr, whose null test must still be there.
#include "BaseObject.h"
#include "ModuleContract.h"

namespace Fixture {

// Visible outside this library, so that the optimiser cannot know every implementation of it.
class IAnswer : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 7100;
  virtual int Answer() = 0;

protected:
  ~IAnswer() = default;
};

IAnswer* volatile g_nothing = nullptr;

// Opaque to the optimiser: it cannot know the answer is always empty.
__attribute__((noinline)) Varnoth::AutoPtr<IAnswer> FindAnswer() { return Varnoth::AutoPtr<IAnswer>(g_nothing); }

}  // namespace Fixture

VARNOTH_MODULE_EXPORT int ReadThroughEmptyAutoPtr() {
  Varnoth::AutoPtr<Fixture::IAnswer> answer = Fixture::FindAnswer();
  return answer->Answer();
}

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel&) {}
