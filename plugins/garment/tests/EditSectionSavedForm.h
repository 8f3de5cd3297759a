#pragma once
// An edit-section modifier's saved form written as the modifier writes it, by a stand-in of the
// tests' own: saved under the modifier's name and class id, it is read back as an edit-section
// modifier. With it a test or a fuzzer holds saved edits no drag could leave (flags and offset
// lists of another mold, lists of any length). A saved mold pipeline is written the same way around
// any modifiers, live ones or stand-ins.
#include <string>
#include <vector>

#include "Math/Point.h"
#include "SerializationManager.h"
#include "SerializeHelperSTL.h"

namespace EditSectionSaving {

using namespace Varnoth;

// The state on, the changed flags, and the offset lists of the changed sections in order.
class CEditSectionSavedForm : public Core::CBaseSerializable {
public:
  const char* GetName() override { return "CEditSectionModifier"; }
  ULong GetImplID() override { return 807221; }
  void Serialize(Core::CSerializationManager& manager, void* userData) override {
    manager.Serialize(true, "ModifierState", userData);
    SerializeHelper::SerializeItem(manager, flags, "SectionsChanged", userData);
    for (const std::vector<Math::CPoint3f>& list : lists) SerializeHelper::SerializeItem(manager, list, "SectionVector", userData);
  }

  std::vector<bool> flags;
  std::vector<std::vector<Math::CPoint3f>> lists;
};

// A mold pipeline of the mold at `path` listing the modifiers.
class CMoldPipelineSavedForm : public Core::CBaseSerializable {
public:
  const char* GetName() override { return "CMoldPipeline"; }
  ULong GetImplID() override { return 74494; }
  unsigned char GetVersion() override { return 1; }
  void Serialize(Core::CSerializationManager& manager, void* userData) override {
    manager.Serialize(path, "OriginalData", userData);
    SerializeHelper::SerializeItem(manager, modifiers, "Modifiers", userData);
  }

  std::string path;
  std::vector<AutoPtr<Core::ISerializable>> modifiers;
};

}  // namespace EditSectionSaving
