// Prints what a dump file holds: thread, registers, modules and stack bytes.
#include <cstdio>
#include <string>

#include "Platform/MiniDump.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vdump <file.dmp>\n");
    return 2;
  }
  Varnoth::Platform::DumpContents contents;
  std::string error;
  if (!Varnoth::Platform::ReadMiniDump(argv[1], contents, error)) {
    std::fprintf(stderr, "vdump: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::fputs(Varnoth::Platform::DescribeMiniDump(contents).c_str(), stdout);
  return 0;
}
