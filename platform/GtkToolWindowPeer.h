#pragma once
// A GTK window mirroring a tool window's model. What the user does in it goes through the
// model's own calls; what the model changes comes back here. GTK types stay in the .cpp file.
#include <memory>
#include <string>
#include <vector>

#include "ToolWindowModel.h"
#include "ToolWindowPeer.h"

struct _GtkWidget;

namespace Varnoth::Platform {

// What the owner or the model throws inside one of GTK's signals is kept, since it must not unwind
// through GTK's C frames, and GTK's further signals are ignored until it is thrown again from C++:
// by the pump, or at the end of the peer's call that made GTK emit the signal.
bool HasSignalFailure();
// Throws the kept failure, if any, and forgets it.
void RethrowSignalFailure();

// Every call of the model ends by throwing what GTK's signals kept meanwhile.
class CGtkToolWindowPeer final : public IToolWindowPeer {
public:
  explicit CGtkToolWindowPeer(CToolWindow::Impl& model);
  ~CGtkToolWindowPeer() override;
  CGtkToolWindowPeer(const CGtkToolWindowPeer&) = delete;
  CGtkToolWindowPeer& operator=(const CGtkToolWindowPeer&) = delete;

  void VisibilityChanged() override;
  void FrameChanged() override;
  void ControlAdded(ToolControlId control) override;
  void ControlPlaced(ToolControlId control) override;
  void ControlVisibilityChanged(ToolControlId control) override;
  void FontChanged(ToolControlId control) override;
  void TabSelected(ToolControlId tabs) override;
  void TextChanged(ToolControlId view, const TextChange& change) override;
  void SelectionChanged(ToolControlId view) override;
  void Scrolled(ToolControlId view) override;

  struct Widget;
  struct Signals;

private:
  Widget& WidgetOf(ToolControlId control) { return *m_widgets[static_cast<std::size_t>(control) - 1]; }
  ::_GtkWidget* LayerOf(ToolControlId control) const;
  void AddTabStrip(Widget& widget, const ToolControl& control);
  void AddTextView(Widget& widget, const ToolControl& control);
  void AddButton(Widget& widget, const ToolControl& control);
  void UpdateStyle(ToolControlId control);
  void UpdateFrontLayerInput();
  void EndCall();

  CToolWindow::Impl& m_model;
  bool m_building = true;
  std::string m_name;  // unique among tool windows; controls' style names start with it
  ::_GtkWidget* m_window = nullptr;
  // Tab strips lie in the back layer, every other control in the front one, above them.
  ::_GtkWidget* m_back = nullptr;
  ::_GtkWidget* m_front = nullptr;
  std::vector<std::unique_ptr<Widget>> m_widgets;  // by control id - 1
};

}  // namespace Varnoth::Platform
