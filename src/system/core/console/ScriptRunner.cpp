// Script files: every non-empty line of a file of the virtual file system runs as a typed line
// would, without echo. A failing line is reported with its number and the next one runs.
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
bool ReadScript(const char* file, std::string& text) {
  CVirtualFileSystem* files = CKernel::GetInstance().GetVirtualFileSystem();
  if (files == nullptr) return false;
  try {
    text = files->ReadWholeFile(file);
    return true;
  } catch (const CException&) {
    return false;
  }
}

}  // namespace

void CControlCenter::ExecScript(const char* file) {
  // A script that runs itself, directly or through others, ends here instead of in the stack.
  if (m_scriptNesting >= kMaxScriptNesting) {
    Raise(Format("Can't ExecScript(\"%s\"). Script nesting too deep", file));
  }
  std::string text;
  if (!ReadScript(file, text)) Raise(Format("Can't ExecScript(\"%s\"). File not found", file));
  CSimpleParser lines(CSimpleParser::FileText{std::move(text)});

  CValueScope<Long> nesting(m_scriptNesting, m_scriptNesting + 1, m_scriptNesting);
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
