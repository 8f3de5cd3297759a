#pragma once
// Writes "load <library>" when the library is loaded and "unload <library>" when it goes, to the
// file that FIXTURE_LIFE_RECORD names, so that tests can see the order of both.
#include <cstdio>
#include <cstdlib>

namespace {

class CLifeRecord {
public:
  explicit CLifeRecord(const char* library) : m_library(library) { Append("load"); }
  ~CLifeRecord() { Append("unload"); }

private:
  void Append(const char* event) const {
    const char* path = std::getenv("FIXTURE_LIFE_RECORD");
    if (path == nullptr) return;
    if (std::FILE* file = std::fopen(path, "a")) {
      std::fprintf(file, "%s %s\n", event, m_library);
      std::fclose(file);
    }
  }
  const char* m_library;
};

const CLifeRecord g_lifeRecord(FIXTURE_NAME);

}  // namespace
