// What the viewport library shows scripts, as the kernel holds it after loading the library: the
// enumerations, the 3D event structure and the camera class, called through Core's call frame and
// through the script engine's evaluator.
#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Mirevo/IViewport.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"
#include "Reflection.h"
#include "ScriptTestSupport.h"
#include "kernel/ScriptCall.h"

namespace {

using namespace Varnoth;
using Math::CMatrix4f;
using Math::CPoint3f;
using Math::CPoint4f;
using Math::CTransformf;
using Mirevo::CViewportCamera;

// ==== A camera that notes which of its overridable operations were reached ====

class CNotingCamera : public CViewportCamera {
public:
  // The comma operator runs Note before the base version, so the operation the caller reached is
  // the first note, even if the base version calls other overridables and adds more. The qualified
  // base call avoids dispatching back into this override. In the getters the comma yields the
  // base's answer, references included.
  void SetViewMatrix(const CTransformf& view) override { Note("SetViewMatrix"), CViewportCamera::SetViewMatrix(view); }
  const CTransformf& GetViewMatrix() const override { return Note("GetViewMatrix"), CViewportCamera::GetViewMatrix(); }
  const CMatrix4f& GetProjectionMatrix() const override {
    return Note("GetProjectionMatrix"), CViewportCamera::GetProjectionMatrix();
  }
  void SetPosition(const CPoint3f& p) override { Note("SetPosition", p.x, p.y, p.z), CViewportCamera::SetPosition(p); }
  CPoint3f GetPosition() const override { return Note("GetPosition"), CViewportCamera::GetPosition(); }
  // Only the x of eye, target and up is noted, enough to tell the three points apart. Eye (4,5,6),
  // target (1,2,3) and up (0,1,0) give "LookAt 4 1 0".
  void LookAt(const CPoint3f& eye, const CPoint3f& target, const CPoint3f& up) override {
    Note("LookAt", eye.x, target.x, up.x), CViewportCamera::LookAt(eye, target, up);
  }
  CPoint3f GetView() const override { return Note("GetView"), CViewportCamera::GetView(); }
  CPoint3f GetSide() const override { return Note("GetSide"), CViewportCamera::GetSide(); }
  CPoint3f GetUp() const override { return Note("GetUp"), CViewportCamera::GetUp(); }
  void SetProjectionType(Math::ProjectionType type) override {
    Note("SetProjectionType", static_cast<float>(type)), CViewportCamera::SetProjectionType(type);
  }
  Math::ProjectionType GetProjectionType() const override {
    return Note("GetProjectionType"), CViewportCamera::GetProjectionType();
  }
  void SetProjection(float l, float r, float b, float t, float n, float f) override {
    Note("SetProjection", l, r, b, t, n, f), CViewportCamera::SetProjection(l, r, b, t, n, f);
  }
  void SetProjection(float fov, float aspect, float n, float f) override {
    Note("SetProjection", fov, aspect, n, f), CViewportCamera::SetProjection(fov, aspect, n, f);
  }
  void SetNearPlane(float v) override { Note("SetNearPlane", v), CViewportCamera::SetNearPlane(v); }
  void SetFarPlane(float v) override { Note("SetFarPlane", v), CViewportCamera::SetFarPlane(v); }
  void SetAspectRatio(float v) override { Note("SetAspectRatio", v), CViewportCamera::SetAspectRatio(v); }
  void SetFov(float v) override { Note("SetFov", v), CViewportCamera::SetFov(v); }
  void SetZoom(float v) override { Note("SetZoom", v), CViewportCamera::SetZoom(v); }
  float GetNearPlane() const override { return Note("GetNearPlane"), CViewportCamera::GetNearPlane(); }
  float GetFarPlane() const override { return Note("GetFarPlane"), CViewportCamera::GetFarPlane(); }
  float GetAspectRatio() const override { return Note("GetAspectRatio"), CViewportCamera::GetAspectRatio(); }
  float GetFov() const override { return Note("GetFov"), CViewportCamera::GetFov(); }
  float GetZoom() const override { return Note("GetZoom"), CViewportCamera::GetZoom(); }
  float GetTop() const override { return Note("GetTop"), CViewportCamera::GetTop(); }
  float GetBottom() const override { return Note("GetBottom"), CViewportCamera::GetBottom(); }
  float GetLeft() const override { return Note("GetLeft"), CViewportCamera::GetLeft(); }
  float GetRight() const override { return Note("GetRight"), CViewportCamera::GetRight(); }
  // Only the count is noted. Whether the planes argument arrived is checked by what the base
  // version writes through it.
  void GetFrustumPlanes(const CMatrix4f& clip, int32_t count, CPoint4f* planes) const override {
    Note("GetFrustumPlanes", static_cast<float>(count)), CViewportCamera::GetFrustumPlanes(clip, count, planes);
  }

  // Mutable because the const getters note themselves too. Notes pile up until a test clears them,
  // so a test that reads the first one has to clear before its call.
  mutable std::vector<std::string> notes;

private:
  // "name a b ...": which operation, with the numbers it was given.
  template <class... F>
  int Note(const char* name, F... values) const {
    // Default stream formatting drops trailing zeros: 60.0f is noted as "60" and 0.5f as "0.5",
    // the spelling the expected notes use.
    std::ostringstream line;
    line << name;
    ((line << ' ' << values), ...);
    notes.push_back(line.str());
    return 0;
  }
};

// ==== Fixture: the kernel with the engine, the fixture script classes and the viewport library ====

// A reflected class of the test's own that hands the test's camera to scripts ("TestCameras camera"),
// so that what a script does to a camera can be looked at from here.
CViewportCamera* g_scriptCamera = nullptr;
// Takes no receiver, so a script calls it on the class itself. It dereferences the global
// unchecked, so it may run only while a fixture has the pointer set. It returns a base reference,
// and the noting overrides are still reached by virtual dispatch.
CViewportCamera& ScriptCamera() { return *g_scriptCamera; }

// Each test gets a fresh fixture from gtest, hence a camera with no notes and with its default
// projection. Tests either look up the kernel's records and invoke them by hand, or run script
// text and read back the recorder or the camera's notes.
class ViewportReflectionTest : public ScriptTest {
protected:
  // The base SetUp comes first, since the steps below use the run root, the kernel and the engine.
  // The library has to be registered before a test looks up a description or runs a script that
  // names its classes.
  void SetUp() override {
    ScriptTest::SetUp();
    ASSERT_TRUE(LoadRecorder());
    engine->Start();
    std::filesystem::path library = root / "viewport";
    std::filesystem::create_directories(library);
    // The built library is linked into a directory of its own, so that registering the directory
    // offers the kernel this one file. create_symlink throws if the name already exists, so the
    // root must be new for each test.
    std::filesystem::create_symlink(VIEWPORT_LIBRARY, library / "Viewport.so");
    kernel.RegisterDirectory(library.c_str());
    ClassDesc cameras("TestCameras", TypeTag<CNotingCamera>());
    cameras.AddMethod("camera", &ScriptCamera);
    // The class is added straight to the kernel's reflection records, beside those the library
    // brought, which is how script text can name TestCameras without a second library.
    kernel.GetReflectionInfo().classes.push_back(cameras);
    g_scriptCamera = &camera;
    // Drops whatever start-up sent to the recorder, so that Echoed sees only what the test itself
    // caused.
    record->sends.clear();
  }
  // The global is cleared after the base has torn down, so the pointer still holds during that
  // step; the camera is a fixture member and outlives both.
  void TearDown() override {
    ScriptTest::TearDown();
    g_scriptCamera = nullptr;
  }

  // Returns the first record with that name, as a reference into the kernel's own list, valid only
  // as long as that list is left alone. A missing class throws, which gtest reports as a failure
  // carrying the name.
  const ClassDesc& Described(const std::string& name) {
    for (const ClassDesc& desc : kernel.GetReflectionInfo().classes)
      if (desc.name == name) return desc;
    throw std::invalid_argument("Nothing describes " + name);
  }
  // Entries count from 1, as in the order test's trace: Method(4) reads methods[3], SetPosition.
  // Entry 0 would wrap to a huge index, which at() rejects with an exception.
  const MethodDesc& Method(std::size_t entry) { return Described("CViewportCamera").methods.at(entry - 1); }

  // "" when the text ran, else the error.
  std::string Run(const std::string& text) {
    // Success is judged by the error text alone; what Execute returns is not looked at.
    std::string error;
    engine->Execute(text.c_str(), nullptr, error);
    return error;
  }
  // What the recorder was handed last.
  std::string Echoed() const {
    // Strips the recorder's prefix from its newest line: "RecorderClass echo: 45.000000" gives
    // "45.000000". With no line, or a last line that is no echo, the answer is empty, so an empty
    // result does not prove that an echo took place.
    const std::string prefix = "RecorderClass echo: ";
    if (record->sends.empty() || record->sends.back().rfind(prefix, 0) != 0) return "";
    return record->sends.back().substr(prefix.size());
  }

  CNotingCamera camera;
};

// What the records should say of one type.
struct Type {
  // As the rows below use it, the qualifier is 0 for a value, 1 for a pointer and 3 for a const
  // reference. The name is filled in only for named kinds; built-in ones are told apart by kind.
  ULong kind;
  ULong qualifier;
  std::string name;
};
// Compares an expected Type on the left with a kernel record on the right, which is why the type
// checks below pass the expectation first.
bool operator==(const Type& a, const TypeInfo& b) { return a.kind == b.kind && a.qualifier == b.qualifier && a.name == b.name; }
// Lets gtest print a mismatch as kind, qualifier and name instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Type& t) { return out << t.kind << "," << t.qualifier << " " << t.name; }

template <class T>
Type Named(ULong qualifier) {
  // The name comes from the C++ type itself, not from a spelled-out string, so renaming or moving
  // a class changes expectation and record together.
  return {TypeInfo::kNamed, qualifier, RuntimeTypeName(typeid(T))};
}
const Type kVoid{0, 0, ""};
const Type kFloat{9, 0, ""};

// ==== The records ====

TEST_F(ViewportReflectionTest, BothEnumerationsHaveThePublishedValuesUnderTheirTypes) {
  struct Row {
    std::string name;
    std::string typeName;
    std::vector<std::pair<std::string, Long>> values;
  };
  const Row rows[] = {
      {"ViewportMode",
       RuntimeTypeName(typeid(Mirevo::ViewportMode)),
       {{"Orbit", 0}, {"Pan", 1}, {"Zoom", 2}, {"Selection", 4}, {"Move", 5}, {"ZoomRectangle", 6}, {"Creation", 7}, {"None", 10}}},
      {"ProjectionType", RuntimeTypeName(typeid(Math::ProjectionType)), {{"Conic", 0}, {"Ortho", 1}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Enumerations hang on class records, so every class is searched and all matches are kept.
    // Stopping at the first would hide a second record of the same enumeration.
    std::vector<const EnumDesc*> found;
    for (const ClassDesc& desc : kernel.GetReflectionInfo().classes)
      for (const EnumDesc& enumeration : desc.enums)
        if (enumeration.name == row.name) found.push_back(&enumeration);
    // A fatal check, because found[0] is read next and would not exist if nothing matched.
    ASSERT_EQ(found.size(), 1u) << "the engine finds an enumeration by its type: one record of it";
    EXPECT_EQ(found[0]->type.name, row.typeName);
    std::vector<std::pair<std::string, Long>> values;
    for (const EnumValueDesc& value : found[0]->values) values.emplace_back(value.name, value.value);
    // The vectors are compared in order, so a value that is missing, renumbered or moved fails.
    // The gaps count too: ViewportMode has nothing at 3, 8 or 9.
    EXPECT_EQ(values, row.values);
  }
}

TEST_F(ViewportReflectionTest, TheEventStructurePublishesItsFieldsAtTheirRealOffsets) {
  using Mirevo::ViewportEvent3D;
  const ClassDesc& event = Described("viewportEvent3D");
  // Size and offsets are taken from the header as this test compiles it and compared with what the
  // library recorded, so the two must agree on the layout for a script to read the right bytes.
  EXPECT_EQ(event.instanceSize, sizeof(ViewportEvent3D));
  EXPECT_EQ(event.type.name, RuntimeTypeName(typeid(ViewportEvent3D)));
  struct Field {
    std::string name;
    ULong offset;
    Type type;
  };
  const Field fields[] = {{"type", offsetof(ViewportEvent3D, type), {2, 0, ""}},
                          {"eventType", offsetof(ViewportEvent3D, eventType), {14, 0, ""}},
                          {"event", offsetof(ViewportEvent3D, event), Named<Tactor::LogicEvent>(1)},
                          {"viewport", offsetof(ViewportEvent3D, viewport), Named<Mirevo::IViewport>(1)}};
  // Must hold before the loop, which indexes the members by the expected fields.
  ASSERT_EQ(event.members.size(), std::size(fields));
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    SCOPED_TRACE(fields[i].name);
    EXPECT_EQ(event.members[i].name, fields[i].name);
    EXPECT_EQ(event.members[i].offset, fields[i].offset);
    EXPECT_EQ(fields[i].type, event.members[i].type);
  }

  // "new" makes an empty event, and the record's deleter takes it back.
  ASSERT_EQ(event.constructors.size(), 1u);
  EXPECT_EQ(event.constructors[0].name, "new");
  EXPECT_TRUE(event.constructors[0].parameters.empty());
  ScriptCall call;
  // The factory reads its arguments from a call frame even when it has none, hence the empty Push.
  // It gives back an untyped pointer, so the cast must name the class the record describes.
  auto* made = static_cast<ViewportEvent3D*>(event.constructors[0].factory(call.Push({})));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->eventType, "");
  EXPECT_EQ(made->type, 0);
  EXPECT_EQ(made->event, nullptr);
  EXPECT_EQ(made->viewport, nullptr);
  // The checks since the null test are EXPECTs, which carry on after a failure, so the event is
  // given back even when a field is wrong. It must not be touched after this.
  event.deleter(made);
}

TEST_F(ViewportReflectionTest, TheCameraPublishesItsConstructorsAndItsOperationsInOrder) {
  using Math::ProjectionType;
  const ClassDesc& desc = Described("CViewportCamera");
  EXPECT_EQ(desc.type.name, RuntimeTypeName(typeid(CViewportCamera)));
  // The order counts here as well: index 0 is the constructor without parameters, index 1 the one
  // that takes a const camera reference. The fatal checks guard the indexing.
  ASSERT_EQ(desc.constructors.size(), 2u);
  EXPECT_TRUE(desc.constructors[0].parameters.empty()) << "the default camera";
  ASSERT_EQ(desc.constructors[1].parameters.size(), 1u) << "the copy";
  EXPECT_EQ(Named<CViewportCamera>(3), desc.constructors[1].parameters[0]);

  const Type transform = Named<CTransformf>(3), matrix = Named<CMatrix4f>(3), point = Named<CPoint3f>(3);
  // The same class appears with two qualifiers: GetPosition hands out a point by value, qualifier
  // 0, while SetPosition takes a const reference, qualifier 3.
  const Type pointValue = Named<CPoint3f>(0), projection = Named<ProjectionType>(0);
  struct Row {
    std::string name;
    Type result;
    std::vector<Type> parameters;
  };
  // Position is part of what is checked, because the tests below pick operations by entry number.
  // It also separates the two SetProjection overloads: four floats at entry 12, six at entry 13.
  // Inserting a row shifts the numbers of all that follow.
  const Row rows[] = {
      {"SetViewMatrix", kVoid, {transform}},
      {"GetViewMatrix", transform, {}},
      {"GetProjectionMatrix", matrix, {}},
      {"SetPosition", kVoid, {point}},
      {"GetPosition", pointValue, {}},
      {"LookAt", kVoid, {point, point, point}},
      {"GetView", pointValue, {}},
      {"GetSide", pointValue, {}},
      {"GetUp", pointValue, {}},
      {"SetProjectionType", kVoid, {projection}},
      {"GetProjectionType", projection, {}},
      {"SetProjection", kVoid, {kFloat, kFloat, kFloat, kFloat}},
      {"SetProjection", kVoid, {kFloat, kFloat, kFloat, kFloat, kFloat, kFloat}},
      {"SetNearPlane", kVoid, {kFloat}},
      {"SetFarPlane", kVoid, {kFloat}},
      {"SetAspectRatio", kVoid, {kFloat}},
      {"SetFov", kVoid, {kFloat}},
      {"SetZoom", kVoid, {kFloat}},
      {"GetNearPlane", kFloat, {}},
      {"GetFarPlane", kFloat, {}},
      {"GetAspectRatio", kFloat, {}},
      {"GetFov", kFloat, {}},
      {"GetZoom", kFloat, {}},
      {"GetTop", kFloat, {}},
      {"GetBottom", kFloat, {}},
      {"GetLeft", kFloat, {}},
      {"GetRight", kFloat, {}},
      {"GetFrustumPlanes", kVoid, {matrix, {2, 0, ""}, Named<CPoint4f>(1)}},
      {"CenterBBox", kVoid, {point, point, {8, 0, ""}}},
      {"GetWindowWidth", kFloat, {}},
      {"GetWindowHeight", kFloat, {}},
  };
  ASSERT_EQ(desc.methods.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const MethodDesc& method = desc.methods[i];
    SCOPED_TRACE(std::to_string(i + 1) + " " + rows[i].name);
    EXPECT_EQ(method.name, rows[i].name);
    EXPECT_FALSE(method.reserved);
    EXPECT_NE(method.invoker.Get(), nullptr);
    EXPECT_EQ(rows[i].result, method.result);
    // Fatal, as the next loop indexes both lists. It ends the whole test, so later rows go
    // unchecked once a parameter count is wrong.
    ASSERT_EQ(method.parameters.size(), rows[i].parameters.size());
    for (std::size_t p = 0; p < rows[i].parameters.size(); ++p) EXPECT_EQ(rows[i].parameters[p], method.parameters[p]) << p;
  }
}

// ==== Calls through Core's call frame ====

// Entries 1 to 28 are bound to the overridable operations: a derived camera's override is reached,
// with its arguments in order (the first parameter on top of the frame).
TEST_F(ViewportReflectionTest, TheFirst28EntriesReachADerivedCamerasOverrides) {
  CTransformf view = CTransformf::Identity();
  // A copy, not a reference: the rows change the camera's projection before entry 28 runs, and the
  // comparison at the end has to use the same matrix as that call.
  CMatrix4f clip = camera.GetProjectionMatrix();
  CPoint3f p1{1, 2, 3}, p2{4, 5, 6}, p3{0, 1, 0};
  Math::ProjectionType ortho = Math::Ortho;
  float a = 60, b = 2, c = 0.5f, d = 100, e = -1, f = 1;
  int32_t count = 6;
  CPoint4f planes[6];
  // The frame carries the address of each argument, so a pointer argument needs a variable of its
  // own: the word holds the address of planesAt, which in turn points at the array.
  CPoint4f* planesAt = planes;
  struct Row {
    std::size_t entry;
    std::vector<void*> arguments;
    std::string note;
  };
  // Arguments are listed in declaration order and given by address, so the locals above must
  // outlive the loop. The rows share one camera and its state builds up, but the checks look only
  // at the notes, which are cleared before each call.
  const std::vector<Row> rows = {
      {1, {&view}, "SetViewMatrix"},
      {2, {}, "GetViewMatrix"},
      {3, {}, "GetProjectionMatrix"},
      {4, {&p1}, "SetPosition 1 2 3"},
      {5, {}, "GetPosition"},
      {6, {&p2, &p1, &p3}, "LookAt 4 1 0"},
      {7, {}, "GetView"},
      {8, {}, "GetSide"},
      {9, {}, "GetUp"},
      {10, {&ortho}, "SetProjectionType 1"},
      {11, {}, "GetProjectionType"},
      {12, {&a, &b, &c, &d}, "SetProjection 60 2 0.5 100"},
      {13, {&e, &f, &e, &f, &c, &d}, "SetProjection -1 1 -1 1 0.5 100"},
      {14, {&c}, "SetNearPlane 0.5"},
      {15, {&d}, "SetFarPlane 100"},
      {16, {&b}, "SetAspectRatio 2"},
      {17, {&a}, "SetFov 60"},
      {18, {&b}, "SetZoom 2"},
      {19, {}, "GetNearPlane"},
      {20, {}, "GetFarPlane"},
      {21, {}, "GetAspectRatio"},
      {22, {}, "GetFov"},
      {23, {}, "GetZoom"},
      {24, {}, "GetTop"},
      {25, {}, "GetBottom"},
      {26, {}, "GetLeft"},
      {27, {}, "GetRight"},
      {28, {&clip, &count, &planesAt}, "GetFrustumPlanes 6"},
  };
  for (const Row& row : rows) {
    const MethodDesc& method = Method(row.entry);
    SCOPED_TRACE(std::to_string(row.entry) + " " + method.name);
    ASSERT_EQ(method.parameters.size(), row.arguments.size());
    camera.notes.clear();
    ScriptCall call;
    CallFrame* frame = call.Push({});
    // The frame as the engine lays it out: the last argument lowest, the first on top.
    std::vector<void*> words(row.arguments.size() * CallFrame::kWordsPerArgument, nullptr);
    // Fills the words backwards. For LookAt, with W words per argument, eye goes to word 2W,
    // target to W and up to 0; the remaining words of each argument stay null.
    for (std::size_t i = 0; i < row.arguments.size(); ++i)
      words[(row.arguments.size() - 1 - i) * CallFrame::kWordsPerArgument] = row.arguments[i];
    // The frame only points at the words, so the vector has to live until Invoke returns. The top
    // is the word count, 0 for an operation without arguments.
    frame->argumentWords = words.data();
    frame->top = static_cast<Long>(words.size());
    method.invoker->Invoke(&camera, frame);
    ASSERT_FALSE(camera.notes.empty());
    // Only the first note is compared, since the base version may reach further overridables and
    // add notes of its own.
    EXPECT_EQ(camera.notes.front(), row.note);
  }
  // The frustum planes were written where the pointer argument pointed.
  CPoint4f expected[6];
  // The qualified call skips the override and gives the expected planes directly. Comparing the
  // last of the six shows that the write reached the end of the array.
  camera.CViewportCamera::GetFrustumPlanes(clip, 6, expected);
  EXPECT_EQ(planes[5].w, expected[5].w);
}

TEST_F(ViewportReflectionTest, ResultsComeBackAsTheCameraAnswersThem) {
  CViewportCamera plain;
  // Eye, target and projection numbers are all unlike one another, so swapped components or
  // entries bound to the wrong getter are likely to show.
  plain.LookAt({3, 4, -5}, {0, 1, 0}, {0, 1, 0});
  plain.SetProjection(50, 1.5f, 2, 80);

  // Points come back as three floats.
  struct PointRow {
    std::size_t entry;
    CPoint3f expected;
  };
  const PointRow points[] = {{5, plain.GetPosition()}, {7, plain.GetView()}, {8, plain.GetSide()}, {9, plain.GetUp()}};
  // Ties the expectations to a known number, the eye's z. Without it the rows would only compare
  // the camera with itself.
  EXPECT_FLOAT_EQ(points[0].expected.z, -5.0f);
  for (const PointRow& row : points) {
    SCOPED_TRACE(Method(row.entry).name);
    ScriptCall call;
    Method(row.entry).invoker->Invoke(&plain, call.Push({}));
    const CPoint3f answered = call.Result<CPoint3f>();
    // Exact comparison is right here: both sides come from the same getter on an unchanged camera,
    // with no arithmetic in between.
    EXPECT_EQ(answered.x, row.expected.x);
    EXPECT_EQ(answered.y, row.expected.y);
    EXPECT_EQ(answered.z, row.expected.z);
  }
  // Floats and enumerations by value, references as the camera's own address.
  struct Row {
    std::size_t entry;
    float expected;
  };
  // Near 2, far 80 and aspect 1.5 are the numbers given to SetProjection; zoom 1 is the default,
  // which nothing here has set. The others are asked of the camera directly.
  const Row floats[] = {{19, 2}, {20, 80}, {21, 1.5f}, {22, plain.GetFov()}, {23, 1}, {24, plain.GetTop()},
                        {25, plain.GetBottom()}, {26, plain.GetLeft()}, {27, plain.GetRight()},
                        {30, plain.GetWindowWidth()}, {31, plain.GetWindowHeight()}};
  for (const Row& row : floats) {
    SCOPED_TRACE(Method(row.entry).name);
    ScriptCall call;
    Method(row.entry).invoker->Invoke(&plain, call.Push({}));
    EXPECT_EQ(call.Result<float>(), row.expected);
  }
  plain.SetProjectionType(Math::Ortho);
  ScriptCall type, view, projection;
  Method(11).invoker->Invoke(&plain, type.Push({}));
  EXPECT_EQ(type.Result<Math::ProjectionType>(), Math::Ortho);
  Method(2).invoker->Invoke(&plain, view.Push({}));
  // A reference result is read as a pointer. Equal addresses show that the script side sees the
  // camera's own matrix and not a copy, so it is good only while the camera lives.
  EXPECT_EQ(view.Result<const CTransformf*>(), &plain.GetViewMatrix());
  Method(3).invoker->Invoke(&plain, projection.Push({}));
  EXPECT_EQ(projection.Result<const CMatrix4f*>(), &plain.GetProjectionMatrix());

  // CenterBBox is called as it is: a box framed moves the navigation target to its centre.
  CPoint3f low{-1, -1, -1}, high{3, 1, 1};
  bool adjust = true;
  ScriptCall frame;
  Method(29).invoker->Invoke(&plain, frame.Push({&low, &high, &adjust}));
  // What framing does may depend on the camera's state, so this one repeats the steps plain went
  // through, Ortho included, before the direct call. A setter added to plain above has to be added
  // here too.
  CViewportCamera framed;
  framed.LookAt({3, 4, -5}, {0, 1, 0}, {0, 1, 0});
  framed.SetProjection(50, 1.5f, 2, 80);
  framed.SetProjectionType(Math::Ortho);
  framed.CenterBBox(low, high, true);
  EXPECT_EQ(plain.GetPosition().x, framed.GetPosition().x);
  EXPECT_EQ(plain.GetNearPlane(), framed.GetNearPlane());
}

// ==== Scripts ====

TEST_F(ViewportReflectionTest, ScriptsMakeCamerasAndEventsAndCallTheirOperations) {
  struct Row {
    std::string text;
    std::string echoed;
  };
  // The rows run in order and share script variables, so they cannot be reordered. The copy keeps
  // 45 after cam goes to 30, which shows it is separate. The window width of 4 follows from the
  // row before it, whose left and right are -2 and 2.
  const Row rows[] = {
      {"cam := CViewportCamera new. cam SetFov: 45. Recorder echo: cam GetFov", "45.000000"},
      {"copy := CViewportCamera new: cam. cam SetFov: 30. Recorder echo: copy GetFov", "45.000000"},
      {"cam SetProjectionType: #Ortho. Recorder echo: cam GetProjectionType", "1"},
      {"cam SetProjectionType: #Conic. Recorder echo: cam GetProjectionType", "0"},
      {"cam SetProjection: 60 with: 2 with: 1 with: 100. Recorder echo: cam GetAspectRatio", "2.000000"},
      {"cam SetProjection: -2 with: 2 with: -1 with: 1 with: 1 with: 50. Recorder echo: cam GetFarPlane", "50.000000"},
      {"Recorder echo: cam GetWindowWidth", "4.000000"},
      {"ev := viewportEvent3D new. Recorder echo: ev type", "0"},
      {"Recorder echo: ev viewport", "nil"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // Cleared for each row, so an echo left by the previous one cannot pass for this row's answer.
    record->sends.clear();
    EXPECT_EQ(Run(row.text), "");
    EXPECT_EQ(Echoed(), row.echoed);
  }
}

// A script that reaches the test's camera goes through the overrides, and a symbol is the
// enumeration's value.
TEST_F(ViewportReflectionTest, ScriptCallsReachTheCamerasOverrides) {
  struct Row {
    std::string text;
    std::string note;  // the first operation reached
  };
  // SetProjection gets four different numbers, so the note also proves their order. The zoom set
  // in the fourth row is what the last row echoes.
  const Row rows[] = {
      {"TestCameras camera SetProjectionType: #Ortho", "SetProjectionType 1"},
      {"TestCameras camera SetFov: 70", "SetFov 70"},
      {"TestCameras camera SetProjection: 1 with: 2 with: 3 with: 4", "SetProjection 1 2 3 4"},
      {"TestCameras camera SetZoom: 3", "SetZoom 3"},
      {"Recorder echo: TestCameras camera GetZoom", "GetZoom"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    camera.notes.clear();
    EXPECT_EQ(Run(row.text), "");
    ASSERT_FALSE(camera.notes.empty());
    EXPECT_EQ(camera.notes.front(), row.note);
  }
  // Reads the echo of the last row, so the GetZoom row must stay last and after SetZoom: 3.
  EXPECT_EQ(Echoed(), "3.000000");
  // The first row's Ortho still holds after the later calls, so the setter changed the camera
  // besides being noted.
  EXPECT_EQ(camera.GetProjectionType(), Math::Ortho);
}

// Values that make no projection, typed by a script, leave a projection matrix and a viewing
// rectangle without NaN or infinity.
TEST_F(ViewportReflectionTest, ScriptValuesThatMakeNoProjectionLeaveNoNaN) {
  // Each row takes away something a projection divides by or needs: an angle of 0 or 180, near
  // equal to far or beyond it, no width between left and right, a zero zoom or aspect, or numbers
  // near the limits of a float.
  const std::string rows[] = {
      "cam SetFov: 0",
      "cam SetFov: 180",
      "cam SetNearPlane: 5. cam SetFarPlane: 5",
      "cam SetNearPlane: 0",
      "cam SetAspectRatio: 0",
      "cam SetZoom: 0",
      "cam SetProjection: 0 with: 0 with: 0 with: 0",
      "cam SetProjection: 90 with: 1 with: 10 with: 1",
      "cam SetProjection: 1 with: 1 with: -1 with: 1 with: 1 with: 10",
      "cam SetProjectionType: #Ortho. cam SetProjection: 0 with: 0 with: 0 with: 0 with: 0 with: 0",
      "cam SetProjectionType: #Ortho. cam SetZoom: 0. cam SetAspectRatio: -1",
      "cam SetProjection: 1e30 with: 1e30 with: 1e-30 with: 1e30",
  };
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    // All rows work on one camera, so it is put back to a sound conic projection first. Otherwise
    // a zero zoom or an Ortho type left by one row would decide the outcome of the next.
    camera.SetProjectionType(Math::Conic);
    camera.SetZoom(1);
    camera.SetProjection(60, 1.5f, 1, 100);
    // The script must also finish without an error: bad numbers are expected to be taken, not
    // refused.
    EXPECT_EQ(Run("cam := TestCameras camera. " + row), "");
    const CMatrix4f& matrix = camera.GetProjectionMatrix();
    // All sixteen entries are checked, and isfinite is false for NaN and for either infinity.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(matrix.m[i][j])) << i << "," << j;
    for (float side : {camera.GetLeft(), camera.GetRight(), camera.GetTop(), camera.GetBottom()})
      EXPECT_TRUE(std::isfinite(side));
  }
}

}  // namespace
