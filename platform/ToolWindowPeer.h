#pragma once
// What a tool window's model tells the desktop window that mirrors it. Each call names what
// changed; the peer reads the new state from the model.
#include "Platform/ToolWindows.h"
#include "ToolTextModel.h"

namespace Varnoth::Platform {

class IToolWindowPeer {
public:
  virtual ~IToolWindowPeer() = default;
  virtual void VisibilityChanged() = 0;
  // The size changed; the window also comes to the top.
  virtual void FrameChanged() = 0;
  virtual void ControlAdded(ToolControlId control) = 0;
  virtual void ControlPlaced(ToolControlId control) = 0;
  virtual void ControlVisibilityChanged(ToolControlId control) = 0;
  virtual void FontChanged(ToolControlId control) = 0;
  virtual void TabSelected(ToolControlId tabs) = 0;
  virtual void TextChanged(ToolControlId view, const TextChange& change) = 0;
  virtual void SelectionChanged(ToolControlId view) = 0;
  virtual void Scrolled(ToolControlId view) = 0;
};

}  // namespace Varnoth::Platform
