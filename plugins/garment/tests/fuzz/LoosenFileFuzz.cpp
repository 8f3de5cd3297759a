// A mutation fuzzer of the loose template reader: with a fixed seed it damages template files that
// the garment plug-in wrote itself and loads each into a fresh loosen data object. A load must
// answer true or false: a refused file leaves the object empty; a loaded one holds no more than its
// file's bytes can back, and saved and loaded again it comes back the same. Anything else (a
// crash, an exception) ends the run with failure, and the case's file is kept beside the work
// folder.
// Usage: LoosenFileFuzz <engine folder> <viewport library> <garment library> <work folder>
//                       <iterations> [random seed]
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Mirevo/ILoosenMoldData.h"
#include "Mutation.h"
#include "VirtualFileSystem.h"
#include "support/QuietLogger.h"

namespace fs = std::filesystem;
using namespace Varnoth;

namespace {

constexpr ULong kLoosenMoldDataClass = 230713;
constexpr ULong kDataFolder = 500;
constexpr const char* kCase = "Fuzz/case.pkt";

// Counts and bytes that reach past the first checks or just beyond them.
const std::uint16_t kWords[] = {0, 1, 2, 3, 4, 16, 32, 255, 256, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};

using Data = AutoPtr<Mirevo::ILoosenMoldData>;

Data NewData() { return Data(Core::CKernel::GetInstance().CreateObject(kLoosenMoldDataClass)); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Word(std::uint16_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

std::string Mutate(std::mt19937& random, std::string bytes) {
  const int steps = 1 + static_cast<int>(random() % 4);
  for (int step = 0; step < steps; ++step) {
    GarmentFuzzing::MutateOnce(
        random, bytes, [&] { return Word(kWords[random() % std::size(kWords)]); },
        [](const std::string& text, std::size_t at, const std::string&) {
          return GarmentFuzzing::Span{at, std::min<std::size_t>(2, text.size() - at)};
        });
  }
  return bytes;
}

// The bytes the object's sections take in a file.
std::uint64_t BytesHeld(Mirevo::ILoosenMoldData& data) {
  std::uint64_t bytes = 4;
  for (std::uint16_t i = 0; i < data.GetNumSections(); ++i) {
    bytes += 1 + (data.HasData(i) ? 2 + 12 * std::uint64_t{data.GetSectionPoints(i)->size()} : 0);
  }
  return bytes;
}

std::string Inconsistency(Mirevo::ILoosenMoldData& data, bool loaded, std::size_t fileSize) {
  if (!loaded) return data.GetNumSections() == 0 ? "" : "a refused file left sections behind";
  if (BytesHeld(data) > fileSize) return "more was loaded than the file holds";
  data.Save("Fuzz/resaved.pkt");
  const std::string saved = ReadFile("Fuzz/resaved.pkt");
  Data again = NewData();
  if (!again->Load("Fuzz/resaved.pkt")) return "its own save does not load";
  again->Save("Fuzz/resaved.pkt");
  return ReadFile("Fuzz/resaved.pkt") == saved ? "" : "saved and loaded again, it changed";
}

// Templates as the plug-in writes them: sections with points, without data, and with an empty list.
std::vector<std::string> WriteSeeds() {
  std::vector<std::string> seeds;
  Data small = NewData();
  small->SetNumSections(5);
  small->SetSectionPoints(0, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  small->SetHasData(1, false);
  small->SetSectionPoints(2, {});
  small->SetSectionPoints(3, {{-1, 0.5f, 1e6f}});
  small->SetHasData(4, false);
  Data torso = NewData();
  torso->SetNumSections(32);
  for (std::uint16_t s = 0; s < 32; ++s) {
    Mirevo::ILoosenMoldData::PointList points(s < 16 ? 32 : 16);
    for (std::size_t j = 0; j < points.size(); ++j) points[j] = {float(s), float(j), float(s * j) / 7.0f};
    torso->SetSectionPoints(s, points);
    torso->SetHasData(s, s % 5 != 3);
  }
  for (Data* seed : {&small, &torso}) {
    (*seed)->Save("Fuzz/seed.pkt");
    seeds.push_back(ReadFile("Fuzz/seed.pkt"));
  }
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr,
                 "usage: LoosenFileFuzz <engine folder> <viewport library> <garment library> <work folder> "
                 "<iterations> [seed]\n");
    return 2;
  }
  const fs::path work = fs::absolute(argv[4]) / ("loosen-fuzz-" + std::to_string(getpid()));
  const long iterations = std::atol(argv[5]);
  std::mt19937 random(argc > 6 ? static_cast<unsigned>(std::atol(argv[6])) : 2026u);
  fs::create_directories(work / "Fuzz");
  fs::create_directories(work / "plugins");
  fs::create_symlink(argv[2], work / "plugins" / "Viewport.so");
  fs::create_symlink(argv[3], work / "plugins" / "Mirevo++.3D.so");

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  Testing::CQuietLogger* logger = new Testing::CQuietLogger;
  kernel.Init();
  kernel.SetLogger(logger);
  kernel.RegisterDirectory(argv[1]);
  kernel.RegisterDirectory((work / "plugins").c_str());
  // The work folder is the working folder, as the program's is: templates are created there.
  fs::current_path(work);
  kernel.GetVirtualFileSystem()->MountFileSystem(kDataFolder, "./", "./");
  int status = 0;
  {
    const std::vector<std::string> seeds = WriteSeeds();
    long loaded = 0;
    for (long i = 0; i < iterations && status == 0; ++i) {
      const std::string bytes = Mutate(random, seeds[random() % seeds.size()]);
      WriteFile(kCase, bytes);
      std::string failure;
      try {
        Data data = NewData();
        const bool ok = data->Load(kCase);
        loaded += ok ? 1 : 0;
        failure = Inconsistency(*data, ok, bytes.size());
      } catch (const Core::CException& error) {
        failure = std::string("an engine error: ") + error.GetDescription();
      } catch (...) {
        failure = "an exception of another kind";
      }
      if (failure.empty()) continue;
      WriteFile(work.parent_path() / "LoosenFileFuzz-failure.pkt", bytes);
      std::fprintf(stderr, "LoosenFileFuzz: case %ld: %s\n", i, failure.c_str());
      status = 1;
    }
    std::printf("LoosenFileFuzz: %ld cases, %ld loaded\n", iterations, loaded);
  }
  kernel.Shutdown();
  logger->Release();
  fs::current_path(work.parent_path());
  fs::remove_all(work);
  return status;
}
