/*
 * Runs the statistics overlay as a process: Init binds the settings and fetches the services, Exec
 * draws a frame, and Shutdown takes the bindings back. In a frame, key events move the tree
 * selection first, then the font, text object and bar list are made ready, and four table sections
 * write into them. The sections share one layout whose y grows downwards, so their call order is
 * their order on screen, and the final y sets the panel's height. Bars are optional, while a
 * missing font system raises an error.
 */
#include "diagnostics/ShowProfilerStats.h"

#include <algorithm>
#include <cstring>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "FileSystem.h"
#include "Kelm/IKelm.h"
#include "Kelm/IResourceManager.h"
#include "Kelm/SimpleBarEffect.h"
#include "Kernel.h"
#include "Logger.h"
#include "ProfileIterator.h"
#include "Profiler.h"
#include "Tactor/ITactor.h"
#include "VirtualFileSystem.h"
#include "diagnostics/StatsText.h"

namespace Varnoth::Kelm {

namespace {

constexpr const char* kShowKey = "Kelm.Profiler.bShowProfilerStats";
constexpr const char* kLinearNodesKey = "Kelm.Profiler.iLinearNodes";
constexpr const char* kTopKey = "Kelm.Profiler.iTopPosition";
constexpr const char* kLeftKey = "Kelm.Profiler.iLeftPosition";
constexpr const char* kFontNameKey = "Kelm.Profiler.sFontName";
constexpr const char* kFontHeightKey = "Kelm.Profiler.iFontHeight";
constexpr const char* kBoldKey = "Kelm.Profiler.bFontBold";
constexpr const char* kItalicKey = "Kelm.Profiler.bFontItalic";
constexpr const char* kUnderlineKey = "Kelm.Profiler.bFontUnderline";
constexpr const char* kStrikeOutKey = "Kelm.Profiler.bFontStrikeOut";
constexpr const char* kAntialiasedKey = "Kelm.Profiler.bFontAntialiased";
// The keys Init may add. Shutdown walks this list, so a key bound there belongs here too; the show
// and linear-node keys are left out because this code only reads them.
constexpr const char* kSettingKeys[] = {kTopKey,  kLeftKey,      kFontNameKey,  kFontHeightKey, kBoldKey,
                                        kItalicKey, kUnderlineKey, kStrikeOutKey, kAntialiasedKey};
constexpr ULong kFontSystem = 800538;
constexpr ULong kMaterialSystem = 702;
constexpr ULong kFolderFileSystem = 65583;

const CBarColour kGreen{0, 1, 0, 0.5f};
const CBarColour kRed{1, 0, 0, 0.5f};
const CBarColour kBarBackground{0.2f, 0.2f, 0.2f, 0.5f};
const CBarColour kPanel{0.4157f, 0.6392f, 1.0f, 0.5f};
// Opacities handed to Text; a selected row replaces its own with 0.7.
constexpr float kTitle = 1.0f, kHeader = 0.8f, kRow = 0.5f;

// Shared by every display, as the settings are bound to it.
CShowProfilerStats::CSettings g_settings;

Core::CKernel& Kernel() { return Core::CKernel::GetInstance(); }
Core::CConfigSystem& Config() { return *Kernel().GetConfigSystem(); }
Core::CProfileManager& Profiler() { return *Kernel().GetProfileManager(); }

// Gives null when the key does not exist, which lets Init and DrawProcesses go on without that
// service.
template <class T>
T* Published(const char* key) {
  if (!Config().ExistProperty(key)) return nullptr;
  return static_cast<T*>(Config().GetProperty(key).GetInterface(T::iid));
}

// A whole of 0 gives 0, so a frame without ticks or a section without calls prints 0.00 instead of
// the result of a division by zero.
double Ratio(double part, double whole) { return whole != 0.0 ? part / whole : 0.0; }

std::string Print(const char* format, auto... values) { return Format(format, values...); }

// A missing file system, a missing file and a failed read all give an empty string, which
// WriteBarEffect takes as a text that differs.
std::string ReadWholeFile(const char* path) {
  Core::CVirtualFileSystem* files = Kernel().GetVirtualFileSystem();
  if (files == nullptr || !files->ExistFile(path)) return {};
  try {
    return files->ReadWholeFile(path);
  } catch (const Core::CException&) {
    return {};  // unreadable counts as different: it is written anew
  }
}

// Written only when missing or different, so that a read-only data folder holding it is enough.
bool WriteBarEffect() {
  const char* path = kSimpleBarEffectPath;
  const char* text = kSimpleBarEffectText;
  if (ReadWholeFile(path) == text) return true;
  Core::CVirtualFileSystem* files = Kernel().GetVirtualFileSystem();
  try {
    AutoPtr<FileSystem::IFile> file =
        files != nullptr ? files->CreateFile(path, FileSystem::eFileWrite | FileSystem::eFileTruncate, kFolderFileSystem, "./", "./")
                         : AutoPtr<FileSystem::IFile>();
    auto length = static_cast<ULong>(std::strlen(text));
    // Counts as written only when the full length went out and closing succeeded too; a short
    // write falls through to the log message.
    if (file != nullptr && file->Write(text, length) == length && file->Close()) return true;
  } catch (const Core::CException&) {
    // A folder that cannot be written: reported below, and the overlay goes on without bars.
  }
  if (ILogger* logger = Kernel().GetLogger())
    logger->Log(ILogger::eMsgError, "ShowProfilerStats", "%s cannot be written: the statistics are shown without bars", path);
  return false;
}

}  // namespace

// Where the tables go this frame.
struct CShowProfilerStats::CLayout {
  // h is the font height, k the column unit and line the step from row to row: a height of 8 gives
  // k = 1 and line = 14.
  Long top, left, h, k, line;
  // Left edges of the columns: A to E serve the two section tables, while the process table uses
  // A, P1 and P2.
  Long A, B, C, D, E, P1, P2;
  Long y;
};

// The effect file is written here so that it is in place when Init loads it through MakeBars. The
// settings are shared, so creating a display puts them back to their defaults.
CShowProfilerStats::CShowProfilerStats() : m_barEffectWritten(WriteBarEffect()) { g_settings = CSettings{}; }

CShowProfilerStats::~CShowProfilerStats() = default;

void CShowProfilerStats::Init(const CKelmExecutionContext&) {
  Profiler().Init();
  m_linear = Profiler().GetLinearIterator();
  m_tree = Profiler().GetIterator();
  m_tree->First();
  // A key that already exists is left alone, so a value configured beforehand wins over the
  // default. That is why the drawing code reads the settings through Config() and not from
  // g_settings.
  auto bind = [](const char* key, auto* storage) {
    if (!Config().ExistProperty(key)) Config().AddPropertyPointer(key, storage, Core::CProperty::eNone);
  };
  bind(kTopKey, &g_settings.top);
  bind(kLeftKey, &g_settings.left);
  bind(kFontNameKey, &g_settings.fontName);
  bind(kFontHeightKey, &g_settings.fontHeight);
  bind(kBoldKey, &g_settings.bold);
  bind(kItalicKey, &g_settings.italic);
  bind(kUnderlineKey, &g_settings.underline);
  bind(kStrikeOutKey, &g_settings.strikeOut);
  bind(kAntialiasedKey, &g_settings.antialiased);
  m_renderSystem = Published<Render::IRenderSystem>("Kelm.renderSystem");
  m_resources = Published<IResourceManager>("Kelm.resourceManager");
  m_tactor = Published<Tactor::ITactor>("Kelm.tactor");
  // Without an input system the event ids stay 0 and ProcessEvents returns at once; the overlay is
  // still drawn, but its selection cannot be moved by keys.
  if (m_tactor != nullptr) {
    Tactor::ListenerKey key = ListenerKey();
    m_tactor->AddListener(key);
    m_prevNode = m_tactor->RegisterLogicEvent(key, "PrevNode");
    m_nextNode = m_tactor->RegisterLogicEvent(key, "NextNode");
    m_enterNode = m_tactor->RegisterLogicEvent(key, "EnterNode");
    m_exitNode = m_tactor->RegisterLogicEvent(key, "ExitNode");
    m_reset = m_tactor->RegisterLogicEvent(key, "Reset");
  }
  MakeBars();
}

// Leaves m_bars null when the effect file, the render system, the resource manager or the material
// is missing. Code that uses m_bars has to check for that.
void CShowProfilerStats::MakeBars() {
  if (!m_barEffectWritten || m_renderSystem == nullptr || m_resources == nullptr) return;
  AutoPtr<IResource> loaded;
  m_resources->LoadResource(loaded, kSimpleBarEffectPath, kMaterialSystem);
  AutoPtr<Render::IMaterialResource> material(loaded);
  if (material == nullptr) return;
  auto* bars = new CGraphicBarManager(*m_renderSystem, material);
  m_bars = bars;
  // m_bars holds its own reference by now; this gives up the one that came with new, so the
  // manager lives as long as its holders.
  bars->Release();
}

// The keys go first, as they were bound to the storage in g_settings. The iterators are handed
// back before the profiler shuts down, and are then cleared so that a second call does not release
// them again.
void CShowProfilerStats::Shutdown(const CKelmExecutionContext&) {
  for (const char* key : kSettingKeys)
    if (Config().ExistProperty(key)) Config().RemoveProperty(key);
  if (m_tactor != nullptr) m_tactor->RemoveListener(ListenerKey());
  if (m_tree != nullptr) Profiler().ReleaseIterator(m_tree);
  if (m_linear != nullptr) Profiler().ReleaseLinearIterator(m_linear);
  m_tree = nullptr;
  m_linear = nullptr;
  Profiler().Shutdown();
}

// The input system tells listeners apart by this process's own ICommon pointer.
Tactor::ListenerKey CShowProfilerStats::ListenerKey() {
  // Adding, polling and removing the listener must pass the same value, so they all call this.
  // Another cast path could reach a different ICommon base and thus another address.
  return reinterpret_cast<Tactor::ListenerKey>(static_cast<ICommon*>(static_cast<IKelmProcess*>(this)));
}

void CShowProfilerStats::ProcessEvents(const CKelmExecutionContext& context) {
  if (m_tactor == nullptr) return;
  Tactor::LogicEvent event;
  while (m_tactor->PopEvent(ListenerKey(), context.uiTimeMs, &event)) {
    // Acts once per key press, when it ends. Events in other states are taken from the queue and
    // dropped.
    if ((event.state & Tactor::eStateEndPress) == 0) continue;
    if (event.eventID == m_prevNode) m_tree->PrevSelected();
    else if (event.eventID == m_nextNode) m_tree->NextSelected();
    else if (event.eventID == m_enterNode) m_tree->EnterSelectedChild();
    else if (event.eventID == m_exitNode) m_tree->EnterParent();
    else if (event.eventID == m_reset) Profiler().Reset();
  }
}

// Has to run before the Draw methods, which need m_font and m_text. The font is requested again in
// each shown frame, so changed settings take effect in the next one; a text object is made from
// its font, so a different font brings a new one.
void CShowProfilerStats::PrepareFont() {
  auto* system = m_resources != nullptr ? m_resources->GetResourceSystem(kFontSystem) : nullptr;
  auto* fonts = system != nullptr ? static_cast<Render::IFontResourceSystem*>(system->GetInterface(Render::IFontResourceSystem::iid))
                                  : nullptr;
  if (fonts == nullptr) Raise("The statistics need the render system's font system");
  AutoPtr<Render::IFont> font;
  fonts->CreateFont(font, Config().GetPropertyString(kFontNameKey).c_str(), Config().GetPropertyInt32(kFontHeightKey),
                    Config().GetPropertyBool(kBoldKey), Config().GetPropertyBool(kItalicKey),
                    Config().GetPropertyBool(kUnderlineKey), Config().GetPropertyBool(kStrikeOutKey),
                    Config().GetPropertyBool(kAntialiasedKey));
  if (font != m_font) {
    m_font = font;
    m_text = nullptr;
    m_font->CreateTextObject(m_text);
  }
  // The previous frame's texts and bars are dropped here rather than after drawing, so
  // GetTextObject and GetBars can still show them between frames.
  m_text->Clear();
  if (m_bars != nullptr) m_bars->SetBarCount(0);
}

CBaseKelmProcess::ExecAction CShowProfilerStats::Exec(const CKelmExecutionContext& context) {
  // A missing key counts as hidden. A hidden frame returns before it pops key events or asks for a
  // font.
  if (!Config().ExistProperty(kShowKey) || !Config().GetPropertyBool(kShowKey)) return eKeepRunning;
  m_tree->First();
  ProcessEvents(context);
  PrepareFont();

  CLayout layout{};
  // The panel starts 5 pixels above and left of the tables, and its position is cast to unsigned:
  // a top of 2 would wrap around, while the 5 used instead puts the panel at 0. The corrected
  // values are written back to the settings.
  layout.top = std::max<Long>(5, Config().GetPropertyInt32(kTopKey));
  layout.left = std::max<Long>(5, Config().GetPropertyInt32(kLeftKey));
  Config().SetPropertyInt32(kTopKey, layout.top);
  Config().SetPropertyInt32(kLeftKey, layout.left);
  layout.h = Config().GetPropertyInt32(kFontHeightKey);
  // Divided in integers: heights from 8 to 15 give a unit of 1, and 16 gives 2.
  layout.k = layout.h / 8;
  layout.line = layout.h + 6;
  auto column = [&](Long offset) { return layout.left + offset * layout.k; };
  layout.A = column(10);
  layout.B = column(175);
  layout.C = column(275);
  layout.D = column(375);
  layout.E = column(475);
  layout.P1 = column(175);
  layout.P2 = column(250);
  layout.y = layout.top;

  DrawProcesses(layout);
  DrawSummary(layout);
  DrawHierarchy(layout);
  DrawLinear(layout);
  if (m_bars != nullptr) {
    // Added last, when y is final, and drawn first, as RenderPrimitives goes backwards through the
    // bars. Its value equals its width, so the fill takes all the room: with k = 1 the panel is
    // 600 wide and its fill 598.
    m_bars->AddBar(static_cast<ULong>(layout.left - 5), static_cast<ULong>(layout.top - 5), static_cast<ULong>(600 * layout.k),
                   static_cast<ULong>(layout.y - layout.top + layout.h + 16), kPanel, kPanel,
                   static_cast<ULong>(600 * layout.k), true, kPanel);
  }
  // The bars first: the panel behind the tables is half opaque and would veil the text.
  if (m_renderSystem != nullptr) {
    if (m_bars != nullptr) m_renderSystem->RenderClient(m_bars, nullptr, 0);
    m_renderSystem->RenderClient(AutoPtr<Render::IRenderSystemClient>(m_text), nullptr, 0);
  }
  return eKeepRunning;
}

void CShowProfilerStats::Text(const std::string& text, Long x, Long y, float alpha, bool selected) {
  Render::CTextParams params;
  params.x = x;
  params.y = y;
  params.alpha = alpha;
  // Taking out the blue sets the selected row apart; its opacity overrides the one passed in.
  if (selected) {
    params.blue = 0.0f;
    params.alpha = 0.7f;
  }
  m_text->AddText(FitStatsText(text).c_str(), &params);
}

// The panel bar keeps the last slot: rows beyond what the bars can show keep their texts only.
void CShowProfilerStats::ValueBar(Long x, Long y, double percent, const CLayout& layout) {
  // With 127 bars stored, 127 + 1 reaches the limit of 128 and the row gets no bar, so Exec can
  // still add the panel without AddBar raising.
  if (m_bars == nullptr || m_bars->GetBarCount() + 1 >= CGraphicBarManager::kMaxBars) return;
  // With k = 1, 50 percent gives (50 + 0.5) × 1, truncated to 50, on a bar 100 wide. Set then
  // fills 49 of its 98 inner pixels and ends halfway between green and red.
  m_bars->AddBar(static_cast<ULong>(x), static_cast<ULong>(y), static_cast<ULong>(100 * layout.k),
                 static_cast<ULong>(layout.h + 4), kGreen, kRed, PercentBarValue(percent, layout.k), true, kBarBackground);
}

void CShowProfilerStats::DrawProcesses(CLayout& layout) {
  Text("PROCESS MANAGER STATS", layout.A, layout.y, kTitle);
  layout.y += 2 * layout.h;
  Text("(ProcID) Name", layout.A, layout.y, kHeader);
  Text("Status", layout.P1, layout.y, kHeader);
  Text("%CPU Use", layout.P2, layout.y, kHeader);
  Core::CPropertyDomain* usage = Config().FindSubDomain("Kelm.ProcCPUUsage");
  auto* kelm = Published<IKelm>("Kelm.kelm");
  if (usage != nullptr) {
    for (auto entry = usage->GetPropertyIterator(); !entry.End(); entry.Next()) {
      // The keys of this domain are process ids written as text.
      Long id = std::atoi(entry.GetKey());
      // The type is checked before the value is read as a float; an entry of another type shows 0.
      float cpu = entry.GetValue()->GetType() == typeid(float) ? entry.GetValue()->template GetValue<float>() : 0.0f;
      std::string name;
      bool running = false;
      if (kelm != nullptr) kelm->GetProcessName(id, name, running);
      layout.y += layout.line;
      Text(Print("(%d) %s", id, name.c_str()), layout.A, layout.y, kRow);
      Text(running ? "Running..." : "Paused!", layout.P1, layout.y, kRow);
      Text(Print("%6.2f", cpu), layout.P2 + 10, layout.y, kRow);
      ValueBar(layout.P2, layout.y, cpu, layout);
    }
  }
  layout.y += 3 * layout.h;
}

void CShowProfilerStats::DrawSummary(CLayout& layout) {
  Core::CProfileManager& profiler = Profiler();
  Text("PROFILER STATS", layout.A, layout.y, kTitle);
  layout.y += 2 * layout.h;
  double frameTicks = static_cast<double>(profiler.GetFrameTicks());
  double totalTicks = static_cast<double>(profiler.GetTotalTicks());
  double sectionsFrame = static_cast<double>(profiler.GetProfileSectionsFrameTicks());
  double sectionsTotal = static_cast<double>(profiler.GetProfileSectionsTotalTicks());
  double frames = profiler.GetFrameCountSinceReset();
  // The sections' share of the ticks times the measured time: 250 of 1000 ticks in a frame of 16
  // ms give 4 ms. The total is scaled the same way and divided by the frame count for the average.
  double msFrame = Ratio(sectionsFrame, frameTicks) * profiler.GetFrameTime();
  double msTotal = Ratio(sectionsTotal, totalTicks) * profiler.GetTotalTime();
  double percentFrame = Ratio(sectionsFrame, frameTicks) * 100.0;
  double percentTotal = Ratio(sectionsTotal, totalTicks) * 100.0;
  std::string line = FitStatsText(Print("Profile Sections: %d | ", static_cast<int>(profiler.GetProfileSections())));
  AppendStatsText(line, Print("Time Consumed (Avg): %.2f (%.2f) ms | ", msFrame, Ratio(msTotal, frames)));
  AppendStatsText(line, "%Frame (Avg): ");
  // Measured before the percentage is appended, so the bar starts where the figures will stand.
  // Appending first would push it past them.
  ValueBar(layout.A + static_cast<Long>(m_font->GetTextWidth(line.c_str())), layout.y, percentFrame, layout);
  AppendStatsText(line, Print("%12.2f (%.2f)", percentFrame, percentTotal));
  Text(line, layout.A, layout.y, kRow);
  layout.y += 3 * layout.h;
}

// The column titles under a section's title; the last column is the share of the parent or frame.
void CShowProfilerStats::DrawSectionHeader(CLayout& layout, const char* shareTitle) {
  // Goes from the title down to the header line and stays there; the rows add their own line step
  // before they write.
  layout.y += 2 * layout.h;
  Text("Name", layout.A, layout.y, kHeader);
  Text("Ms/Frame (Avg)", layout.B, layout.y, kHeader);
  Text("Calls/Frm (Avg)", layout.C, layout.y, kHeader);
  Text("Ms/Call (Avg)", layout.D, layout.y, kHeader);
  Text(shareTitle, layout.E, layout.y, kHeader);
}

void CShowProfilerStats::DrawHierarchy(CLayout& layout) {
  Core::CProfileManager& profiler = Profiler();
  Core::CProfileIterator& tree = *m_tree;
  Text(std::string("HIERARCHICAL STATS [") + (tree.GetCurrentParentName() != nullptr ? tree.GetCurrentParentName() : "") + "]",
       layout.A, layout.y, kTitle);
  DrawSectionHeader(layout, "%Parent (Avg)");
  double frameTicks = static_cast<double>(profiler.GetFrameTicks());
  double totalTicks = static_cast<double>(profiler.GetTotalTicks());
  double frames = profiler.GetFrameCountSinceReset();
  double parentFrame = static_cast<double>(tree.GetCurrentParentFrameTicks());
  double parentTotal = static_cast<double>(tree.GetCurrentParentTotalTicks());
  for (tree.First(); !tree.End(); tree.Next()) {
    double ticks = static_cast<double>(tree.GetCurrentFrameTicks());
    double total = static_cast<double>(tree.GetCurrentTotalTicks());
    double calls = tree.GetCurrentFrameCalls(), totalCalls = tree.GetCurrentTotalCalls();
    double msFrame = Ratio(ticks, frameTicks) * profiler.GetFrameTime();
    double msTotal = Ratio(total, totalTicks) * profiler.GetTotalTime();
    bool selected = tree.IsSelected();
    layout.y += layout.line;
    Text(tree.GetCurrentName(), layout.A, layout.y, kRow, selected);
    Text(Print("%6.2f (%6.2f)", msFrame, Ratio(msTotal, frames)), layout.B, layout.y, kRow, selected);
    Text(Print("%6d (%6.2f)", static_cast<int>(calls), Ratio(totalCalls, frames)), layout.C, layout.y, kRow, selected);
    Text(Print("%6.2f (%6.2f)", Ratio(msFrame, calls), Ratio(msTotal, totalCalls)), layout.D, layout.y, kRow, selected);
    Text(Print("%6.2f (%6.2f)", Ratio(ticks, parentFrame) * 100.0, Ratio(total, parentTotal) * 100.0), layout.E + 10, layout.y,
         kRow, selected);
    // The bar shows the share of the frame, while the text beside it shows the share of the
    // parent: 200 ticks under a parent of 400 in a frame of 1000 print 50.00 but fill the bar for
    // 20 percent.
    ValueBar(layout.E, layout.y, Ratio(ticks, frameTicks) * 100.0, layout);
  }
  tree.First();
  layout.y += 3 * layout.h;
}

void CShowProfilerStats::DrawLinear(CLayout& layout) {
  Core::CProfileManager& profiler = Profiler();
  Text("LINEAR STATS", layout.A, layout.y, kTitle);
  DrawSectionHeader(layout, "%Frame (Avg)");
  double frameTicks = static_cast<double>(profiler.GetFrameTicks());
  double totalTicks = static_cast<double>(profiler.GetTotalTicks());
  double frames = profiler.GetFrameCountSinceReset();
  // A missing key, zero or a negative number still leaves one row.
  Long rows = std::max<Long>(1, Config().ExistProperty(kLinearNodesKey) ? Config().GetPropertyInt32(kLinearNodesKey) : 1);
  Core::CLinearIterator& linear = *m_linear;
  Long row = 0;
  for (linear.Begin(); !linear.End() && row < rows; linear.Advance(), ++row) {
    double ticks = static_cast<double>(linear.GetFrameTicks());
    double total = static_cast<double>(linear.GetTotalTicks());
    double calls = linear.GetFrameCalls(), totalCalls = linear.GetTotalCalls();
    double msFrame = Ratio(ticks, frameTicks) * profiler.GetFrameTime();
    double msTotal = Ratio(total, totalTicks) * profiler.GetTotalTime();
    layout.y += layout.line;
    Text(linear.GetNodeName() != nullptr ? linear.GetNodeName() : "", layout.A, layout.y, kRow);
    Text(Print("%6.2f (%6.2f)", msFrame, Ratio(msTotal, frames)), layout.B, layout.y, kRow);
    Text(Print("%6d (%6.2f)", static_cast<int>(calls), Ratio(totalCalls, frames)), layout.C, layout.y, kRow);
    Text(Print("%6.2f (%6.2f)", Ratio(msFrame, calls), Ratio(msTotal, totalCalls)), layout.D, layout.y, kRow);
    Text(Print("%6.2f (%6.2f)", Ratio(ticks, frameTicks) * 100.0, Ratio(total, totalTicks) * 100.0), layout.E + 10, layout.y, kRow);
    ValueBar(layout.E, layout.y, Ratio(ticks, frameTicks) * 100.0, layout);
  }
  // Exec derives the panel's height from this last position.
  layout.y += 3 * layout.h;
}

}  // namespace Varnoth::Kelm
