#pragma once
// An object hosted in a grob's object property that adds properties under the property's name
// (its prefix) and has no behaviour: it keeps its grob and prefix, and takes off again exactly the
// properties it added.
#include <string>
#include <vector>

#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobConnectable.h"

namespace Varnoth::Voxadel {

class CHostedObject : public CObject<CBaseObject, IGrobConnectable> {
public:
  // IGrobConnectable
  void ConnectToGrob(IGrob* grob) override { m_grob = grob; }
  IGrob* GetConnectedGrob() override { return m_grob; }
  void ReConnectToGrob(IGrob* grob, const char* prefix) override;
  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void AddMessageProcessors() override {}
  void RemoveMessageProcessors() override {}

protected:
  ~CHostedObject() override = default;
  // Adds the object's properties through AddOwn; the grob is connected.
  virtual void AddOwnProperties(IGrob& grob) = 0;
  // Called with the handle AddProperty gave: the property is removed with the others.
  ULong AddOwn(ULong handle);
  // "<prefix>.<name>"
  std::string Named(const char* name) const { return m_prefix + "." + name; }
  IGrob* Grob() const { return m_grob; }

private:
  IGrob* m_grob = nullptr;  // the grob holds this object, not the reverse
  std::string m_prefix;
  std::vector<ULong> m_added;
};

}  // namespace Varnoth::Voxadel
