#pragma once
// A behaviour processor that passes every call on to another one without keeping it alive. A grob
// holds the processors it is given: an object that holds the grob and hands it itself would keep
// itself alive through the grob, and never go.
#include "Voxadel/IBehaviorProcessor.h"

namespace Mirevo {

class CBehaviorRelay : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::Voxadel::IBehaviorProcessor> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;

  // The target must take the relay out of every grob before it goes.
  explicit CBehaviorRelay(Varnoth::Voxadel::IBehaviorProcessor& target) : m_target(target) {}
  const char* GetName() override { return "CBehaviorRelay"; }

  void Init() override { m_target.Init(); }
  void SetGrob(Varnoth::Voxadel::IGrob* grob) override { m_target.SetGrob(grob); }
  ULong GetNumMessages() override { return m_target.GetNumMessages(); }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override {
    m_target.GetMessageInfo(index, name, id, parameterComponent, priority);
  }
  void Invoke(ULong index, Long parameter) override { m_target.Invoke(index, parameter); }
  void Shutdown() override { m_target.Shutdown(); }

protected:
  ~CBehaviorRelay() override = default;

private:
  Varnoth::Voxadel::IBehaviorProcessor& m_target;
};

}  // namespace Mirevo
