// Frame time of a 100,000-triangle torus drawn as a scene object draws it: a CSimpleMesh (positions
// and one colour channel) with "Dat/Shaders/VertexColor.fx", through a perspective camera.
// Argument 0: the mesh is filled once; 1: its positions are rewritten into their own stream before
// every frame. Beside it, a bare GL loop drawing the same buffers with the same generated program
// and the same states. Built, never run by the tests.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Math/Camera.h"
#include "Math/MatrixOps.h"
#include "Math/PointOps.h"
#include "Math/TransformOps.h"
#include "Voxadel/SimpleMesh.h"
#include "benchmarks/BareGL.h"
#include "benchmarks/BenchEngine.h"
#include "effects/EffectParser.h"
#include "effects/PassState.h"
#include "effects/ShaderGenerator.h"

namespace {

using namespace Varnoth;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kAround = 250;  // segments around the torus's axis
constexpr int kAcross = 200;  // segments around its tube: 2 x 250 x 200 = 100,000 triangles

struct Torus {
  std::vector<Math::CPoint3f> positions;
  std::vector<std::uint32_t> colours;
  std::vector<std::uint16_t> indices;
};

// Radii 3 and 1 around the y axis, each vertex its own colour, wound counter-clockwise as seen
// from outside (with a left-handed view, the cross product of the first two edges points inwards).
Torus MakeTorus() {
  const double pi = std::acos(-1.0);
  auto index = [](int i, int j) { return static_cast<std::uint16_t>((i % kAround) * kAcross + j % kAcross); };
  Torus torus;
  for (int i = 0; i < kAround; ++i)
    for (int j = 0; j < kAcross; ++j) {
      const double u = 2 * pi * i / kAround, v = 2 * pi * j / kAcross;
      const double ring = 3 + std::cos(v);
      torus.positions.push_back({static_cast<float>(ring * std::cos(u)), static_cast<float>(std::sin(v)),
                                 static_cast<float>(ring * std::sin(u))});
      torus.colours.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u & 0xFFFFFF));
    }
  // Which way the parameter grid turns, from the first quad and its outward direction (1, 0, 0).
  const Math::CPoint3f a = torus.positions[index(0, 0)], b = torus.positions[index(1, 0)], c = torus.positions[index(1, 1)];
  const bool reverse = Math::Cross(b - a, c - a).x > 0;
  for (int i = 0; i < kAround; ++i)
    for (int j = 0; j < kAcross; ++j) {
      const std::uint16_t q[4] = {index(i, j), index(i + 1, j), index(i + 1, j + 1), index(i, j + 1)};
      if (reverse)
        torus.indices.insert(torus.indices.end(), {q[0], q[2], q[1], q[0], q[3], q[2]});
      else
        torus.indices.insert(torus.indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
  return torus;
}

std::string VertexColourEffect() {
  std::ifstream in(std::string(DATA_DIR) + "/Dat/Shaders/VertexColor.fx");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Math::CCamera BenchCamera() {
  Math::CCamera camera;
  camera.SetProjection(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f);
  camera.LookAt({0, 6, -9}, {0, 0, 0}, {0, 1, 0});
  return camera;
}

const Math::CPoint4f kClearColour{0.21875f, 0.308594f, 0.480469f, 1};

// The sum of a frame's bytes, whichever way its rows run: the same for both loops when they show
// the same faces of the torus.
double FrameSum(const std::vector<std::uint8_t>& rgba) {
  double sum = 0;
  for (std::uint8_t byte : rgba) sum += byte;
  return sum;
}

void MeshFrames(benchmark::State& state) {
  const bool rewritten = state.range(0) != 0;
  Render::BenchEngine::CEngine engine("VertexColor.fx", VertexColourEffect());
  AutoPtr<Render::IMaterialResource> material = engine.LoadMaterial("VertexColor.fx");
  const Torus torus = MakeTorus();
  Voxadel::CSimpleMesh mesh;
  mesh.SetNumVertices(static_cast<ULong>(torus.positions.size()));
  mesh.SetNumColorChannels(1);
  for (ULong v = 0; v < torus.positions.size(); ++v) {
    mesh.SetVertex(v, torus.positions[v]);
    mesh.SetColor(0, v, torus.colours[v]);
  }
  mesh.SetNumIndices(static_cast<ULong>(torus.indices.size()));
  for (ULong i = 0; i < torus.indices.size(); ++i) mesh.SetIndex(i, torus.indices[i]);
  if (rewritten) mesh.SetDynamicChannels(Voxadel::eMeshChannelPositions);
  mesh.SetMaterial(material);
  mesh.CreateRenderBuffers();
  const Math::CCamera camera = BenchCamera();
  engine.render->SetViewTransform(camera.GetViewMatrix());
  engine.render->SetProjection(camera.GetProjectionMatrix());
  for (auto _ : state) {
    engine.render->Clear(3, &kClearColour, 1.0f, 0);
    engine.render->RenderClient(&mesh, nullptr, 1);
    engine.render->Present();
    glFinish();
  }
  state.counters["frameSum"] = FrameSum(engine.render->ReadFrame().rgba);
}

// The program the render system generates for the effect's pass and untransformed vertices.
GLuint SameProgram() {
  const Render::CEffect effect = Render::ParseEffect(VertexColourEffect(), "VertexColor.fx");
  const Render::CPassState pass = Render::ResolvePass(effect, effect.techniques.at(0).passes.at(0));
  const Render::CShaderSources sources = Render::GenerateShaders(pass, {false, true, false});
  return Render::BareGL::LinkProgram(sources.vertex.c_str(), sources.fragment.c_str());
}

// The same frames in plain GL: as the mesh's buffers, one interleaved stream of position and colour
// when filled once, else a stream of positions rewritten every frame beside one of colours.
void BareMeshFrames(benchmark::State& state) {
  const bool rewritten = state.range(0) != 0;
  Render::BareGL::CFramebuffer target(kWidth, kHeight, true);
  if (!target.Ready()) {
    state.SkipWithError(target.Why().c_str());
    return;
  }
  const GLuint program = SameProgram();
  const Torus torus = MakeTorus();
  struct Vertex {
    Math::CPoint3f position;
    std::uint32_t colour;
  };
  std::vector<Vertex> interleaved;
  for (std::size_t v = 0; v < torus.positions.size(); ++v) interleaved.push_back({torus.positions[v], torus.colours[v]});
  GLuint vao, buffers[3];
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(3, buffers);
  if (rewritten) {
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, torus.colours.size() * 4, torus.colours.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, torus.positions.size() * 12, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
  } else {
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, interleaved.size() * sizeof(Vertex), interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, torus.indices.size() * 2, torus.indices.data(), GL_STATIC_DRAW);
  glUseProgram(program);
  const Math::CCamera camera = BenchCamera();
  const Math::CMatrix4f clip = Math::ToMatrix4(camera.GetViewMatrix()) * camera.GetProjectionMatrix();
  glUniformMatrix4fv(glGetUniformLocation(program, Render::kUniformClip), 1, GL_FALSE, &clip.m[0][0]);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);  // the clockwise faces, as CullMode = CW
  const auto count = static_cast<GLsizei>(torus.indices.size());
  for (auto _ : state) {
    glClearColor(kClearColour.x, kClearColour.y, kClearColour.z, kClearColour.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (rewritten) glBufferSubData(GL_ARRAY_BUFFER, 0, torus.positions.size() * 12, torus.positions.data());
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
    glFinish();
  }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  state.counters["frameSum"] = FrameSum(rgba);
  glDeleteBuffers(3, buffers);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
}

}  // namespace

BENCHMARK(MeshFrames)->ArgName("rewritten")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BareMeshFrames)->ArgName("rewritten")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
