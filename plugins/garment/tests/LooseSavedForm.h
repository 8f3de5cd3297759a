#pragma once
// A loose modifier's saved form written as the modifier writes it, by a stand-in of the tests' own:
// saved under the loose modifier's name and class id, it is read back as a loose modifier. It lets
// a test or a fuzzer hold saved weights no drag could leave (sections without pairs among others,
// sections the mold lacks, keys of no template).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "HashString.h"
#include "SerializationManager.h"
#include "SerializeHelperSTL.h"

namespace LooseSaving {

using namespace Varnoth;

using Pair = std::pair<HashString, std::vector<float>>;

class CLooseSavedForm : public Core::CBaseSerializable {
public:
  const char* GetName() override { return "CLooseModifier"; }
  ULong GetImplID() override { return 703980; }
  void Serialize(Core::CSerializationManager& manager, void* userData) override {
    manager.Serialize(true, "ModifierState", userData);
    manager.Serialize(sectionCount, "NumSections", userData);
    SerializeHelper::SerializeItem(manager, sections, "Sections", userData);
    SerializeHelper::SerializeItem(manager, pairCounts, "SectionMolds", userData);
    SerializeHelper::SerializeItem(manager, parameters, "Parameters", userData);
  }

  std::uint16_t sectionCount = 0;
  std::vector<std::uint16_t> sections;
  std::vector<std::uint16_t> pairCounts;
  std::vector<std::vector<Pair>> parameters;
};

}  // namespace LooseSaving
