/*
 * Saves a report as a text file under a name that is still free. KeepErrorReport builds the text
 * once, then tries numbered names until one can be created, and gives an empty path when none
 * could be written.
 */
#include "diagnostics/KeptReport.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "ErrorHandler.h"
#include "diagnostics/ErrorReport.h"

namespace Varnoth::Core {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolder = "Dumps";
constexpr int kMostCopies = 100;

std::string FileName(const CException& exception, int copy) {
  // The stem drops folder and extension: a dump "Dumps/a.dmp" with copy 2 gives "Dumps/a report
  // (2).txt".
  fs::path dump = exception.GetMiniDumpFile();
  std::string name = std::string(kFolder) + "/" + (dump.empty() ? std::string("Error") : dump.stem().string()) + " report";
  if (copy > 1) name += " (" + std::to_string(copy) + ")";
  return name + ".txt";
}

std::string ReportText(const CException& exception, const char* userText) {
  const char* dump = exception.GetMiniDumpFile();
  return std::string("----Dump----\n\n") + (dump[0] != '\0' ? dump : "(none)") + BuildReportText(userText, exception) + "\n";
}

// Writes a new file, never over another; false when the name is taken (`taken`) or writing failed.
bool WriteNewFile(const std::string& path, const std::string& text, bool& taken) {
  // With "x" the open fails if the file exists, so testing the name and claiming it are one step.
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  taken = file == nullptr && errno == EEXIST;
  if (file == nullptr) return false;
  std::error_code ignored;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ignored);
  bool whole = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose stands first so that the file is closed even after a short write; its result counts
  // because buffered text may fail only then.
  whole = std::fclose(file) == 0 && whole;
  if (!whole) fs::remove(path, ignored);
  return whole;
}

}  // namespace

std::string KeepErrorReport(const CException& exception, const char* userText) {
  std::error_code ignored;
  fs::create_directories(kFolder, ignored);
  std::string text = ReportText(exception, userText);
  for (int copy = 1; copy <= kMostCopies; ++copy) {
    std::string path = FileName(exception, copy);
    bool taken = false;
    if (WriteNewFile(path, text, taken)) return path;
    // Only a taken name is worth another try.
    if (!taken) break;
  }
  return std::string();
}

}  // namespace Varnoth::Core
