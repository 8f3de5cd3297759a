/*
 * Reads a script of timed commands and hands each command to a callback once its time has come.
 * Load comes first: it keeps the usable lines in file order, together with the counter values that
 * the times are measured from. RunDue then moves a single position forward through the lines, so
 * it has to be called again and again with the current counters.
 */
#include "InputScript.h"

#include <charconv>
#include <cstdio>
#include <fstream>

namespace Varnoth::Platform::Detail {

namespace {

// "12" is a drain, "250ms" a millisecond.
bool ReadTime(const std::string& word, bool& inMilliseconds, std::uint32_t& at) {
  std::string digits = word;
  // A bare "ms" keeps its letters and so fails as a number.
  inMilliseconds = digits.size() > 2 && digits.ends_with("ms");
  if (inMilliseconds) digits.resize(digits.size() - 2);
  const char* end = digits.data() + digits.size();
  auto [next, failure] = std::from_chars(digits.data(), end, at);
  return failure == std::errc() && next == end && !digits.empty();
}

}  // namespace

bool CInputScript::Load(const std::string& path, std::uint32_t drains, std::uint32_t tick) {
  m_path = path;
  m_startDrains = drains;
  m_startTick = tick;
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "Input script %s: cannot be read\n", path.c_str());
    return false;
  }
  std::string text;
  for (int number = 1; std::getline(file, text); ++number) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos || text[start] == '#') continue;
    const std::size_t timeEnd = text.find_first_of(" \t", start);
    Line line;
    line.number = number;
    if (timeEnd == std::string::npos || !ReadTime(text.substr(start, timeEnd - start), line.inMilliseconds, line.at)) {
      std::fprintf(stderr, "Input script %s:%d: a line starts with its time (a drain, or milliseconds as 250ms)\n",
                   path.c_str(), number);
      continue;
    }
    line.command = text.substr(timeEnd + 1);
    m_lines.push_back(std::move(line));
  }
  return true;
}

bool CInputScript::IsDue(const Line& line, std::uint32_t drains, std::uint32_t tick) const {
  // The unsigned difference survives a counter that wraps: from start 0xFFFFFFF0 to tick 0x10 it
  // is 32.
  return line.inMilliseconds ? tick - m_startTick >= line.at : drains - m_startDrains >= line.at;
}

void CInputScript::RunDue(std::uint32_t drains, std::uint32_t tick,
                          const std::function<bool(const std::string&, std::string&)>& run) {
  // The first line not yet due holds back those after it, even if their own time has passed.
  while (m_next < m_lines.size() && IsDue(m_lines[m_next], drains, tick)) {
    // The position moves on before the command runs, so a failed line is reported once and not
    // tried again.
    const Line& line = m_lines[m_next++];
    std::string error;
    if (!run(line.command, error)) {
      std::fprintf(stderr, "Input script %s:%d: %s\n", m_path.c_str(), line.number, error.c_str());
    }
  }
}

}  // namespace Varnoth::Platform::Detail
