#pragma once
// A behaviour that does nothing: a grob may name it in an object property, and it accepts the
// connection and adds nothing.
#include "Voxadel/IGrobConnectable.h"

namespace Varnoth::Wexel {

class ICollisioner : public ICommon {
public:
  static constexpr Long iid = 342377;
  virtual ICollisioner* GetCollisioner() = 0;

protected:
  ~ICollisioner() = default;
};

class CCollisioner : public CObject<CBaseObject, Voxadel::IGrobConnectable, ICollisioner> {
public:
  static constexpr ULong implID = 607422;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CCollisioner";

  const char* GetName() override { return "CCollisioner"; }
  ULong GetImplID() override { return 0; }

  // IGrobConnectable: nothing to connect, nothing to add.
  void ConnectToGrob(Voxadel::IGrob*) override {}
  Voxadel::IGrob* GetConnectedGrob() override { return nullptr; }
  void ReConnectToGrob(Voxadel::IGrob*, const char*) override {}
  void AddProperties(const char*) override {}
  void RemoveProperties(const char*) override {}
  void AddMessageProcessors() override {}
  void RemoveMessageProcessors() override {}

  // ICollisioner
  ICollisioner* GetCollisioner() override { return this; }

protected:
  ~CCollisioner() override = default;
};

}  // namespace Varnoth::Wexel
