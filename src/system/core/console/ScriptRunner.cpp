// Script files: every non-empty line of a file of the virtual file system runs as a typed line
// would, without echo. A failing line is reported with its number and the next one runs.
#include <algorithm>

#include "ControlCenter.h"
#include "ErrorHandler.h"
#include "FileSystem.h"
#include "Kernel.h"
#include "SimpleParser.h"
#include "VirtualFileSystem.h"
#include "console/ConsoleAccess.h"

namespace Varnoth::Core {

namespace {

// The script's text; false when it cannot be read.
bool ReadScript(CVirtualFileSystem& files, const char* file, std::string& text) {
  try {
    text = files.ReadWholeFile(file);
    return true;
  } catch (const CException&) {
    return false;
  }
}

// Lists a script among the running ones while it runs.
class CRunningScript {
public:
  CRunningScript(std::vector<std::string>& running, const std::string& script) : m_running(running) {
    m_running.push_back(script);
  }
  ~CRunningScript() { m_running.pop_back(); }
  CRunningScript(const CRunningScript&) = delete;
  CRunningScript& operator=(const CRunningScript&) = delete;

private:
  std::vector<std::string>& m_running;
};

}  // namespace

void CControlCenter::ExecScript(const char* file) {
  // A script that runs scripts, directly or through others, ends here instead of in the stack.
  if (m_runningScripts.size() >= static_cast<std::size_t>(kMaxScriptNesting)) {
    Raise(Format("Can't ExecScript(\"%s\"). Script nesting too deep", file));
  }
  CVirtualFileSystem* files = CKernel::GetInstance().GetVirtualFileSystem();
  // One file however its path is spelled.
  std::string script = files != nullptr ? files->GetFilePath(file) : std::string();
  if (script.empty()) Raise(Format("Can't ExecScript(\"%s\"). File not found", file));
  // A script that ran itself twice would run 2^32 times before the depth stopped it.
  if (std::find(m_runningScripts.begin(), m_runningScripts.end(), script) != m_runningScripts.end()) {
    Raise(Format("Can't ExecScript(\"%s\"). Script already running", file));
  }
  std::string text;
  if (!ReadScript(*files, file, text)) Raise(Format("Can't ExecScript(\"%s\"). File not found", file));
  CSimpleParser lines(CSimpleParser::FileText{std::move(text)});

  CRunningScript running(m_runningScripts, script);
  Log(eMsgNormal, "", "Executing script <%s> ...", file);
  CValueScope<bool> silent(m_echo, false, true);
  Log(eMsgNormal, "", "%s", "");
  for (Long number = 0; number < lines.GetNumParams(); ++number) {
    try {
      ParseCmd(lines.GetParam(number));
    } catch (const CException& failure) {
      ReportFailure(Format("Error found in line %d", static_cast<int>(number + 1)), failure);
    }
  }
}

}  // namespace Varnoth::Core
