#pragma once
// The result holder of a call that answers a point by value: its three floats, in place in the
// call frame's result storage.
#include "Marshalling.h"
#include "Math/Point.h"

namespace Mirevo {

class CPoint3Holder final : public Varnoth::ValueHolder {
public:
  explicit CPoint3Holder(const Varnoth::Math::CPoint3f& value) : m_value(value) {}
  void* GetValue() override { return &m_value; }
  void Destroy(Varnoth::ULong flags) override;

private:
  Varnoth::Math::CPoint3f m_value;
};

}  // namespace Mirevo
