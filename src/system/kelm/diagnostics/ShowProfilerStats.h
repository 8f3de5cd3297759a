#pragma once
// The profiler's on-screen statistics, a process the window layer adds when a render system
// exists: the processes' CPU use, a profiler summary, the section tree below the selected node and
// the flat list of sections, as tables of text with bars. Keys move the selection in the tree.
#include <cstdint>
#include <string>

#include "Kelm/BaseKelmProcess.h"
#include "Render/IFont.h"
#include "Render/IRenderSystem.h"
#include "diagnostics/GraphicBarManager.h"

namespace Varnoth::Core {
class CProfileIterator;
class CLinearIterator;
}  // namespace Varnoth::Core

namespace Varnoth::Tactor {
class ITactor;
using ListenerKey = std::intptr_t;
}

namespace Varnoth::Kelm {

class IResourceManager;

class CShowProfilerStats : public CBaseKelmProcess {
public:
  static constexpr ULong implID = 388794;

  // Writes the bar effect when the data folder lacks it.
  CShowProfilerStats();
  const char* GetName() override { return "ShowProfilerStats"; }
  ULong GetImplID() override { return implID; }

  void Init(const CKelmExecutionContext& context) override;
  ExecAction Exec(const CKelmExecutionContext& context) override;
  void Shutdown(const CKelmExecutionContext& context) override;

  // What the last frame drew, for those who look at it.
  Render::ITextObject* GetTextObject() const { return m_text; }
  CGraphicBarManager* GetBars() const { return m_bars; }

  // The settings, shared by every display.
  struct CSettings {
    Long top = 120;
    Long left = 10;
    std::string fontName = "Tahoma";
    Long fontHeight = 8;
    bool bold = false, italic = false, underline = false, strikeOut = false, antialiased = false;
  };

protected:
  ~CShowProfilerStats() override;

private:
  struct CLayout;

  Tactor::ListenerKey ListenerKey();
  void ProcessEvents(const CKelmExecutionContext& context);
  void PrepareFont();
  void MakeBars();
  void DrawProcesses(CLayout& layout);
  void DrawSummary(CLayout& layout);
  void DrawSectionHeader(CLayout& layout, const char* shareTitle);
  void DrawHierarchy(CLayout& layout);
  void DrawLinear(CLayout& layout);
  void Text(const std::string& text, Long x, Long y, float alpha, bool selected = false);
  void ValueBar(Long x, Long y, double percent, const CLayout& layout);

  Core::CProfileIterator* m_tree = nullptr;
  Core::CLinearIterator* m_linear = nullptr;
  Tactor::ITactor* m_tactor = nullptr;
  Render::IRenderSystem* m_renderSystem = nullptr;
  IResourceManager* m_resources = nullptr;
  Long m_prevNode = 0, m_nextNode = 0, m_enterNode = 0, m_exitNode = 0, m_reset = 0;
  AutoPtr<Render::IFont> m_font;
  AutoPtr<Render::ITextObject> m_text;
  AutoPtr<CGraphicBarManager> m_bars;
  bool m_barEffectWritten = false;
  bool m_shown = false;
};

}  // namespace Varnoth::Kelm
