// A mutation fuzzer of the saved mold pipeline: with a fixed seed it damages a saved
// "MoldPipeline" (a pipeline over a small torso with a loose modifier that holds the weights of two
// loose templates for two sections, a shift modifier that has moved two sections, a
// delete-section modifier that has switched one off and an edit-section modifier holding offsets of
// two sections' points), as a binary chunk file with and without
// type bytes or as an XML one, and reads it into a fresh pipeline. Beside it the file holds a saved
// "FabricPipeline" with its "Modifiers" (FabricPipelineFuzzSeed.h), read as the application reads a
// garment. Every case must load or raise the engine's error; loaded pipelines must evaluate and
// save again. Anything else (a crash, an exception of another kind, a list sized beyond the data,
// the running program's objects taken away by an engine object the file names) ends the run with
// failure, and the case's file is kept beside the work folder.
// Usage: MoldPipelineFuzz <engine folder> <viewport library> <garment library> <run folder>
//                         <work folder> <iterations> [random seed]
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Mutation.h"
#include "ErrorHandler.h"
#include "FabricPipelineFuzzSeed.h"
#include "EditSectionSavedForm.h"
#include "LooseSavedForm.h"
#include "LooseTemplateFiles.h"
#include "Mirevo/IDeleteSectionModifier.h"
#include "Mirevo/ILooseModifier.h"
#include "Mirevo/IMoldPipeline.h"
#include "Mirevo/IShiftModifier.h"
#include "MoldFiles.h"
#include "SerializationManager.h"
#include "ModifierDriving.h"
#include "StartedGarmentKernel.h"

namespace fs = std::filesystem;
using namespace Varnoth;
using Core::CSerializationManager;
using GarmentPrograms::CStartedGarmentKernel;
using GarmentPrograms::SelectSections;

namespace {

constexpr ULong kPipelineClass = 74494;
constexpr ULong kShiftClass = 160676;
constexpr ULong kDeleteSectionClass = 880433;
constexpr const char* kPrefix = "Fuzz/Torso";
constexpr const char* kTemplatesFolder = "Fuzz/LooseTemplates/";
constexpr const char* kModifierFile = "Fuzz/modifier.sav";
constexpr const char* kNode = "MoldPipeline";
constexpr const char* kCaseFile = "Fuzz/case.sav";

// Pieces of the formats that mutations splice in, so that they reach past the first checks.
const char* const kXmlTokens[] = {"<d0 type=\"TUserClass\">", "</d0>", "<size type=\"TUInt32\">4294967295</size>",
                                  "<size type=\"TUInt32\">2</size>", "4294967295", "2147483647", "-1", "0", "65535",
                                  "74494", "160676", "880433", "703980", "309723", "90302", "NullObject", "CMoldPipeline",
                                  "fuzz/loosetemplates/default", "fuzz/loosetemplates/wide", "CLooseModifier",
                                  "Molds/Torso/Torso", "../../etc/passwd", "\"", "<", ">", "/>", "&amp;", "<!--",
                                  "-->", "\xff", " ", "881989", "8819891", "CFabricPipeline", "CFuzzFabricModifier",
                                  "807221", "CEditSectionModifier", "<SectionsChanged type=\"TVector\">",
                                  "<SectionVector type=\"TVector\">", "</SectionVector>", "nan", "1e38"};
const std::uint32_t kBinaryWords[] = {0u,         1u,         2u,         0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u,
                                      0xFFFFu,    0x10000u,   74494u,     160676u,     880433u,     703980u,     309723u,
                                      90302u,     1000000u,   881989u,    8819891u,   807221u};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Through the virtual file system, which lists the files it made.
void WriteCase(CStartedGarmentKernel& garment, const std::string& bytes) {
  AutoPtr<FileSystem::IFile> file = garment.CreateFile(kCaseFile);
  file->Write(bytes.data(), static_cast<ULong>(bytes.size()));
  file->Close();
}

std::string Piece(std::mt19937& random, bool xml) {
  if (xml) return kXmlTokens[random() % std::size(kXmlTokens)];
  const std::uint32_t word = kBinaryWords[random() % std::size(kBinaryWords)];
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &word, 4);
  return bytes.substr(0, 1 + random() % 4);
}

std::string Mutate(std::mt19937& random, const std::string& seed, bool xml) {
  std::string text = seed;
  const int steps = 1 + static_cast<int>(random() % 4);
  for (int step = 0; step < steps; ++step) {
    GarmentFuzzing::MutateOnce(random, text, [&] { return Piece(random, xml); }, GarmentFuzzing::PieceSpan);
  }
  return text;
}

// The mold's two loose templates: "default" moves every section, "wide" the torso's rings 1 to 3.
void WriteTemplates(const fs::path& work, Mirevo::IMold& mold) {
  using LooseTemplateFiles::CPoint3f;
  const auto moved = [](std::uint16_t section, std::uint16_t point) {
    return CPoint3f(0.5f * static_cast<float>(point), 1.0f + static_cast<float>(section), 0.0f);
  };
  const auto wider = [](std::uint16_t, std::uint16_t) { return CPoint3f(2.0f, 0.0f, 1.0f); };
  LooseTemplateFiles::WriteTemplate(work / kTemplatesFolder / "default.pkt",
                                    LooseTemplateFiles::ShapeOfMold(mold, moved, [](std::uint16_t) { return true; }));
  LooseTemplateFiles::WriteTemplate(work / kTemplatesFolder / "wide.pkt",
                                    LooseTemplateFiles::ShapeOfMold(mold, wider, [](std::uint16_t s) { return s >= 1 && s <= 3; }));
}

// A modifier read from the saved form: what a saved pipeline holds of it.
template <class I>
AutoPtr<I> ReadBack(CStartedGarmentKernel& garment, Core::ISerializable* form, const char* node) {
  {
    CSerializationManager manager;
    manager.SerializeBegin(garment.CreateFile(kModifierFile), CSerializationManager::eModeBinary,
                           CSerializationManager::eCheckTypes);
    SerializeHelper::SerializeObject(manager, AutoPtr<Core::ISerializable>(form), node);
    manager.SerializeEnd();
  }
  AutoPtr<I> modifier;
  CSerializationManager manager;
  manager.UnserializeBegin(garment.vfs().OpenFile(kModifierFile, 9));
  SerializeHelper::UnserializeObject(manager, modifier, node);
  manager.UnserializeEnd();
  return modifier;
}

// A loose modifier holding saved weights of both templates for sections 1 and 2, as a drag of each
// leaves them.
AutoPtr<Mirevo::ILooseModifier> LooseWithWeights(CStartedGarmentKernel& garment) {
  AutoPtr<LooseSaving::CLooseSavedForm> form(new LooseSaving::CLooseSavedForm);
  form->Release();
  form->sectionCount = 8;
  form->sections = {1, 2};
  form->pairCounts = {2, 2};
  const std::vector<LooseSaving::Pair> pairs = {{"fuzz/loosetemplates/default", {0.5f, 0.5f, 0.5f, 0.5f}},
                                                {"fuzz/loosetemplates/wide", {1.0f, 0.75f, 0.5f, 0.25f}}};
  form->parameters = {pairs, pairs};
  return ReadBack<Mirevo::ILooseModifier>(garment, form, "Loose");
}

// An edit-section modifier holding offsets for the points of sections 1 and 2, as drags in its edit
// viewport leave them.
AutoPtr<Mirevo::IMoldModifier> EditSectionWithOffsets(CStartedGarmentKernel& garment) {
  AutoPtr<EditSectionSaving::CEditSectionSavedForm> form(new EditSectionSaving::CEditSectionSavedForm);
  form->Release();
  form->flags = {false, true, true, false, false, false, false, false};
  form->lists = {{{0.5f, 0, 0}, {0, 0.25f, 0}, {0, 0, 0}, {-0.5f, 0, 1}}, {{0, 1, 0}, {0, 0, 0}, {0.25f, 0.25f, 0}, {0, 0, -1}}};
  return ReadBack<Mirevo::IMoldModifier>(garment, form, "EditSection");
}

// The seed: the four modifiers listed and holding edits of their own.
AutoPtr<Mirevo::IMoldPipeline> SeedPipeline(CStartedGarmentKernel& garment, const fs::path& work) {
  AutoPtr<Mirevo::IMoldPipeline> pipeline = garment.Make<Mirevo::IMoldPipeline>(kPipelineClass);
  if (!pipeline->SetMold(kPrefix)) return nullptr;
  WriteTemplates(work, *pipeline->GetMold());
  AutoPtr<Mirevo::ILooseModifier> loose = LooseWithWeights(garment);
  AutoPtr<Mirevo::IShiftModifier> shift = garment.Make<Mirevo::IShiftModifier>(kShiftClass);
  AutoPtr<Mirevo::IDeleteSectionModifier> remove = garment.Make<Mirevo::IDeleteSectionModifier>(kDeleteSectionClass);
  AutoPtr<Mirevo::IMoldModifier> edit = EditSectionWithOffsets(garment);
  if (loose == nullptr || edit == nullptr) return nullptr;
  pipeline->AddModifier(loose);
  pipeline->AddModifier(shift);
  pipeline->AddModifier(remove);
  pipeline->AddModifier(edit);
  Mirevo::IMold& mold = *pipeline->GetMold();
  pipeline->SetActiveModifier(shift);
  SelectSections(mold, {1, 5});
  GarmentPrograms::DragShift(static_cast<Mirevo::CShiftModifier&>(*shift), 0.25f);
  pipeline->CommitActiveModifier();
  pipeline->SetActiveModifier(remove);
  SelectSections(mold, {2});
  remove->DeleteSelectedSections();
  pipeline->CommitActiveModifier();
  return pipeline;
}

struct SavedFormat {
  const char* name;
  CSerializationManager::SerializeMode mode;
  CSerializationManager::SerializeCheck check;
  bool xml;
};
const SavedFormat kFormats[] = {{"binary", CSerializationManager::eModeBinary, CSerializationManager::eNoCheckTypes, false},
                           {"typed binary", CSerializationManager::eModeBinary, CSerializationManager::eCheckTypes, false},
                           {"XML", CSerializationManager::eModeXML, CSerializationManager::eCheckTypes, true}};

// As a garment file: the mold pipeline, then the fabric pipeline.
void Save(CStartedGarmentKernel& garment, const char* path, ICommon* pipeline, ICommon* fabric, const SavedFormat& format) {
  CSerializationManager manager;
  manager.SerializeBegin(garment.CreateFile(path), format.mode, format.check);
  SerializeHelper::SerializeObject(manager, AutoPtr<ICommon>(pipeline), kNode);
  SerializeHelper::SerializeObject(manager, AutoPtr<ICommon>(fabric), GarmentPrograms::kFabricNode);
  manager.SerializeEnd();
}

// A loaded pipeline evaluates everything and saves again, with the fabric pipeline read beside it.
void UseLoaded(CStartedGarmentKernel& garment, Mirevo::IMoldPipeline& pipeline, Mirevo::IFabricPipeline* fabric) {
  pipeline.SetAutoUpdate(false);
  pipeline.SetAutoUpdate(true);
  if (fabric != nullptr) GarmentPrograms::UseLoadedFabric(*fabric, pipeline);
  Save(garment, "Fuzz/again.sav", &pipeline, fabric, kFormats[0]);
}

// The seed in each format.
bool SaveSeeds(CStartedGarmentKernel& garment, const fs::path& work, std::string (&seeds)[std::size(kFormats)]) {
  AutoPtr<Mirevo::IMoldPipeline> seed = SeedPipeline(garment, work);
  if (seed == nullptr) return false;
  AutoPtr<Mirevo::IFabricPipeline> fabric = GarmentPrograms::SeedFabricPipeline(garment, *seed);
  if (fabric == nullptr) return false;
  for (std::size_t f = 0; f < std::size(kFormats); ++f) {
    Save(garment, "Fuzz/seed.sav", seed, fabric, kFormats[f]);
    seeds[f] = ReadFile(work / "Fuzz/seed.sav");
  }
  return true;
}

struct Outcome {
  bool loaded = false;
  std::string failure;  // empty when the case loads, or is refused by the engine's error
};

Outcome RunCase(CStartedGarmentKernel& garment) {
  try {
    AutoPtr<Mirevo::IMoldPipeline> read;
    AutoPtr<Mirevo::IFabricPipeline> fabric;
    {
      CSerializationManager manager;
      manager.UnserializeBegin(garment.vfs().OpenFile(kCaseFile, 9));
      SerializeHelper::UnserializeObject(manager, read, kNode);
      SerializeHelper::UnserializeObject(manager, fabric, GarmentPrograms::kFabricNode);
      manager.UnserializeEnd();
    }
    if (read == nullptr) return {};
    UseLoaded(garment, *read, fabric);
    return {true, ""};
  } catch (const Core::CException&) {
    return {};
  } catch (const std::exception& other) {
    return {false, std::string("an exception of another kind: ") + other.what()};
  } catch (...) {
    return {false, "an exception of another kind"};
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr,
                 "usage: MoldPipelineFuzz <engine folder> <viewport library> <garment library> <run folder> "
                 "<work folder> <iterations> [seed]\n");
    return 2;
  }
  const fs::path work = fs::path(argv[5]) / ("pipeline-fuzz-" + std::to_string(getpid()));
  const long iterations = std::atol(argv[6]);
  std::mt19937 random(argc > 7 ? static_cast<unsigned>(std::atol(argv[7])) : 2026u);

  fs::create_directories(work / "Fuzz");
  if (!MoldFiles::WriteMoldFolder((work / kPrefix).string(), MoldFiles::MakeTorsoMold({4, 4, 2, 3}))) {
    std::fprintf(stderr, "MoldPipelineFuzz: the mold folder could not be written under %s\n", work.c_str());
    return 2;
  }

  int status = 0;
  {
    CStartedGarmentKernel garment(argv[1], argv[2], argv[3], argv[4], work);
    GarmentPrograms::RegisterFuzzFabricModifier(garment);
    std::string seeds[std::size(kFormats)];
    if (!SaveSeeds(garment, work, seeds)) {
      std::fprintf(stderr, "MoldPipelineFuzz: the seed's mold did not load\n");
      status = 2;
    }
    long loaded = 0;
    for (long i = 0; i < iterations && status == 0; ++i) {
      const std::size_t f = static_cast<std::size_t>(i) % std::size(kFormats);
      const std::string bytes = Mutate(random, seeds[f], kFormats[f].xml);
      WriteCase(garment, bytes);
      Outcome outcome = RunCase(garment);
      // An engine object a file names must never take the running program's objects with it.
      if (outcome.failure.empty() && !garment.Intact()) outcome.failure = "the running program's objects were taken away";
      if (outcome.failure.empty()) {
        loaded += outcome.loaded ? 1 : 0;
        continue;
      }
      WriteFile(work.parent_path() / (kFormats[f].xml ? "MoldPipelineFuzz-failure.xml" : "MoldPipelineFuzz-failure.bin"),
                bytes);
      std::fprintf(stderr, "MoldPipelineFuzz: case %ld (%s): %s\n", i, kFormats[f].name, outcome.failure.c_str());
      status = 1;
    }
    std::printf("MoldPipelineFuzz: %ld cases, %ld loaded\n", iterations, loaded);
  }
  fs::remove_all(work);
  return status;
}
