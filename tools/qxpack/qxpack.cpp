// Builds a data pack (".qxp") from every file under a folder.
#include <cstdio>
#include <string>

#include "PackFormat.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qxpack <folder> <pack.qxp>\n");
    return 2;
  }
  std::string error;
  if (!Varnoth::FileSystems::WritePack(argv[1], argv[2], error)) {
    std::fprintf(stderr, "qxpack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
