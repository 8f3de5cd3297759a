#pragma once
// An object that a grob hosts in one of its object properties.
#include "BaseObject.h"

namespace Varnoth::Voxadel {

class IGrob;

class IGrobConnectable : public ICommon {
public:
  static constexpr Long iid = 94941;

  // Null disconnects.
  virtual void ConnectToGrob(IGrob* grob) = 0;
  virtual IGrob* GetConnectedGrob() = 0;
  virtual void ReConnectToGrob(IGrob* grob, const char* prefix) = 0;
  // `prefix` is the name of the hosting property; sub-properties are usually named "<prefix>.<name>".
  virtual void AddProperties(const char* prefix) = 0;
  virtual void RemoveProperties(const char* prefix) = 0;
  // Registers (and unregisters) the object's behaviour processors with its grob.
  virtual void AddMessageProcessors() = 0;
  virtual void RemoveMessageProcessors() = 0;

protected:
  ~IGrobConnectable() = default;
};

}  // namespace Varnoth::Voxadel
