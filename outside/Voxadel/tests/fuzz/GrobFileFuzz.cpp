// A mutation fuzzer of the grob file reader: it mutates the seed files (the shipped grob files)
// with a fixed seed and loads each result through the grob manager. A file may be refused with an
// error; anything else (a crash, a hang, an exception of another kind) ends the run with failure.
// Usage: GrobFileFuzz <engine folder> <seed folder> <work folder> <iterations> [random seed]
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ErrorHandler.h"
#include "Kelm/IKelmSubSystem.h"
#include "Kernel.h"
#include "Logger.h"
#include "support/QuietLogger.h"
#include "VirtualFileSystem.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"

namespace fs = std::filesystem;
using namespace Varnoth;

namespace {

// Pieces of the format that mutations splice in, so that they reach past the XML parser.
const char* const kTokens[] = {
    "<Grob>", "</Grob>", "<Sub>", "</Sub>", "<Grob/>", "<P n=\"a\" t=\"i\" v=\"1\"/>", "<P n=\"a\" t=\"f\" v=\"x\"/>",
    "<Object n=\"so\" class=\"Voxadel::CBaseGrob\"/>", "<Event n=\"e\"/>", "<Attach event=\"e\" target=\"..\" message=\"m\"/>",
    "<Link n=\"sName\" target=\"/\"/>", "<Include file=\"Dat/Fuzz/Case.Grob.qxx\"/>", "<Use component=\"BaseGrob.GrobComponent.qxx\"/>",
    "class=\"Voxadel::CBaseGrobContainerVector\"", "template=\"Default.GrobTemplate.qxx\"", "t=\"p3\"", "t=\"so\"",
    "kind=\"702\"", "min=\"1\" max=\"0\"", "\"", "<", ">", "/>", "&amp;", "<!--", "-->", "#1", "../..", "0x", "\xff"};

std::string Mutate(std::mt19937& random, const std::vector<std::string>& seeds) {
  std::string text = seeds[random() % seeds.size()];
  const int steps = 1 + static_cast<int>(random() % 8);
  for (int step = 0; step < steps; ++step) {
    const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (random() % 6) {
      case 0:  // flip a byte
        if (!text.empty()) text[at % text.size()] ^= static_cast<char>(1u << (random() % 8));
        break;
      case 1:  // drop a run
        if (!text.empty()) text.erase(at % text.size(), 1 + random() % 16);
        break;
      case 2:  // a token of the format
        text.insert(at, kTokens[random() % (sizeof kTokens / sizeof kTokens[0])]);
        break;
      case 3: {  // a run of another seed
        const std::string& other = seeds[random() % seeds.size()];
        std::size_t from = random() % (other.size() + 1);
        text.insert(at, other.substr(from, 1 + random() % 64));
        break;
      }
      case 4:  // repeat a run
        if (!text.empty()) text.insert(at, text.substr(at % text.size(), 1 + random() % 32));
        break;
      default:  // a random byte
        text.insert(at, 1, static_cast<char>(random() % 256));
        break;
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: GrobFileFuzz <engine folder> <seed folder> <work folder> <iterations> [seed]\n");
    return 2;
  }
  const fs::path seedFolder = argv[2];
  const fs::path work = fs::path(argv[3]) / ("fuzz-" + std::to_string(getpid()));
  const long iterations = std::atol(argv[4]);
  std::mt19937 random(argc > 5 ? static_cast<unsigned>(std::atol(argv[5])) : 2026u);

  std::vector<std::string> seeds;
  for (const auto& entry : fs::recursive_directory_iterator(seedFolder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".qxx") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  if (seeds.empty()) {
    std::fprintf(stderr, "GrobFileFuzz: no .qxx seed under %s\n", seedFolder.c_str());
    return 2;
  }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  Testing::CQuietLogger* logger = new Testing::CQuietLogger;
  kernel.Init();
  kernel.SetLogger(logger);
  kernel.RegisterDirectory(argv[1]);
  fs::create_directories(work / "Dat/Fuzz");
  Core::CVirtualFileSystem* vfs = kernel.GetVirtualFileSystem();
  vfs->MountFileSystem(500, work.c_str(), "./");
  vfs->MountFileSystem(500, seedFolder.parent_path().c_str(), "./");
  int status = 0;
  {
    AutoPtr<Kelm::IKelmSubSystem> subsystem = kernel.CreateObject(ULong(737427));
    subsystem->Init();
    AutoPtr<Voxadel::IGrobManager> manager(subsystem);
    long refused = 0;
    for (long i = 0; i < iterations; ++i) {
      const std::string text = Mutate(random, seeds);
      std::ofstream(work / "Dat/Fuzz/Case.Grob.qxx", std::ios::binary | std::ios::trunc) << text;
      try {
        AutoPtr<Voxadel::IGrob> grob;
        manager->LoadInstance(grob, manager->GetDefaultParent(), "Dat/Fuzz/Case.Grob.qxx", "", 0);
        manager->GetRootGrobContainer()->ClearSubGrobs();
      } catch (const Core::CException&) {
        ++refused;
      } catch (...) {
        std::ofstream(work.parent_path() / "GrobFileFuzz-failure.qxx", std::ios::binary) << text;
        std::fprintf(stderr, "GrobFileFuzz: case %ld raised something other than an engine error\n", i);
        status = 1;
        break;
      }
    }
    std::printf("GrobFileFuzz: %ld cases, %ld refused\n", iterations, refused);
    subsystem->Shutdown();
  }
  kernel.Shutdown();
  logger->Release();
  fs::remove_all(work);
  return status;
}
