// A mutation fuzzer of the mold folder reader: with a fixed seed it damages one file of the
// generated mold's folder (the sections file, the strips file, the body's representation file or
// its geometry) and loads the folder into a mold of the garment plug-in. Every load must answer
// true or false; a refused folder must leave the mold empty, and a loaded one's codes must name
// its sections' points. Anything else (a crash, an exception, a broken mold) ends the run with
// failure, and the case's file is kept beside the work folder.
// Usage: MoldFileFuzz <engine folder> <viewport library> <garment library> <run folder>
//                     <work folder> <iterations> [random seed]
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/ResourceManager.h"
#include "Kernel.h"
#include "Logger.h"
#include "support/QuietLogger.h"
#include "Mirevo/IMold.h"
#include "Mirevo/IStrip.h"
#include "Mirevo/StripGeometry.h"
#include "MoldFiles.h"
#include "Mutation.h"
#include "Render/IRenderSystemClient.h"
#include "VirtualFileSystem.h"

namespace fs = std::filesystem;
using namespace Varnoth;

namespace {

constexpr ULong kMoldClass = 309723;
constexpr const char* kPrefix = "Fuzz/Torso";

// Pieces of the formats that mutations splice in, so that they reach past the first checks.
const char* const kTextTokens[] = {" ",     "\n",    "\t",    "-1",         "0",          "1",         "2",
                                   "63",    "64",    "65",    "32767",      "32768",      "65535",     "65536",
                                   "2147483647", "2147483648", "-2147483648", "99999999999", "x", "1 0\n"};
const char* const kRepresentationTokens[] = {
    "<Node name=\"a\">", "</Node>", "<Content mesh=\"Torso.obj\"/>", "<Content mesh=\"../Torso.obj\"/>",
    "<Material name=\"Body\"/>", "<Material name=\"Other\" effect=\"Dat/Shaders/VertexColor.fx\"/>",
    "<Representation>", "</Representation>", "\"", "<", ">", "/>", "&amp;", "<!--", "-->", "\xff"};
const char* const kGeometryTokens[] = {"v 1 2 3\n", "vt 0.5 0.5\n", "f 1/1 2/2 3/3\n", "f 1/1 2/2\n",
                                       "f 0/0 1/1 2/2\n", "f 99999/1 1/1 2/2\n", "usemtl Body\n", "usemtl Other\n",
                                       "# c\n", "nan", "1e39", "-1", "/", "\n", " "};

struct SeedFile {
  std::string suffix;
  std::string text;
  const char* const* tokens;
  std::size_t tokenCount;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The start of the whitespace-separated token at or after `at`, and its length.
std::pair<std::size_t, std::size_t> TokenAt(const std::string& text, std::size_t at) {
  const char* blanks = " \t\r\n";
  const std::size_t start = text.find_first_not_of(blanks, at);
  if (start == std::string::npos) return {text.size(), 0};
  const std::size_t end = text.find_first_of(blanks, start);
  return {start, (end == std::string::npos ? text.size() : end) - start};
}

std::string Mutate(std::mt19937& random, const SeedFile& seed) {
  std::string text = seed.text;
  const int steps = 1 + static_cast<int>(random() % 4);
  for (int step = 0; step < steps; ++step) {
    GarmentFuzzing::MutateOnce(
        random, text, [&] { return std::string(seed.tokens[random() % seed.tokenCount]); },
        [](const std::string& t, std::size_t at, const std::string&) { return TokenAt(t, at); });
  }
  return text;
}

Render::IRenderSystemClient* Drawn(Mirevo::IMold& mold) {
  auto* client = static_cast<Render::IRenderSystemClient*>(mold.GetInterface(Render::IRenderSystemClient::iid));
  Render::IRenderSystemClient* drawn = nullptr;
  Math::CTransformf transform = Math::CTransformf::Identity();
  client->GetSubObject(0, drawn, transform);
  return drawn;
}

// A refused folder leaves the mold empty, with nothing to draw; a loaded mold's codes name its
// sections' points, and its sections' strip lists ascend.
std::string Inconsistency(Mirevo::IMold& mold, bool loaded) {
  const ULong sections = mold.GetNumSections();
  const bool drawn = Drawn(mold) != nullptr;
  mold.GetBoundingBox();
  if (!loaded) {
    return sections == 0 && mold.GetNumStrips() == 0 && !drawn ? "" : "a refused folder left a mold behind";
  }
  if (!drawn) return "a loaded mold draws nothing";
  for (ULong k = 0; k < mold.GetNumStrips(); ++k) {
    Mirevo::IStrip& strip = *mold.GetStrip(static_cast<std::uint16_t>(k));
    for (std::uint16_t i = 0; i < strip.GetNumVertices(); ++i) {
      const std::uint32_t code = strip.GetVertexCode(i);
      if (Mirevo::CodeSection(code) >= sections) return "a code names no section";
      if (Mirevo::CodePoint(code) >= mold.GetSection(Mirevo::CodeSection(code))->GetNumPoints()) {
        return "a code names no point";
      }
    }
  }
  for (ULong s = 0; s < sections; ++s) {
    const auto section = static_cast<std::uint16_t>(s);
    for (ULong j = 1; j < mold.GetNumSectionStrips(section); ++j) {
      if (mold.GetSectionStrip(section, j) <= mold.GetSectionStrip(section, j - 1)) return "a strip list does not ascend";
    }
  }
  return "";
}

// The viewport library and the plug-in, from a folder of their own as the program loads them.
void RegisterPlugins(Core::CKernel& kernel, const fs::path& folder, const char* viewport, const char* garment) {
  fs::create_directories(folder);
  fs::create_symlink(viewport, folder / "Viewport.so");
  fs::create_symlink(garment, folder / "Mirevo++.3D.so");
  kernel.RegisterDirectory(folder.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr,
                 "usage: MoldFileFuzz <engine folder> <viewport library> <garment library> <run folder> "
                 "<work folder> <iterations> [seed]\n");
    return 2;
  }
  const fs::path work = fs::path(argv[5]) / ("mold-fuzz-" + std::to_string(getpid()));
  const long iterations = std::atol(argv[6]);
  std::mt19937 random(argc > 7 ? static_cast<unsigned>(std::atol(argv[7])) : 2026u);

  fs::create_directories(work / "Fuzz");
  if (!MoldFiles::WriteMoldFolder((work / kPrefix).string(), MoldFiles::MakeTorsoMold())) {
    std::fprintf(stderr, "MoldFileFuzz: the seed folder could not be written under %s\n", work.c_str());
    return 2;
  }
  std::vector<SeedFile> seeds;
  auto addSeed = [&](const char* suffix, const auto& tokens) {
    seeds.push_back({suffix, ReadFile(work / (std::string(kPrefix) + suffix)), tokens, std::size(tokens)});
  };
  addSeed("Secciones.txt", kTextTokens);
  addSeed("Strips.txt", kTextTokens);
  addSeed(".Representation.qxx", kRepresentationTokens);
  addSeed(".obj", kGeometryTokens);

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  Testing::CQuietLogger* logger = new Testing::CQuietLogger;
  kernel.Init();
  kernel.SetLogger(logger);
  kernel.RegisterDirectory(argv[1]);
  RegisterPlugins(kernel, work / "plugins", argv[2], argv[3]);
  Long frame = 0;  // what the resources see of the frame loop
  kernel.GetConfigSystem()->AddPropertyPointer("Kelm.iFrameCount", &frame, Core::CProperty::eNone);
  Core::CVirtualFileSystem* vfs = kernel.GetVirtualFileSystem();
  vfs->MountFileSystem(500, (std::string(argv[4]) + "/").c_str(), "./");
  vfs->MountFileSystem(500, (work.string() + "/").c_str(), "./");
  int status = 0;
  {
    AutoPtr<Kelm::CResourceManager> resources(new Kelm::CResourceManager);
    resources->Release();
    resources->Init();
    AutoPtr<Mirevo::IMold> mold(kernel.CreateObject(kMoldClass));
    long loaded = 0;
    for (long i = 0; i < iterations && status == 0; ++i) {
      const SeedFile& seed = seeds[random() % seeds.size()];
      const std::string text = Mutate(random, seed);
      const fs::path file = work / (std::string(kPrefix) + seed.suffix);
      WriteFile(file, text);
      std::string failure;
      try {
        const bool ok = mold->Load(kPrefix);
        loaded += ok ? 1 : 0;
        failure = Inconsistency(*mold, ok);
      } catch (const Core::CException& error) {
        failure = std::string("an engine error: ") + error.GetDescription();
      } catch (...) {
        failure = "an exception of another kind";
      }
      WriteFile(file, seed.text);
      // The representations are loaded afresh for the next case.
      resources->CompactDataBase();
      if (failure.empty()) continue;
      WriteFile(work.parent_path() / ("MoldFileFuzz-failure" + seed.suffix), text);
      std::fprintf(stderr, "MoldFileFuzz: case %ld (%s): %s\n", i, seed.suffix.c_str(), failure.c_str());
      status = 1;
    }
    std::printf("MoldFileFuzz: %ld cases, %ld loaded\n", iterations, loaded);
    mold = nullptr;
    resources->Shutdown();
  }
  kernel.Shutdown();
  logger->Release();
  fs::remove_all(work);
  return status;
}
