#pragma once
// Calls through reflection records the way the script engine does: arguments are pushed on a
// call frame, last first, and the result is read from the frame's value holder.
#include <initializer_list>
#include <vector>

#include "Marshalling.h"

class ScriptCall {
public:
  ~ScriptCall() {
    if (frame.result != nullptr) frame.result->Destroy(0);
  }
  // The addresses of the arguments' values, first parameter first.
  Varnoth::CallFrame* Push(std::initializer_list<void*> arguments) {
    const Varnoth::Long words = Varnoth::CallFrame::kWordsPerArgument;
    m_words.assign(arguments.size() * words, nullptr);
    Varnoth::Long top = 0;
    for (auto it = std::rbegin(arguments); it != std::rend(arguments); ++it, top += words) m_words[top] = *it;
    frame.argumentWords = m_words.data();
    frame.top = top;
    return &frame;
  }
  template <class T>
  T Result() const {
    return *static_cast<T*>(frame.result->GetValue());
  }

  Varnoth::CallFrame frame;

private:
  std::vector<void*> m_words;
};
