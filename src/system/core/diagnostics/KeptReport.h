#pragma once
// An error report that could not be mailed stays on the disk beside the dumps, so that nothing the
// user typed is lost: "Dumps/<the dump's name> report.txt", or "Dumps/Error report.txt" for an
// exception without a dump, with " (2)", " (3)" and so on when the name is taken. Like the dumps
// it lies under the current folder and is readable by the user alone.
#include <string>

namespace Varnoth::Core {

class CException;

// Writes the dump's name and the report's text into a new file; its path, or empty when it could
// not be written.
std::string KeepErrorReport(const CException& exception, const char* userText);

}  // namespace Varnoth::Core
