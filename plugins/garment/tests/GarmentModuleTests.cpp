// The plug-in as the kernel loads it: its build, its class table made by id and by name, and the
// script value type it describes, called the way the script engine calls it.
#include <dlfcn.h>

#include <algorithm>
#include <string>

#include "GarmentKernel.h"
#include "Mirevo/IBaseEventProcessor.h"
#include "Mirevo/IDrapedPosBuffer.h"
#include "Mirevo/IFabric.h"
#include "Mirevo/ILoosenMoldData.h"
#include "Mirevo/IMold.h"
#include "Mirevo/IMoldPipeline.h"
#include "Mirevo/IStrip.h"
#include "ModuleContract.h"
#include "Reflection.h"
#include "kernel/ScriptCall.h"
#include "plugin/LoosenSectionData.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;

// The plug-in's library, as loaded; closed with the test.
class LoadedPlugin {
public:
  LoadedPlugin() : m_handle(dlopen(GARMENT_LIBRARY, RTLD_NOW)) {}
  ~LoadedPlugin() {
    if (m_handle != nullptr) dlclose(m_handle);
  }
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;
  template <class F>
  F Export(const char* name) const {
    return reinterpret_cast<F>(dlsym(m_handle, name));
  }
  bool Loaded() const { return m_handle != nullptr; }

private:
  void* m_handle;
};

TEST(GarmentPlugin, ReportsItsBuildAndConfigurationAndExportsItsRegistrationAndReflection) {
  LoadedPlugin plugin;
  ASSERT_TRUE(plugin.Loaded()) << dlerror();
  auto build = plugin.Export<GetBuildNumberFunction>("GetBuildNumber");
  auto configuration = plugin.Export<GetBuildConfigurationFunction>("GetBuildConfiguration");
  ASSERT_NE(build, nullptr);
  ASSERT_NE(configuration, nullptr);
  EXPECT_EQ(build(), 329);
  EXPECT_EQ(configuration(), 5);
  EXPECT_NE(plugin.Export<RegisterObjectsFunction>("RegisterObjects"), nullptr);
  EXPECT_NE(plugin.Export<GetReflectionInfoFunction>("GetReflectionInfo"), nullptr);
}

class GarmentModuleTest : public GarmentKernel {};

// The class table, row by row in its order: each class is made by its id and by its registered
// name, answers its interface and names itself; "None" puts it in no category the kernel lists.
TEST_F(GarmentModuleTest, EveryRowOfTheClassTableIsMadeByIdAndByNameAndListedUnderNoCategory) {
  struct Row {
    ULong implID;
    const char* name;
    const char* className;
    Long iid;
    bool savable;
  };
  const Row rows[] = {
      {309723, "Mirevo::CMold", "CMold", Mirevo::IMold::iid, true},
      {950074, "Mirevo::CSection", "CSection", Mirevo::ISection::iid, false},
      {894745, "Mirevo::CStrip", "CStrip", Mirevo::IStrip::iid, false},
      {657319, "Mirevo::CFabric", "CFabric", Mirevo::IFabric::iid, true},
      {74494, "Mirevo::CMoldPipeline", "CMoldPipeline", Mirevo::IMoldPipeline::iid, true},
      {881989, "Mirevo::CFabricPipeline", "CFabricPipeline", 82764, true},
      {808045, "Mirevo::CBaseEventProcessor", "CEventProcessor", Mirevo::IBaseEventProcessor::iid, true},
      {230713, "Mirevo::CLoosenMoldData", "CLoosenMoldData", Mirevo::ILoosenMoldData::iid, true},
      {90302, "Mirevo::CDrapedPosBuffer", "CDrapedPosBuffer", Mirevo::IDrapedPosBuffer::iid, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (AutoPtr<ICommon> made : {kernel.CreateObject(row.implID), kernel.CreateObject(row.name)}) {
      ASSERT_NE(made.Get(), nullptr);
      EXPECT_EQ(made->GetImplID(), row.implID);
      EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), row.className);
      EXPECT_NE(made->GetInterface(row.iid), nullptr);
      EXPECT_EQ(made->GetInterface(999999), nullptr);
    }
    EXPECT_EQ(kernel.IsSerializable(row.implID), row.savable) << "saved data creates it by its id";
    for (AutoPtr<Core::CKernel::CImplIDIterator> ids = kernel.GetObjectsInCategory("None"); !ids->End(); ids->Next())
      EXPECT_NE(ids->GetCurrentImplID(), row.implID);
  }
}

std::size_t CountClasses(const CReflectionInfo& info, const std::string& name) {
  return static_cast<std::size_t>(
      std::count_if(info.classes.begin(), info.classes.end(), [&](const ClassDesc& c) { return c.name == name; }));
}

// Each call rebuilds the records from nothing: whatever the list held is gone, and nothing doubles.
TEST_F(GarmentModuleTest, GetReflectionInfoCalledTwiceDescribesTheLooseDataClassOnce) {
  LoadedPlugin plugin;
  auto describe = plugin.Export<GetReflectionInfoFunction>("GetReflectionInfo");
  ASSERT_NE(describe, nullptr);
  CReflectionInfo info;
  info.classes.push_back(ClassDesc("Leftover", TypeTag<int>()));
  info.interfaces.push_back(InterfaceDesc("ILeftover", 1, TypeTag<int>()));
  describe(info);
  describe(info);
  ASSERT_EQ(info.classes.size(), 1u);
  EXPECT_EQ(info.classes[0].name, "CLoosenSectionData");
  EXPECT_TRUE(info.interfaces.empty());
  EXPECT_EQ(CountClasses(kernel.GetReflectionInfo(), "CLoosenSectionData"), 1u) << "as the kernel merged it";
}

// "new" makes an empty instance and "addLooseData" appends the point it is handed, in order, both
// taken off a call frame as the script engine pushes them; the record's deleter takes it back.
TEST_F(GarmentModuleTest, TheLooseDataIsMadeAndFilledThroughTheCallFrames) {
  const CReflectionInfo& info = kernel.GetReflectionInfo();
  auto desc = std::find_if(info.classes.begin(), info.classes.end(),
                           [](const ClassDesc& c) { return c.name == "CLoosenSectionData"; });
  ASSERT_NE(desc, info.classes.end());
  EXPECT_EQ(desc->type.name, RuntimeTypeName(typeid(Mirevo::CLoosenSectionData)));
  ASSERT_EQ(desc->constructors.size(), 1u);
  EXPECT_EQ(desc->constructors[0].name, "new");
  EXPECT_TRUE(desc->constructors[0].parameters.empty());
  ASSERT_EQ(desc->methods.size(), 1u);
  const MethodDesc& add = desc->methods[0];
  EXPECT_EQ(add.name, "addLooseData");
  EXPECT_EQ(add.result.kind, TypeInfo::kVoid);
  ASSERT_EQ(add.parameters.size(), 1u);
  EXPECT_EQ(add.parameters[0].kind, TypeInfo::kNamed);
  EXPECT_EQ(add.parameters[0].name, RuntimeTypeName(typeid(CPoint3f)));

  ScriptCall make;
  void* instance = desc->constructors[0].factory(make.Push({}));
  ASSERT_NE(instance, nullptr);
  auto* data = static_cast<Mirevo::CLoosenSectionData*>(instance);
  EXPECT_TRUE(data->points.empty());
  const CPoint3f points[] = {{1, 2, 3}, {-4, 0.5f, 6}};
  for (CPoint3f point : points) {
    ScriptCall call;
    add.invoker->Invoke(instance, call.Push({&point}));
  }
  EXPECT_EQ(data->points, std::vector<CPoint3f>(std::begin(points), std::end(points)));
  desc->deleter(instance);
}

}  // namespace
