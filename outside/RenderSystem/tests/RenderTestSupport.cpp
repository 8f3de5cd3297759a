#include "tests/OffScreenRenderSystem.h"
#include "RenderTestSupport.h"

#include <png.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ErrorHandler.h"
#include "VirtualFileSystem.h"

namespace RenderTesting {

std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Core::CException& e) {
    return e.GetDescription();
  }
  return "<no error>";
}

std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
  return out << "(" << colour.r << ", " << colour.g << ", " << colour.b << ")";
}

Rgb At(const CFrameImage& frame, int x, int y) {
  const std::uint8_t* pixel = frame.Pixel(x, y);
  return {pixel[0], pixel[1], pixel[2]};
}

void KernelTest::SetUp() {
  setenv("VARNOTH_RENDER", "egl", 1);
  char pattern[] = "/tmp/RenderTests.XXXXXX";
  folder = mkdtemp(pattern);
  kernel.Init();
  Config().AddPropertyPointer("Kelm.iFrameCount", &frame, Core::CProperty::eNone);
  // The engine folder brings the file systems and the render system's classes.
  kernel.RegisterDirectory(ENGINE_DIR);
  kernel.GetVirtualFileSystem()->MountFileSystem(500, (folder + "/").c_str(), "./");
}

void KernelTest::TearDown() {
  kernel.Shutdown();
  std::filesystem::remove_all(folder);
}

void KernelTest::WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path file = FolderPath(path);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

void KernelTest::CopyData(const std::string& path) {
  std::ifstream in(std::string(DATA_DIR) + "/" + path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  WriteFile(path, bytes.str());
}

void RenderTest::SetUp() {
  KernelTest::SetUp();
  manager = new Kelm::CResourceManager;
  manager->Release();
  manager->Init();
}

void RenderTest::StartRenderSystem() {
  render = StartRegisteredRenderSystem(kernel);
  ASSERT_NE(render, nullptr);
  started = true;
}

void RenderTest::StartRenderSystem(Long width, Long height) {
  Config().AddPropertyInt32("RenderSystem.iWidth", width);
  Config().AddPropertyInt32("RenderSystem.iHeight", height);
  StartRenderSystem();
}

void RenderTest::CopyGuiEffects() {
  for (const char* file : {"Dat/Shaders/GUISolid.fx", "Dat/Shaders/GUITexture.fx", "Dat/Shaders/GUITexture_Alpha.fx"}) CopyData(file);
}

void RenderTest::TearDown() {
  if (started) render->Shutdown();
  render = nullptr;
  manager->Shutdown();
  manager = nullptr;
  KernelTest::TearDown();
}

AutoPtr<Kelm::IResource> RenderTest::Load(const char* name, ULong system) {
  AutoPtr<Kelm::IResource> out;
  manager->LoadResource(out, name, system);
  return out;
}

AutoPtr<Render::IMaterialResource> RenderTest::LoadMaterial(const char* name) {
  return AutoPtr<Render::IMaterialResource>(Load(name, 702));
}

void RenderTest::ClearTo(Math::CPoint4f colour, float depth) { render->Clear(3, &colour, depth, 0); }

CQuadClient::CQuadClient(Render::IRenderSystem& render, int vertexSize, ULong capacity) : m_vertexSize(vertexSize) {
  using namespace Render;
  CRenderBufferLayout layout =
      vertexSize == 20 ? CRenderBufferLayout{20, {{eUsagePositionT, 0, eFormatFloat4}, {eUsageColor, 0, eFormatColor}}}
                       : CRenderBufferLayout{24, {{eUsagePositionT, 0, eFormatFloat4}, {eUsageTexCoord, 0, eFormatFloat2}}};
  render.CreateRenderBuffer(m_vertices, capacity * 4, layout, true, true, false);
  render.CreateRenderBuffer(m_indices, capacity * 6, {2, {{eUsageIndex, 0, eFormatIndex16}}}, true, true, false);
  render.CreateMultiRenderBuffer(m_streams);
  m_streams->SetStreamCount(1);
  m_streams->SetStream(0, m_vertices, 0, 0);
  m_streams->Finish();
}

void CQuadClient::AddColourQuad(float left, float top, float right, float bottom, std::uint32_t argb, float z) {
  const ColourVertex quad[] = {{left, top, z, 1, argb}, {right, top, z, 1, argb}, {right, bottom, z, 1, argb}, {left, bottom, z, 1, argb}};
  auto bytes = reinterpret_cast<const std::uint8_t*>(quad);
  m_vertexBytes.insert(m_vertexBytes.end(), bytes, bytes + sizeof quad);
}

void CQuadClient::AddTexturedQuad(float left, float top, float right, float bottom, float z) {
  const TexturedVertex quad[] = {{left, top, z, 1, 0, 0}, {right, top, z, 1, 1, 0}, {right, bottom, z, 1, 1, 1}, {left, bottom, z, 1, 0, 1}};
  auto bytes = reinterpret_cast<const std::uint8_t*>(quad);
  m_vertexBytes.insert(m_vertexBytes.end(), bytes, bytes + sizeof quad);
}

void CQuadClient::RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) {
  ++renderCalls;
  ULong vertices = static_cast<ULong>(m_vertexBytes.size() / m_vertexSize);
  ULong quads = vertices / 4;
  void* vertexMemory = m_vertices->Lock(0, vertices);
  auto* indexMemory = static_cast<std::uint16_t*>(m_indices->Lock(0, quads * 6));
  ASSERT_NE(vertexMemory, nullptr);
  ASSERT_NE(indexMemory, nullptr);
  std::copy(m_vertexBytes.begin(), m_vertexBytes.end(), static_cast<std::uint8_t*>(vertexMemory));
  // Each quad as the GUI writes it: n, n+2, n+1, n, n+3, n+2.
  for (ULong q = 0; q < quads; ++q) {
    auto n = static_cast<std::uint16_t>(q * 4);
    const std::uint16_t quad[] = {n, static_cast<std::uint16_t>(n + 2), static_cast<std::uint16_t>(n + 1),
                                  n, static_cast<std::uint16_t>(n + 3), static_cast<std::uint16_t>(n + 2)};
    std::copy(std::begin(quad), std::end(quad), indexMemory + q * 6);
  }
  m_vertices->Unlock();
  m_indices->Unlock();
  rasterizer->DrawIndexedPrimitive(Render::eTriangleList, 0, 0, vertices, 0, quads * 2);
}

namespace {

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// One stored pixel of the options' kind.
std::string StoredPixel(const std::uint8_t* bgra, const TgaOptions& options, std::map<std::uint32_t, int>& palette) {
  if (options.colourMapped) {
    std::uint32_t key = bgra[0] | bgra[1] << 8 | bgra[2] << 16;
    return std::string(1, static_cast<char>(palette.at(key)));
  }
  if (options.bits == 8) return std::string(1, static_cast<char>(bgra[0]));
  return std::string(reinterpret_cast<const char*>(bgra), options.bits / 8);
}

}  // namespace

std::string MakeTga(int width, int height, const std::vector<std::uint8_t>& bgra, const TgaOptions& options) {
  std::map<std::uint32_t, int> palette;
  std::string map;
  if (options.colourMapped) {
    for (std::size_t i = 0; i < bgra.size(); i += 4) {
      std::uint32_t key = bgra[i] | bgra[i + 1] << 8 | bgra[i + 2] << 16;
      if (palette.emplace(key, static_cast<int>(palette.size())).second) map.append(reinterpret_cast<const char*>(&bgra[i]), 3);
    }
  }
  int type = options.colourMapped ? 1 : options.bits == 8 ? 3 : 2;
  std::string out;
  out += static_cast<char>(0);                         // no id
  out += static_cast<char>(options.colourMapped ? 1 : 0);
  out += static_cast<char>(type + (options.rle ? 8 : 0));
  Put16(out, 0);
  Put16(out, options.colourMapped ? static_cast<unsigned>(palette.size()) : 0);
  out += static_cast<char>(options.colourMapped ? 24 : 0);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, width);
  Put16(out, height);
  out += static_cast<char>(options.colourMapped ? 8 : options.bits);
  out += static_cast<char>((options.topFirst ? 0x20 : 0) | (options.bits == 32 ? 8 : 0));
  out += map;
  std::vector<std::string> pixels;
  for (int row = 0; row < height; ++row) {
    int y = options.topFirst ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) pixels.push_back(StoredPixel(&bgra[(y * width + x) * 4], options, palette));
  }
  if (!options.rle) {
    for (const std::string& pixel : pixels) out += pixel;
    return out;
  }
  // Runs of equal pixels become repeat packets, the rest raw packets, at most 128 each.
  for (std::size_t i = 0; i < pixels.size();) {
    std::size_t run = 1;
    while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
    if (run > 1) {
      out += static_cast<char>(0x80 | (run - 1));
      out += pixels[i];
    } else {
      std::size_t raw = 1;
      while (i + raw < pixels.size() && raw < 128 && (i + raw + 1 >= pixels.size() || pixels[i + raw + 1] != pixels[i + raw])) ++raw;
      out += static_cast<char>(raw - 1);
      for (std::size_t k = 0; k < raw; ++k) out += pixels[i + k];
      run = raw;
    }
    i += run;
  }
  return out;
}

}  // namespace RenderTesting

namespace {

void AppendToFile(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

namespace RenderTesting {

std::string MakePng(const PngFormat& format, const std::function<const std::uint8_t*(std::uint32_t)>& row) {
  std::string file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &file, &AppendToFile, nullptr);
  png_set_IHDR(png, info, format.width, format.height, format.bitDepth, format.colourType,
               format.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> entries;
  for (std::size_t i = 0; i + 2 < format.palette.size(); i += 3)
    entries.push_back({format.palette[i], format.palette[i + 1], format.palette[i + 2]});
  if (!entries.empty()) png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
  if (!format.transparency.empty())
    png_set_tRNS(png, info, format.transparency.data(), static_cast<int>(format.transparency.size()), nullptr);
  png_write_info(png, info);
  int passes = format.interlaced ? png_set_interlace_handling(png) : 1;
  for (int pass = 0; pass < passes; ++pass)
    for (std::uint32_t y = 0; y < format.height; ++y) png_write_row(png, row(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

}  // namespace RenderTesting
