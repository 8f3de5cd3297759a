// The GUI's frame beside a bare GL loop: 10,000 small quads in four looks (2,500 each) drawn
// through the window manager, loaded from its shipped file with the quads in four panels under
// it, and the same quads drawn by plain GL on the same kind of off-screen context (EGL). Prints
// how many times the bare loop's frame time the GUI's frame takes, for an empty GUI and for the
// quads. Built, never run by the tests.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "InputTestKelm.h"
#include "Kelm/IKelmSubSystem.h"
#include "Kelm/ResourceManager.h"
#include "Kernel.h"
#include "RenderSystem.h"
#include "VirtualFileSystem.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "benchmarks/BareGL.h"

namespace {

using namespace Varnoth;

constexpr int kQuads = 10000;
constexpr int kLooks = 4;
constexpr int kQuadsPerLook = kQuads / kLooks;
constexpr int kSide = 6;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr ULong kFolderFileSystem = 500;
constexpr ULong kGrobManager = 737427;

const float kColours[kLooks][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};

// Quad i's top-left corner, spread over the screen.
int QuadX(int i) { return (i * 7) % (kWidth - 8); }
int QuadY(int i) { return (i * 13) % (kHeight - 8); }

// A transparent panel holding the quads of one look, each with the GUI's place and flags written
// out (a component per quad would take the load past its element limit).
std::string LookPanel(int look) {
  const float* c = kColours[look];
  const std::string colour = std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + " 1";
  const std::string flags = R"(<P n="qOrientation" t="q" v="0 0 0 1"/><P n="LocalState.bVisible" t="b" v="true"/>)"
                            R"(<P n="LocalState.bSelectable" t="b" v="false"/><P n="LocalState.bDisabled" t="b" v="false"/>)";
  std::string text = R"(<Grob class="Wexel::CPanelContainer"><P n="p3Position" t="p3" v="0 0 0"/>)" + flags +
                     R"(<P n="LocalState.bTransparent" t="b" v="true"/><Sub>)";
  for (int i = look * kQuadsPerLook; i < (look + 1) * kQuadsPerLook; ++i) {
    text += R"(<Grob><P n="p3Position" t="p3" v=")" + std::to_string(QuadX(i)) + " " + std::to_string(QuadY(i)) +
            R"( 0"/>)" + flags + R"(<P n="LocalState.bTransparent" t="b" v="false"/>)" +
            R"(<P n="fWidth" t="f" v="6"/><P n="fHeight" t="f" v="6"/>)" +
            R"(<Object n="soRepresentation" class="Wexel::CGUIRenderObject"><P n="p4Color" t="p4" v=")" + colour +
            R"("/></Object></Grob>)";
  }
  return text + "</Sub></Grob>\n";
}

template <class T, class... Arguments>
AutoPtr<T> Make(Arguments&&... arguments) {
  AutoPtr<T> made(new T(std::forward<Arguments>(arguments)...));
  made->Release();
  return made;
}

// The GUI as the program starts it, without a window: the kernel with the engine's libraries, the
// resources, the grob manager, the render system off screen and the window manager from its file,
// with `looks` panels of quads under it.
class CGUIScene {
public:
  explicit CGUIScene(int looks) : m_folder(std::filesystem::temp_directory_path() / "GUIBenchmark") {
    Core::CKernel& kernel = Core::CKernel::GetInstance();
    kernel.Init();
    Config().AddPropertyPointer("Kelm.iFrameCount", &m_frame, Core::CProperty::eNone);
    kernel.RegisterDirectory(ENGINE_DIR);
    std::filesystem::create_directories(m_folder / "Dat");
    for (int look = 0; look < looks; ++look) std::ofstream(m_folder / PanelFile(look)) << LookPanel(look);
    kernel.GetVirtualFileSystem()->MountFileSystem(kFolderFileSystem, (m_folder.string() + "/").c_str(), "./");
    kernel.GetVirtualFileSystem()->MountFileSystem(kFolderFileSystem, (std::string(RUN_DIR) + "/").c_str(), "./");
    m_resources = Make<Kelm::CResourceManager>();
    m_resources->Init();
    m_grobManager = kernel.CreateObject(kGrobManager);
    m_grobManager->Init();
    m_render = dynamic_cast<Render::CRenderSystem*>(
        static_cast<Render::IRenderSystem*>(kernel.CreateObjectByCategory("RenderSystem")->GetInterface(Render::IRenderSystem::iid)));
    m_render->Init();
    m_kelm = Make<KelmTesting::CInputTestKelm>();
    Config().AddPropertyObject("Kelm.kelm", static_cast<Core::INotifier*>(m_kelm.Get()));
    AutoPtr<Voxadel::IGrobManager> manager = m_grobManager;
    manager->LoadInstance(m_windowManager, manager->GetDefaultParent(), "Dat/Grobs/Instances/GUI/WindowManager.Grob.qxx",
                          "WindowManager", 0);
    for (int look = 0; look < looks; ++look) m_windowManager->LoadChildInstance(PanelFile(look).c_str(), "", 0);
  }

  // The GUI goes first, with its window manager, while the grob manager and the render system run.
  ~CGUIScene() {
    AutoPtr<Voxadel::IGrobManager> manager = m_grobManager;
    m_windowManager = nullptr;
    manager->GetRootGrobContainer()->ClearSubGrobs();
    manager = nullptr;
    m_grobManager->Shutdown();
    m_grobManager = nullptr;
    Config().RemoveProperty("Kelm.kelm");
    m_kelm = nullptr;
    m_render->Shutdown();
    m_render = nullptr;
    m_resources->Shutdown();
    m_resources = nullptr;
    Core::CKernel::GetInstance().Shutdown();
    std::filesystem::remove_all(m_folder);
  }

  // Neither side presents: what is compared is the drawing of one frame.
  void DrawFrame() {
    const Math::CPoint4f colour{0.21875f, 0.308594f, 0.480469f, 1};
    m_render->Clear(3, &colour, 1.0f, 0);
    m_render->RenderClient(
        static_cast<Render::IRenderSystemClient*>(m_windowManager->GetInterface(Render::IRenderSystemClient::iid)), nullptr, 1);
    glFinish();
  }

private:
  static Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }
  static std::string PanelFile(int look) { return "Dat/Look" + std::to_string(look) + ".Grob.qxx"; }

  std::filesystem::path m_folder;
  Long m_frame = 0;
  AutoPtr<Kelm::CResourceManager> m_resources;
  AutoPtr<Kelm::IKelmSubSystem> m_grobManager;
  AutoPtr<Render::CRenderSystem> m_render;
  AutoPtr<KelmTesting::CInputTestKelm> m_kelm;
  AutoPtr<Voxadel::IGrob> m_windowManager;
};

void GUIFrames(benchmark::State& state) {
  CGUIScene scene(static_cast<int>(state.range(0)) / kQuadsPerLook);
  for (auto _ : state) scene.DrawFrame();
}

// The GUI's vertex: pre-transformed position and a texture coordinate.
struct Vertex {
  float x, y, z, rhw, u, v;
};

std::vector<Vertex> QuadVertices() {
  std::vector<Vertex> vertices;
  for (int i = 0; i < kQuads; ++i) {
    const auto x = static_cast<float>(QuadX(i)) - 0.5f, y = static_cast<float>(QuadY(i)) - 0.5f;
    vertices.insert(vertices.end(), {{x, y, 0, 1, 0, 0}, {x + kSide, y, 0, 1, 1, 0}, {x + kSide, y + kSide, 0, 1, 1, 1},
                                     {x, y + kSide, 0, 1, 0, 1}});
  }
  return vertices;
}

// The same quads in plain GL: a framebuffer object, one program, the vertices uploaded every frame
// and one draw per look with its colour, blended as the GUI's flat looks are.
void BareFrames(benchmark::State& state) {
  Render::BareGL::CFramebuffer target(kWidth, kHeight);
  if (!target.Ready()) {
    state.SkipWithError(target.Why().c_str());
    return;
  }
  const GLuint program = Render::BareGL::LinkProgram(
      "#version 330 core\nlayout(location=0) in vec4 p;\n"
      "void main(){ gl_Position = vec4((p.x+0.5)/1024.0*2.0-1.0, 1.0-(p.y+0.5)/768.0*2.0, 0.0, 1.0); }",
      "#version 330 core\nuniform vec4 colour; out vec4 o; void main(){ o = colour; }");
  const GLint colour = glGetUniformLocation(program, "colour");
  const std::vector<Vertex> vertices = QuadVertices();
  const std::vector<std::uint16_t> indices = Render::BareGL::QuadIndices(kQuads);
  GLuint vao, buffers[2];
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glUseProgram(program);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const auto looks = static_cast<int>(state.range(0)) / kQuadsPerLook;
  for (auto _ : state) {
    glClearColor(0.21875f, 0.308594f, 0.480469f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (looks > 0) {
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(looks * kQuadsPerLook * 4 * sizeof(Vertex)), vertices.data());
    }
    for (int look = 0; look < looks; ++look) {
      glUniform4fv(colour, 1, kColours[look]);
      glDrawElements(GL_TRIANGLES, kQuadsPerLook * 6, GL_UNSIGNED_SHORT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(look * kQuadsPerLook * 6 * 2)));
    }
    glFinish();
  }
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
}

// Keeps each run's time per frame and prints the GUI's as a multiple of the bare loop's.
class CRatioReporter : public benchmark::BenchmarkReporter {
public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) std::printf("%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
      else m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    for (auto [quads, what] : {std::pair{0, "an empty frame"}, {kQuads, "10,000 quads of four looks"}}) {
      const std::string argument = "/" + std::to_string(quads);
      const auto gui = m_times.find("GUIFrames" + argument), bare = m_times.find("BareFrames" + argument);
      if (gui == m_times.end() || bare == m_times.end() || bare->second <= 0) continue;
      std::printf("GUI frame, %s: %.2f times the bare GL loop's\n", what, gui->second / bare->second);
    }
  }

private:
  std::map<std::string, double> m_times;
};

}  // namespace

BENCHMARK(GUIFrames)->Arg(0)->Arg(kQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareFrames)->Arg(0)->Arg(kQuads)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  setenv("VARNOTH_RENDER", "egl", 0);
  benchmark::Initialize(&argc, argv);
  CRatioReporter ratios;
  benchmark::RunSpecifiedBenchmarks(&ratios);
  benchmark::Shutdown();
  return 0;
}
