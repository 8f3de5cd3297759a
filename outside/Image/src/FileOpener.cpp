/*
 * Keeps the one opener that the whole process shares, and turns its answer into success, a missing
 * file or an unreadable one.
 */
#include "FileOpener.h"

#include <utility>

namespace Varnoth::Image {

namespace {

FileOpener& Opener() {
  static FileOpener opener;
  return opener;
}

}  // namespace

void SetOpener(FileOpener opener) { Opener() = std::move(opener); }

bool OpenWholeFile(const char* file, std::string& bytes, std::string& why, bool& missing) {
  missing = false;
  if (!Opener()) {
    why = std::string(file) + ": no file opener is set for images";
    return false;
  }
  std::string error;
  if (Opener()(file, bytes, error)) return true;
  // An opener that fails without an error text means a missing file.
  missing = error.empty();
  why = std::string(file) + ": " + (missing ? std::string("no such file") : error);
  return false;
}

}  // namespace Varnoth::Image
