#include "Marshalling.h"

namespace Varnoth::Marshalling {

namespace {

// Holders in a frame are destroyed in place; a free request applies only to a holder that was
// allocated on its own.
template <class H>
void DestroyHolder(H* holder, ULong flags) {
  holder->~H();
  if ((flags & ValueHolder::kFree) != 0) ::operator delete(holder);
}

}  // namespace

void CWordHolder::Destroy(ULong flags) { DestroyHolder(this, flags); }

void CValue64Holder::Destroy(ULong flags) { DestroyHolder(this, flags); }

void CInterfaceHolder::Destroy(ULong flags) {
  if (m_object != nullptr) m_object->Release();
  m_object = nullptr;
  DestroyHolder(this, flags);
}

void CheckArguments(const CallFrame* frame, Long count) {
  if (frame == nullptr || frame->top < count * CallFrame::kWordsPerArgument) {
    Raise(Format("Script call needs %d arguments, the frame holds fewer", static_cast<int>(count)));
  }
}

void CheckObject(const void* object) {
  if (object == nullptr) Raise("Script call of a method without an object");
}

}  // namespace Varnoth::Marshalling
