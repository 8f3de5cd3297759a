#pragma once
// The grob manager as the window layer runs it: a subsystem that, once started, publishes itself
// as "Kelm.grobManager" and keeps a root container for the grobs loaded under the default parent.
#include "Kelm/IKelmSubSystem.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobManager.h"

namespace Varnoth::Voxadel {

class CGrobManager : public CObject<CBaseObject, IGrobManager, Kelm::IKelmSubSystem> {
public:
  static constexpr ULong implID = 737427;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Voxadel::CGrobManager";

  CGrobManager() = default;
  CGrobManager(const CGrobManager&) = delete;
  CGrobManager& operator=(const CGrobManager&) = delete;

  const char* GetName() override { return "GrobManager"; }
  ULong GetImplID() override { return implID; }

  // IKelmSubSystem. Init publishes the manager and makes the root container; Shutdown lets go of
  // every grob in it and withdraws the manager.
  void Init() override;
  void Shutdown() override;

  IGrobContainer* GetRootGrobContainer() override;
  ULong GetDefaultParent() override;
  ULong LoadInstance(const char* file, const char* instanceName, ULong flags) override;
  const char* GetTemplateFolder() override { return "Dat/Grobs/Templates/"; }
  const char* GetComponentFolder() override { return "Dat/Grobs/Components/"; }
  IGrob* FindRootGrob(const char* name) override;
  void Reserved10() override {}
  void Reserved11() override {}
  void Reserved12() override {}
  void Reserved13() override {}
  void CreateFromTemplate(AutoPtr<IGrob>& grob, ULong parent, const char* templateFile,
                          const char* instanceName) override;
  void LoadInstance(AutoPtr<IGrob>& grob, ULong parent, const char* file, const char* instanceName,
                    ULong flags) override;
  void Reserved16() override {}
  IGrob* GetGrobByInstanceID(ULong instanceID) override;
  void AdoptGrob(IGrob* grob) override;

protected:
  ~CGrobManager() override;

private:
  // The root container is made at the start, or at first use by a manager not started.
  void MakeRoot();
  IGrobContainer* ParentContainer(ULong parent, const char* operation);
  void Place(IGrob* grob, IGrobContainer* parent, const char* instanceName);
  void Withdraw();
  // Builds a grob with a reader, places it and finishes the reader's work.
  template <class Build>
  void Make(AutoPtr<IGrob>& grob, ULong parent, const char* instanceName, const char* operation, Build build);

  AutoPtr<IGrob> m_root;
  bool m_published = false;
};

}  // namespace Varnoth::Voxadel
