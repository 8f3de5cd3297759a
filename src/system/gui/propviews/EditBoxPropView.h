#pragma once
// A property view whose value shows in edit boxes, one per component of `Value` (see
// PropViewValues.h) from "Edit0" on. A write of the value property from outside (through its link
// to the shown property) shows each component in its edit box; an edit in one of them writes the
// whole value with that component changed and the others as last shown or typed. The view's own
// write is not shown back, so the text keeps what the user typed.
#include <string>
#include <type_traits>

#include "Wexel/OwnPropertyWrite.h"
#include "propviews/PropViewEventProcessor.h"

namespace Varnoth::Wexel {

template <class Value>
class CEditBoxPropView : public CPropViewEventProcessor {
public:
  static_assert(Value::kComponents <= kEditBoxes.size());

  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override {
    CEventProcessor::Notify(key, notifier, info);
    if (!m_updating && ValueHandle() != 0 && OwnPropertyWritten(key, Grob(), info) == ValueHandle()) {
      ReadValue();
      ShowValue();
    }
    return eContinue;
  }

protected:
  using CPropViewEventProcessor::CPropViewEventProcessor;
  ~CEditBoxPropView() override = default;

  void OnTextChanged(Voxadel::IGrob* sender) override {
    const std::size_t component = EditBoxIndex(sender);
    if (component >= Value::kComponents) return;
    // Before any change was shown the cache holds nothing of its own: the value stands as it is.
    if (!m_cached) ReadValue();
    std::string text;
    sender->GetProperty(EditTextHandle(component), text);
    Value::Take(m_cache, component, text);
    WriteValue();
  }

private:
  // Set while the view writes its value, also when the write fails.
  class CUpdating {
  public:
    explicit CUpdating(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~CUpdating() { m_flag = m_was; }
    CUpdating(const CUpdating&) = delete;
    CUpdating& operator=(const CUpdating&) = delete;

  private:
    bool& m_flag;
    bool m_was;
  };

  void ReadValue() {
    Grob()->GetProperty(ValueHandle(), m_cache);
    m_cached = true;
  }
  void WriteValue() {
    CUpdating updating(m_updating);
    if constexpr (std::is_same_v<typename Value::Type, std::string>) {
      Grob()->SetProperty(ValueHandle(), m_cache.c_str());
    } else {
      Grob()->SetProperty(ValueHandle(), m_cache);
    }
  }
  void ShowValue() {
    for (std::size_t i = 0; i < Value::kComponents; ++i) {
      if (Voxadel::IGrob* box = EditBox(i)) box->SetProperty(EditTextHandle(i), Value::Text(m_cache, i).c_str());
    }
  }

  typename Value::Type m_cache{};
  bool m_cached = false;
  bool m_updating = false;
};

}  // namespace Varnoth::Wexel
