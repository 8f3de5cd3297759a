#pragma once
// The input script of VARNOTH_INPUT_SCRIPT: timed input commands (format in Platform/Window.h) that
// run when their drain or millisecond has come.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Varnoth::Platform::Detail {

class CInputScript {
public:
  // Reads the file; lines whose time cannot be read are reported on stderr and left out. False
  // (reported) when the file cannot be read.
  bool Load(const std::string& path, std::uint32_t drains, std::uint32_t tick);
  // Runs, in file order, each line whose time has come; a line that is not a valid command is
  // reported on stderr with the file and line number.
  void RunDue(std::uint32_t drains, std::uint32_t tick, const std::function<bool(const std::string&, std::string&)>& run);
  bool IsFinished() const { return m_next == m_lines.size(); }

private:
  struct Line {
    int number = 0;
    bool inMilliseconds = false;
    std::uint32_t at = 0;
    std::string command;
  };
  bool IsDue(const Line& line, std::uint32_t drains, std::uint32_t tick) const;

  std::string m_path;
  std::vector<Line> m_lines;
  std::size_t m_next = 0;
  std::uint32_t m_startDrains = 0;
  std::uint32_t m_startTick = 0;
};

}  // namespace Varnoth::Platform::Detail
