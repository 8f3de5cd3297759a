#pragma once
// The loose templates panel: finds the loose templates of the current mold's folder (the ".pkt"
// files of every "LooseTemplates" folder below it), lists them in its list box with "default"
// first, keeps the chosen one current and shows it in its own preview viewport with the mold's
// selected sections in red. One per loose modifier, its owner, which it tells when the current
// template changes; not registered with the kernel. It also writes the mold's current shape as a
// template file for the owner's save button.
#include <cstdint>
#include <string>
#include <vector>

#include "HashString.h"
#include "Notifier.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrob.h"
#include "loosetemplates/BehaviorRelay.h"
#include "loosetemplates/LooseTemplate.h"
#include "modifiers/ModifierPanel.h"

namespace Varnoth::Voxadel {
class IGrobContainer;
class IGrobManager;
}  // namespace Varnoth::Voxadel

namespace Mirevo {

class IMoldModifier;
class ISceneGraphNode;
class IViewport;

class CLooseTemplatesPanel : public Varnoth::Core::CBaseNotifier, public Varnoth::Voxadel::IBehaviorProcessor {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using u16 = std::uint16_t;
  using IGrob = Varnoth::Voxadel::IGrob;

  // The owner is told of every change of the current template (its OnSelectionChanged).
  explicit CLooseTemplatesPanel(IMoldModifier* owner);

  Long Release() override { return CBaseNotifier::Release(); }
  void AddReference() override { CBaseNotifier::AddReference(); }
  ULong GetImplID() override { return 0xFFFFFFFF; }
  const char* GetName() override { return "CLooseTemplatesPanel"; }
  Varnoth::ICommon* GetInterface(Long id) override;

  // ---- What the loose modifier calls ----
  // Keeps the mold, scans its folder, sorts the plug-in's list and lists the folder's templates.
  void SetMold(IMold* mold);
  IMold* GetMold() const { return m_mold; }
  // Every template of the plug-in's list recomputed for the mold, its weights zeroed.
  void ResetAllTemplates();
  void ComputeTemplateOffsets(LooseTemplate& loose, bool reset);
  // Loads every ".pkt" file of every "LooseTemplates" folder below `folder`.
  void ScanTemplates(const std::string& folder);
  // Scans, then lists the templates of folder + "LooseTemplates/"; answers how many.
  ULong ListTemplates(const std::string& folder);
  void FillList();
  // Makes a listed template current; the index must be below the listed count.
  void SelectTemplate(ULong index);
  // Writes the mold's current section shapes as a template file; false, with one log line, when
  // the file cannot be written.
  bool SaveFromMold(const std::string& path);
  // Builds the panel's grobs once, shows the panel, relists and refills the list.
  void Show();
  void Hide();
  // The mold's selected sections highlighted in the current template's preview; answers how many
  // of them the current template has data for (they are then the selected sections below).
  u16 SyncSelection();
  Varnoth::HashString GetTemplateKey(ULong index) const;
  // The first listed template whose key has the same djb2 hash, or -1.
  std::int32_t FindTemplate(const Varnoth::HashString& key) const;

  ULong GetNumListed() const { return static_cast<ULong>(m_listed.size()); }
  LooseTemplate& GetListed(ULong index) const { return *m_listed[index]; }
  LooseTemplate* GetCurrentTemplate() const { return m_current; }
  std::int32_t GetCurrentIndex() const { return m_currentIndex; }
  const std::vector<u16>& GetSelectedSections() const { return m_selectedSections; }
  // The panel grob (null until Show built it) and the preview viewport, for tests and views.
  IGrob* GetPanelGrob() const;
  IViewport* GetPreviewViewport() const { return m_viewport; }

  // ---- IBehaviorProcessor: the list box's "SelectionChanged" ----
  void Init() override {}
  void SetGrob(IGrob*) override {}
  ULong GetNumMessages() override { return 1; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  void Shutdown() override {}

  // ---- INotifyListener: the reload button ----
  ListenerRetInfo Notify(const Varnoth::FastString& slot, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;

protected:
  ~CLooseTemplatesPanel() override;

private:
  // The templates of the mold's folder listed; with no mold, none (rather than a scan of the
  // whole tree from its root).
  void ListMoldTemplates();
  // LooseTemplateScan.cpp
  void LoadTemplate(const std::string& path);
  void LoadTemplatesFolder(const std::string& folder);
  // After a relist the current template stays current, at its new place, while it is still
  // listed; a template no longer listed (the mold is of another folder) leaves none current.
  void KeepCurrentTemplate();
  void ClearCurrentTemplate();
  // LooseTemplatesPanelGUI.cpp
  void BuildGrobs();
  void SetUpPreview(Varnoth::Voxadel::IGrob* viewportContainer);
  void ListenToReloadButton(bool listen);
  // The preview shows the current template (or nothing) and frames it.
  void ShowCurrentInPreview();
  void SelectCurrentInList();

  IMoldModifier* m_owner;
  IMold* m_mold = nullptr;
  Varnoth::Voxadel::IGrobManager* m_grobManager = nullptr;
  bool m_guiCreated = false;
  LooseTemplate* m_current = nullptr;
  std::int32_t m_currentIndex = -1;
  std::vector<LooseTemplate*> m_listed;
  Varnoth::HashString m_listedFolder;
  CModifierPanel m_panel;  // the panel grob
  // What the panel grob holds in the panel's place, so that releasing the panel ends it.
  Varnoth::AutoPtr<CBehaviorRelay> m_relay;
  IViewport* m_viewport = nullptr;
  Varnoth::AutoPtr<IGrob> m_listBox;
  Varnoth::AutoPtr<IGrob> m_reloadButton;
  Varnoth::Voxadel::IGrobContainer* m_windowManager = nullptr;
  ISceneGraphNode* m_sceneRoot = nullptr;
  std::vector<u16> m_selectedSections;
};

}  // namespace Mirevo
