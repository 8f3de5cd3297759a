// The script-backed mold modifier through the real script engine (class id 2000), published as
// "Script.script" behind a tap that notes what passes on the proxy protocol, bound to the script
// class of a fixture plug-in loaded from a folder of its own.
#include <dlfcn.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "MoldPipelineFixture.h"
#include "Mirevo/IActionManager.h"
#include "Mirevo/IModifier.h"
#include "Mirevo/IMold.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "SceneGraphFixtures.h"
#include "ScriptEngineTap.h"
#include "Voxadel/IGrob.h"
#include "scriptfixture/MoldModifierScript.h"
#include "support/ErrorText.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using Mirevo::IMold;
using Mirevo::IMoldModifier;
using MoldModifierScriptTesting::MoldModifierScriptCall;
using Script::ScriptValue;
using ScriptTapTesting::CScriptEngineTap;
using ScriptTapTesting::Invocation;
using ScriptTapTesting::PushedValue;

constexpr ULong kModifierClass = 266663;
constexpr ULong kModifierInterface = 532105;
constexpr ULong kMoldModifierInterface = 804322;
constexpr ULong kBaseGrobClass = 737401;
constexpr ULong kSceneNodeClass = 692383;
constexpr const char* kImage =
    "<Image><Class name=\"MoldModifier\" instances=\"MirevoTesting::CMoldModifierScript\"/></Image>";

struct StubMethod {
  ULong iid;
  int n;
  const char* selector;
};

const std::vector<StubMethod> kEveryMethod = {
    {kModifierInterface, 4, "name"},
    {kModifierInterface, 5, "order"},
    {kModifierInterface, 6, "panel:viewport:"},
    {kModifierInterface, 7, "activate"},
    {kModifierInterface, 8, "deactivate"},
    {kMoldModifierInterface, 9, "apply:"},
    {kMoldModifierInterface, 10, "mold:"},
    {kMoldModifierInterface, 11, "sceneNode:"},
    {kMoldModifierInterface, 12, "actionManager:"},
    {kMoldModifierInterface, 13, "create"},
    {kMoldModifierInterface, 14, "destroy"},
    {kMoldModifierInterface, 15, "selectionChanged"},
};

// A stub of the mold modifier script class for the class id, with the methods given.
std::string ModifierStubs(ULong classID, const std::vector<StubMethod>& methods) {
  std::string text = "<Stubs><Stub classId=\"" + std::to_string(classID) + "\" class=\"MoldModifier\">";
  for (const StubMethod& method : methods)
    text += "<Method iid=\"" + std::to_string(method.iid) + "\" n=\"" + std::to_string(method.n) + "\" selector=\"" +
            method.selector + "\"/>";
  return text + "</Stub></Stubs>";
}

std::vector<std::string> Selectors(const std::vector<MoldModifierScriptCall>& calls) {
  std::vector<std::string> selectors;
  for (const MoldModifierScriptCall& call : calls) selectors.push_back(call.selector);
  return selectors;
}

std::intptr_t Address(ICommon* object) { return reinterpret_cast<std::intptr_t>(object); }

std::string NotRunLine(ULong interfaceID, int method, const char* why) {
  return "Warning: Mirevo::CSTMoldPlugin (class 266663) could not run script method " + std::to_string(method) +
         " of interface " + std::to_string(interfaceID) + ": " + why;
}
constexpr const char* kNoObject = "the engine knows no script object for it";
constexpr const char* kNoSelector = "its stub names no selector for the method";

class ScriptMoldModifierTest : public MoldPipelineTest {
protected:
  void SetUp() override {
    MoldPipelineTest::SetUp();
    kernel.RegisterDirectory(GARMENT_SCRIPT_FIXTURE_DIR);
    void* module = dlopen((std::string(GARMENT_SCRIPT_FIXTURE_DIR) + "/GarmentScriptFixture.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto function = reinterpret_cast<MoldModifierScriptTesting::MoldModifierScriptRecordFunction>(
        dlsym(module, "MoldModifierScriptRecord"));
    dlclose(module);
    ASSERT_NE(function, nullptr);
    record = function();
    AutoPtr<IScript> engine = kernel.CreateObject(2000);
    ASSERT_NE(engine.Get(), nullptr);
    tap = new CScriptEngineTap(engine);
    tap->Release();  // the creation's own reference
    ASSERT_TRUE(LoadStubs(ModifierStubs(kModifierClass, kEveryMethod)));
    kernel.GetConfigSystem()->AddPropertyObject("Script.script", static_cast<IScript*>(tap.Get()));
    record->calls.clear();
    record->answers.clear();
    record->movedSection = -1;
    logger.lines.clear();
  }
  void TearDown() override {
    pipeline = nullptr;  // its modifiers reach the engine until they end
    if (kernel.GetConfigSystem()->ExistProperty("Script.script")) kernel.GetConfigSystem()->RemoveProperty("Script.script");
    tap = nullptr;
    MoldPipelineTest::TearDown();
  }

  // Loads the image with these stubs, strictly; true when it loaded.
  bool LoadStubs(const std::string& stubs) {
    std::ofstream(Data() + "/MoldModifier.image.xml") << kImage;
    std::ofstream(Data() + "/Stubs.xml") << stubs;
    const auto* errors = tap->LoadImage("MoldModifier.image.xml", "", "Stubs.xml", Core::scriptLoadStrict);
    for (const auto& error : *errors) ADD_FAILURE() << error.file << ":" << error.line << ": " << error.text;
    return errors->empty();
  }
  AutoPtr<IMoldModifier> MakeModifier() {
    AutoPtr<IMoldModifier> made = kernel.CreateObject(kModifierClass);
    EXPECT_NE(made.Get(), nullptr);
    return made;
  }
  static IScriptProxy* AsScriptProxy(ICommon* modifier) {
    return static_cast<IScriptProxy*>(modifier->GetInterface(IScriptProxy::iid));
  }
  void Forget() {
    tap->Forget();
    record->calls.clear();
    logger.lines.clear();
  }

  AutoPtr<CScriptEngineTap> tap;
  MoldModifierScriptTesting::MoldModifierScriptRecord* record = nullptr;
};

}  // namespace

// Made by its id or its name, it names itself apart from the modifier's name, answers the proxy
// interface and the modifier's two ids with one table, and is saved by no one.
TEST_F(ScriptMoldModifierTest, MadeByClassIdOrNameItIsAScriptProxyAndAMoldModifier) {
  for (AutoPtr<ICommon> made : {kernel.CreateObject(kModifierClass), kernel.CreateObject("Mirevo::CSTMoldPlugin")}) {
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(made->GetImplID(), kModifierClass);
    EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), "CSTMoldPlugin");
    EXPECT_NE(AsScriptProxy(made), nullptr);
    ICommon* moldModifier = made->GetInterface(kMoldModifierInterface);
    ASSERT_NE(moldModifier, nullptr);
    EXPECT_EQ(made->GetInterface(kModifierInterface), moldModifier);
    EXPECT_EQ(made->GetInterface(999999), nullptr);
    EXPECT_NE(made->GetInterface(IBaseObject::iid), nullptr) << "other ids go to the object base";
  }
  EXPECT_FALSE(kernel.IsSerializable(kModifierClass));
  for (AutoPtr<Core::CKernel::CImplIDIterator> ids = kernel.GetObjectsInCategory("None"); !ids->End(); ids->Next())
    EXPECT_NE(ids->GetCurrentImplID(), kModifierClass);
}

// Each object is bound to a script object of its own from its construction to its end: the ids the
// registration wrote reach it, and the end lets it go.
TEST_F(ScriptMoldModifierTest, EachModifierIsBoundToItsOwnScriptObjectWhileItLives) {
  int before = record->liveObjects;
  {
    AutoPtr<IMoldModifier> first = MakeModifier();
    AutoPtr<IMoldModifier> second = MakeModifier();
    EXPECT_EQ(record->liveObjects, before + 2);
    IScriptProxy* proxy = AsScriptProxy(first);
    EXPECT_EQ(proxy->GetSystemID(), 1u);
    EXPECT_NE(proxy->GetStubID(), AsScriptProxy(second)->GetStubID());
    EXPECT_NE(proxy->GetComputerID(), AsScriptProxy(second)->GetComputerID());
    first->Activate();
    second->Deactivate();
    ASSERT_EQ(record->calls.size(), 2u);
    EXPECT_EQ(record->calls[0].proxy, static_cast<ICommon*>(proxy));
    EXPECT_EQ(record->calls[1].proxy, static_cast<ICommon*>(AsScriptProxy(second)));
  }
  EXPECT_EQ(record->liveObjects, before);
  EXPECT_EQ(logger.lines, std::vector<std::string>{});
}

// Every slot but IsModified pushes its arguments tagged with their interfaces' ids, invokes its
// (interface, method) once and pops its result with the tag of its type; the script method of the
// stub runs with those very objects. IsModified reaches no script.
TEST_F(ScriptMoldModifierTest, EverySlotCallsItsScriptMethodWithItsTaggedArguments) {
  AutoPtr<IMoldModifier> modifier = MakeModifier();
  AutoPtr<Voxadel::IGrob> grob = Make<Voxadel::IGrob>(kBaseGrobClass);
  AutoPtr<Mirevo::IViewport> viewport = Made<SceneGraphTesting::CRecordingViewport>();
  AutoPtr<Mirevo::ISceneGraphNode> node = Make<Mirevo::ISceneGraphNode>(kSceneNodeClass);
  Mirevo::IActionManager* manager = history;
  // Apply's target is handed as another of the mold's interfaces: the modifier asks it for the mold.
  ICommon* moldObject = mold->GetInterface(IBaseObject::iid);
  ASSERT_NE(static_cast<void*>(moldObject), static_cast<void*>(mold.Get()));
  record->answers = {{"name", ScriptValue::Text("Scripted Modifier")}, {"order", ScriptValue::Int(250)},
                     {"apply:", ScriptValue::Bool(true)}};
  struct Row {
    const char* operation;
    std::function<void()> call;
    std::vector<PushedValue> pushes;
    std::vector<Invocation> invocations;
    const char* selector;  // the stub's for the invocation; none when nothing is invoked
    std::vector<Long> pops;
  };
  const Row rows[] = {
      {"GetName", [&] { EXPECT_STREQ(modifier->GetName(), "Scripted Modifier"); }, {}, {{532105, 4}}, "name", {-7}},
      {"GetOrder", [&] { EXPECT_EQ(modifier->GetOrder(), 250); }, {}, {{532105, 5}}, "order", {-2, -4}},
      {"SetEnvironment", [&] { modifier->SetEnvironment(grob, viewport); },
       {{80, Address(grob.Get())}, {691224, Address(viewport.Get())}}, {{532105, 6}}, "panel:viewport:", {}},
      {"Create", [&] { modifier->Create(); }, {}, {{804322, 13}}, "create", {}},
      {"Destroy", [&] { modifier->Destroy(); }, {}, {{804322, 14}}, "destroy", {}},
      {"Activate", [&] { modifier->Activate(); }, {}, {{532105, 7}}, "activate", {}},
      {"Deactivate", [&] { modifier->Deactivate(); }, {}, {{532105, 8}}, "deactivate", {}},
      {"Apply (null)", [&] { EXPECT_TRUE(modifier->Apply(nullptr)); }, {{963440, 0}}, {{804322, 9}}, "apply:", {-11}},
      {"Apply (mold)", [&] { EXPECT_TRUE(modifier->Apply(moldObject)); }, {{963440, Address(mold.Get())}},
       {{804322, 9}}, "apply:", {-11}},
      {"ApplyTo", [&] { EXPECT_TRUE(modifier->ApplyTo(mold)); }, {{963440, Address(mold.Get())}}, {{804322, 9}},
       "apply:", {-11}},
      {"SetMold", [&] { modifier->SetMold(mold); }, {{963440, Address(mold.Get())}}, {{804322, 10}}, "mold:", {}},
      {"SetSceneNode", [&] { modifier->SetSceneNode(node); }, {{495698, Address(node.Get())}}, {{804322, 11}},
       "sceneNode:", {}},
      {"SetActionManager", [&] { modifier->SetActionManager(manager); }, {{310975, Address(manager)}},
       {{804322, 12}}, "actionManager:", {}},
      {"OnSelectionChanged", [&] { modifier->OnSelectionChanged(); }, {}, {{804322, 15}}, "selectionChanged", {}},
      {"IsModified", [&] { EXPECT_FALSE(modifier->IsModified()); }, {}, {}, nullptr, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.operation);
    Forget();
    EXPECT_EQ(ErrorOf(row.call), "<no error>");
    EXPECT_EQ(tap->pushes, row.pushes);
    EXPECT_EQ(tap->invocations, row.invocations);
    EXPECT_EQ(tap->pops, row.pops);
    if (row.selector == nullptr) {
      EXPECT_TRUE(record->calls.empty());
      continue;
    }
    ASSERT_EQ(Selectors(record->calls), std::vector<std::string>{row.selector});
    std::vector<const void*> objects;
    for (const PushedValue& pushed : row.pushes) objects.push_back(reinterpret_cast<const void*>(pushed.value));
    EXPECT_EQ(record->calls[0].objects, objects);
    EXPECT_EQ(record->calls[0].proxy, static_cast<ICommon*>(AsScriptProxy(modifier)));
  }
  EXPECT_TRUE(logger.lines.empty());
}

// The results are what the script answered, read as the slot's type: a text, a 16-bit order and a
// bool. An answer of another kind reads as no text, and a text as an order is an error.
TEST_F(ScriptMoldModifierTest, TheResultsAreTheScriptsAnswersReadAsTheSlotsTypes) {
  AutoPtr<IMoldModifier> modifier = MakeModifier();
  struct Row {
    const char* what;
    const char* selector;
    ScriptValue answer;
    std::function<void()> check;
    std::string error;
  };
  const Row rows[] = {
      {"a text", "name", ScriptValue::Text("Wider Hips"), [&] { EXPECT_STREQ(modifier->GetName(), "Wider Hips"); }, "<no error>"},
      {"a name as an integer", "name", ScriptValue::Int(5), [&] { EXPECT_STREQ(modifier->GetName(), ""); }, "<no error>"},
      {"no name", "name", ScriptValue(), [&] { EXPECT_STREQ(modifier->GetName(), ""); }, "<no error>"},
      {"an order", "order", ScriptValue::Int(300), [&] { EXPECT_EQ(modifier->GetOrder(), 300); }, "<no error>"},
      {"an order past 16 bits", "order", ScriptValue::Int(65536 + 120), [&] { EXPECT_EQ(modifier->GetOrder(), 120); },
       "<no error>"},
      {"an order as a text", "order", ScriptValue::Text("fast"), [&] { modifier->GetOrder(); },
       "Script method 5 of interface 532105 answered a text where an integer is expected"},
      {"applied", "apply:", ScriptValue::Bool(true), [&] { EXPECT_TRUE(modifier->Apply(nullptr)); }, "<no error>"},
      {"not applied", "apply:", ScriptValue::Bool(false), [&] { EXPECT_FALSE(modifier->Apply(nullptr)); }, "<no error>"},
      {"no answer to apply", "apply:", ScriptValue(), [&] { EXPECT_FALSE(modifier->ApplyTo(nullptr)); }, "<no error>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    record->answers = {{row.selector, row.answer}};
    EXPECT_EQ(ErrorOf(row.check), row.error);
  }
}

// When the engine cannot run a method (no stub names the class, or the stub has no selector for
// the method), the slot logs one line naming the class and the method, reads no result and answers
// nothing: no text, order 0, false.
TEST_F(ScriptMoldModifierTest, AMethodTheEngineCannotRunIsLoggedAndAnswersNothing) {
  struct Row {
    const char* what;
    std::string stubs;
    const char* why;
  };
  const Row rows[] = {
      {"no stub for the class", ModifierStubs(4242, kEveryMethod), kNoObject},
      {"no selectors for the slots", ModifierStubs(kModifierClass, {{kModifierInterface, 9, "activate"}}), kNoSelector},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(LoadStubs(row.stubs));
    record->answers = {{"name", ScriptValue::Text("Unreached")}, {"order", ScriptValue::Int(7)},
                       {"apply:", ScriptValue::Bool(true)}};
    AutoPtr<IMoldModifier> modifier = MakeModifier();
    Forget();
    EXPECT_STREQ(modifier->GetName(), "");
    EXPECT_EQ(modifier->GetOrder(), 0);
    EXPECT_FALSE(modifier->Apply(nullptr));
    modifier->Activate();
    EXPECT_TRUE(tap->pops.empty());
    EXPECT_TRUE(record->calls.empty());
    EXPECT_EQ(logger.lines, (std::vector<std::string>{NotRunLine(532105, 4, row.why), NotRunLine(532105, 5, row.why),
                                                      NotRunLine(804322, 9, row.why), NotRunLine(532105, 7, row.why)}));
  }
}

// In a pipeline the script's apply moves a section of the mold it is handed, the evaluated copy:
// an evaluation, full (auto update switched off and on) or incremental (a section marked changed
// and the working mold drawn), shows the move in the evaluated mold and in the strips both molds
// share, while the working mold keeps its shape.
TEST_F(ScriptMoldModifierTest, InAPipelineTheScriptsApplyMovesASectionThatEvaluationShows) {
  constexpr std::uint16_t kMoved = 1;
  const CPoint3f shift(0.5f, -2.0f, 3.0f);
  struct Row {
    const char* evaluation;
    std::function<void()> evaluate;
    const char* sent;
  };
  const Row rows[] = {
      {"full",
       [&] {
         pipeline->SetAutoUpdate(false);
         pipeline->SetAutoUpdate(true);
       },
       "ForceEvaluate"},
      {"incremental",
       [&] {
         Working().SetSectionChanged(kMoved, true);
         Working().SetDirty(true);
         DrawWorking();
       },
       "UpdateFabricPipeline"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.evaluation);
    pipeline = Make<Mirevo::IMoldPipeline>(kPipelineClass);
    As<Mirevo::INotifyGenerator>(pipeline)->ConnectObject(heard);
    SetSmallTorso();
    AutoPtr<IMoldModifier> modifier = MakeModifier();
    record->calls.clear();
    pipeline->AddModifier(modifier);
    pipeline->SetActiveModifier(modifier);
    ASSERT_EQ(Selectors(record->calls),
              (std::vector<std::string>{"mold:", "sceneNode:", "actionManager:", "create", "activate"}));
    EXPECT_EQ(record->calls[0].objects, std::vector<const void*>{static_cast<ICommon*>(&Working())});

    const std::vector<CPoint3f> loaded = Points(Working(), kMoved);
    record->calls.clear();
    record->movedSection = kMoved;
    record->shift = shift;
    record->answers = {{"apply:", ScriptValue::Bool(true)}};
    heard->names.clear();
    row.evaluate();
    ASSERT_EQ(Selectors(record->calls), std::vector<std::string>{"apply:"});
    EXPECT_EQ(record->calls[0].objects, std::vector<const void*>{static_cast<ICommon*>(&Evaluated())});
    EXPECT_EQ(heard->names, std::vector<std::string>{row.sent});

    std::vector<CPoint3f> moved;
    for (const CPoint3f& p : loaded) moved.emplace_back(p.x + shift.x, p.y + shift.y, p.z + shift.z);
    EXPECT_EQ(Points(Evaluated(), kMoved), moved);
    EXPECT_EQ(Points(Working(), kMoved), loaded) << "the working mold keeps its shape";
    int vertices = 0;
    for (std::uint16_t s = 0; s < Working().GetNumStrips(); ++s) {
      Mirevo::IStrip& strip = *Working().GetStrip(s);
      for (std::uint16_t i = 0; i < strip.GetNumVertices(); ++i) {
        std::uint32_t code = strip.GetVertexCode(i);
        bool onAPointOfTheSection = (code & Mirevo::kSectionPointBit) != 0 && Mirevo::CodeSection(code) == kMoved &&
                                    Mirevo::CodePosition(code) % 1024 == 0;
        if (!onAPointOfTheSection) continue;
        EXPECT_EQ(strip.GetVertexPosition(i), moved.at(Mirevo::CodePoint(code))) << "strip " << s << ", vertex " << i;
        ++vertices;
      }
    }
    EXPECT_GT(vertices, 0);
    record->movedSection = -1;
  }
}
