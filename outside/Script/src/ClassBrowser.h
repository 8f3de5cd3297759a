#pragma once
// The "Class Browser" tool window: one read-only text listing the script classes with their
// selectors, the reflected classes with members, constructors, methods and enumerations, the
// interfaces with their ids, and the globals.
#include <memory>
#include <string>
#include <vector>

#include "Platform/ToolWindows.h"

namespace Varnoth::Script {

class CClassBrowser : public Platform::IToolWindowOwner {
public:
  CClassBrowser();
  ~CClassBrowser();
  // Fills the text and shows the window.
  void Show(const std::string& text);
  Platform::CToolWindow& Window() { return *m_window; }
  Platform::ToolControlId TextView() const { return m_view; }

  bool OnToolKey(Platform::ToolControlId, Platform::ToolKey) override { return false; }
  void OnToolButton(Platform::ToolControlId) override {}
  void OnToolTabChanged(Platform::ToolControlId, int) override {}
  bool OnToolClose() override;
  void OnToolResize(int clientWidth, int clientHeight) override;

private:
  std::unique_ptr<Platform::CToolWindow> m_window;
  Platform::ToolControlId m_view = 0;
};

// The reflected part of the listing, from the merged records of every loaded library.
std::string DescribeReflectedRecords();

}  // namespace Varnoth::Script
