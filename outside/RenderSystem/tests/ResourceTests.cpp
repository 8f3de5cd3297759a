// Textures (700) shared by name, materials (702) that give each user its own parameters, and the
// software cursor drawn from a texture over the finished frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ImageFiles.h"
#include "RenderTestSupport.h"
#include "VirtualFileSystem.h"
#include "frame/PngFile.h"
#include "textures/Texture.h"
#include "Image/ImageFactory.h"

using namespace RenderTesting;
using namespace Varnoth::Image::Testing;

namespace {

const Math::CPoint4f kBlue{0, 0, 1, 1};

// B, G, R, A bytes of w by h pixels, all one colour.
std::vector<std::uint8_t> Filled(int w, int h, std::vector<std::uint8_t> bgra) {
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), bgra.begin(), bgra.end());
  return pixels;
}

class ResourceTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    StartRenderSystem(64, 48);
    CopyGuiEffects();
    // 2 by 2 texels: opaque (0x33, 0x66, 0x99), opaque red; half-transparent white, fully clear green.
    WriteFile("Dat/Textures/Four.tga", MakeTga(2, 2, {0x99, 0x66, 0x33, 255, 0, 0, 255, 255, 255, 255, 255, 128, 0, 255, 0, 0}, {}));
  }
  // Makes a client for coloured vertices of 20 bytes; the next helper does the same for textured
  // ones of 24. Both give back the creation reference once the AutoPtr holds its own.
  AutoPtr<CQuadClient> Client(Render::IMaterialResource* material) {
    AutoPtr<CQuadClient> client(new CQuadClient(*render, 20));
    client->Release();
    client->SetMaterial(material);
    return client;
  }
  AutoPtr<CQuadClient> TexturedClient(Render::IMaterialResource* material) {
    AutoPtr<CQuadClient> client(new CQuadClient(*render, 24));
    client->Release();
    client->SetMaterial(material);
    return client;
  }
  // Gives null when the resource is not a texture of this class.
  Render::CTexture* TextureOf(const AutoPtr<Kelm::IResource>& resource) { return dynamic_cast<Render::CTexture*>(resource.Get()); }
};

}  // namespace

TEST_F(ResourceTest, ASecondLoadOfATextureNameGivesTheSameTextureWithItsSize) {
  AutoPtr<Kelm::IResource> first = Load("Dat/Textures/Four.tga", 700);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Load("Dat/Textures/Four.tga", 700), first);
  // The name is matched without regard to case, so another spelling finds the texture already
  // loaded.
  EXPECT_EQ(Load("dat/TEXTURES/four.TGA", 700), first);
  EXPECT_EQ(first->GetSize(), 2u * 2u * 4u);
  EXPECT_EQ(first->GetResourceType(), 700u);
  // A missing file and a broken one are told apart: the first gives null without an error, the
  // second raises one that names the file.
  EXPECT_EQ(Load("Dat/Textures/Missing.tga", 700), nullptr);
  WriteFile("Dat/Textures/Broken.tga", "not an image at all");
  EXPECT_NE(ErrorOf([&] { Load("Dat/Textures/Broken.tga", 700); }).find("Texture Dat/Textures/Broken.tga:"), std::string::npos);
}

TEST_F(ResourceTest, TexturesReadTheImageLibrarysFormatsAndRefuseItsBadFilesNamingThem) {
  // Two blocks side by side, each 8 pixels wide, make the width of 16 checked below.
  CPixels pixels = BlockPixels(2, 1, 8, {0x3366CCFF, 0x20C0E0FF});
  const std::pair<const char*, std::string> readable[] = {
      {"Dat/Textures/Photo.jpg", JpegFile(pixels)}, {"Dat/Textures/Plain.bmp", BmpFile(pixels)}, {"Dat/Textures/Few.gif", GifFile(pixels)}};
  for (const auto& [file, bytes] : readable) {
    WriteFile(file, bytes);
    AutoPtr<Kelm::IResource> texture = Load(file, 700);
    ASSERT_NE(texture, nullptr) << file;
    const Render::CImageBGRA& image = TextureOf(texture)->GetImage();
    ASSERT_EQ(image.width, 16) << file;
    // Columns 4 and 12 lie in the middle of the two blocks, away from the border where JPEG
    // compression may blend the colours. The tolerance of 6 below allows for the same loss.
    for (auto [x, expected] : {std::pair{4, std::vector<int>{0x33, 0x66, 0xCC, 255}}, {12, {0x20, 0xC0, 0xE0, 255}}}) {
      const std::uint8_t* texel = image.Pixel(x, 4);
      for (int channel = 0; channel < 4; ++channel) EXPECT_NEAR(texel[channel], expected[channel], 6) << file << " at " << x;
    }
  }
  auto material = LoadMaterial("Dat/Shaders/GUITexture.fx");
  const std::pair<const char*, std::string> refused[] = {{"Dat/Textures/Cut.jpg", CutShort(JpegFile(pixels))},
                                                         {"Dat/Textures/Header.dds", DdsHeader(16, 8)}};
  for (const auto& [file, bytes] : refused) {
    WriteFile(file, bytes);
    // Each bad file goes in by both ways that lead to a texture, the direct load and a material's
    // text parameter, and both must give the same kind of error.
    for (const std::function<void()>& load : std::initializer_list<std::function<void()>>{
             [&, file = file] { Load(file, 700); }, [&, file = file] { material->GetParameters()->SetParameterText("bitmap", file); }}) {
      std::string error = ErrorOf(load);
      // A result of 0 from rfind with start 0 means the message begins with this text, not merely
      // that it contains it.
      EXPECT_EQ(error.rfind(std::string("Texture ") + file + ": ", 0), 0u) << error;
    }
  }
}

TEST_F(ResourceTest, AFileListedButGoneFromTheDiskIsTheLoadersErrorNamingIt) {
  auto material = LoadMaterial("Dat/Shaders/GUITexture.fx");
  struct Case {
    const char* file;
    std::string bytes;
    std::function<void()> load;
  };
  // The three ways to a file: a texture by name, a texture through a material's parameter, and a
  // material. Each case has a name of its own, so none can be answered by something loaded for an
  // earlier one.
  const Case cases[] = {
      {"Dat/Textures/Gone.tga", MakeTga(1, 1, {1, 2, 3, 4}, {}), [&] { Load("Dat/Textures/Gone.tga", 700); }},
      {"Dat/Textures/GoneToo.tga", MakeTga(1, 1, {1, 2, 3, 4}, {}),
       [&] { material->GetParameters()->SetParameterText("bitmap", "Dat/Textures/GoneToo.tga"); }},
      {"Dat/Shaders/Gone.fx", "technique T { pass p { } }", [&] { LoadMaterial("Dat/Shaders/Gone.fx"); }},
  };
  Core::CVirtualFileSystem* files = kernel.GetVirtualFileSystem();
  for (const Case& c : cases) {
    WriteFile(c.file, c.bytes);
    ASSERT_TRUE(files->ExistFile(c.file)) << c.file;
    // Deleted directly on the disk, behind the back of the virtual file system. Its listing still
    // has the name, so the load gets past the lookup and fails only when the file itself is
    // needed.
    std::filesystem::remove(FolderPath(c.file));
    ASSERT_TRUE(files->ExistFile(c.file)) << c.file << " is still listed";
    std::string error = ErrorOf(c.load);
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
  }
}

TEST_F(ResourceTest, UsersOfOneMaterialDrawWithTheirOwnColours) {
  auto red = LoadMaterial("Dat/Shaders/GUISolid.fx");
  auto green = LoadMaterial("Dat/Shaders/GUISolid.fx");
  ASSERT_NE(red, nullptr);
  ASSERT_NE(green, nullptr);
  // Two loads of one effect give two separate materials over one shared resource: the common part
  // is held once, the parameters for each user.
  EXPECT_NE(red.Get(), green.Get());
  AutoPtr<Kelm::IResource> redResource(red);
  AutoPtr<Kelm::IResource> greenResource(green);
  EXPECT_EQ(redResource->GetSharedResource(), greenResource->GetSharedResource());
  // Both colours are set before either client is drawn. If the parameters lived in the shared
  // part, the second value would win and both halves would be green.
  red->GetParameters()->SetParameterValue("uiColor", 0xFFFF0000);
  green->GetParameters()->SetParameterValue("uiColor", 0xFF00FF00);
  auto left = Client(red);
  auto right = Client(green);
  // The edges on halves split the frame without gap or overlap: the left quad covers columns 0 to
  // 31, the right one 32 to 63.
  left->AddColourQuad(-0.5f, -0.5f, 31.5f, 47.5f, 0);
  right->AddColourQuad(31.5f, -0.5f, 63.5f, 47.5f, 0);
  ClearTo(kBlue);
  render->RenderClient(left, nullptr, 1);
  render->RenderClient(right, nullptr, 1);
  CFrameImage frame = Frame();
  EXPECT_EQ(At(frame, 10, 10), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(frame, 50, 10), (Rgb{0, 255, 0}));
}

TEST_F(ResourceTest, TexturedMaterialsShowTexelsInTheirByteOrder) {
  struct Case {
    const char* effect;
    Rgb texels[4];  // over blue
  };
  // The file stores blue first, so the bytes 0x99, 0x66, 0x33 must show as red 0x33, green 0x66,
  // blue 0x99. The plain effect ignores alpha. With blending, white at alpha 128 over blue gives
  // 128 red, 128 green and full blue, and the texel of alpha 0 leaves the blue as it was.
  const Case cases[] = {
      {"Dat/Shaders/GUITexture.fx", {{0x33, 0x66, 0x99}, {255, 0, 0}, {255, 255, 255}, {0, 255, 0}}},
      {"Dat/Shaders/GUITexture_Alpha.fx", {{0x33, 0x66, 0x99}, {255, 0, 0}, {128, 128, 255}, {0, 0, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    auto material = LoadMaterial(c.effect);
    material->GetParameters()->SetParameterText("bitmap", "Dat/Textures/Four.tga");
    auto client = TexturedClient(material);
    client->AddTexturedQuad(9.5f, 9.5f, 11.5f, 11.5f);  // one pixel per texel
    ClearTo(kBlue);
    render->RenderClient(client, nullptr, 1);
    CFrameImage frame = Frame();
    // In the order of the expected texels: the top row from left to right, then the bottom row.
    const std::pair<int, int> pixels[] = {{10, 10}, {11, 10}, {10, 11}, {11, 11}};
    for (int i = 0; i < 4; ++i) {
      Rgb seen = At(frame, pixels[i].first, pixels[i].second);
      // One step of tolerance covers the rounding of the blend.
      EXPECT_NEAR(seen.r, c.texels[i].r, 1) << i;
      EXPECT_NEAR(seen.g, c.texels[i].g, 1) << i;
      EXPECT_NEAR(seen.b, c.texels[i].b, 1) << i;
    }
  }
}

TEST_F(ResourceTest, ParameterFaultsAreErrorsThatChangeNothing) {
  auto material = LoadMaterial("Dat/Shaders/GUITexture.fx");
  Render::IMaterialParameters* parameters = material->GetParameters();
  // A good texture is in place before the faults, so that the draw at the end can show whether one
  // of them replaced it.
  parameters->SetParameterText("bitmap", "Dat/Textures/Four.tga");
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* error;
  };
  const Case cases[] = {
      {"an unknown name", [&] { parameters->SetParameterValue("uiColor", 1); }, "has no parameter \"uiColor\""},
      {"a value for a texture", [&] { parameters->SetParameterValue("bitmap", 1); }, "is a texture"},
      {"a missing file", [&] { parameters->SetParameterText("bitmap", "Dat/Textures/Gone.tga"); }, "Gone.tga for parameter \"bitmap\" cannot be loaded"},
  };
  // Only a part of each message is looked for, so the wording around it may change.
  for (const Case& c : cases) EXPECT_NE(ErrorOf(c.call).find(c.error), std::string::npos) << c.what;
  auto client = TexturedClient(material);
  client->AddTexturedQuad(9.5f, 9.5f, 11.5f, 11.5f);
  ClearTo(kBlue);
  render->RenderClient(client, nullptr, 1);
  // Pixel (11, 10) shows the top right texel, the opaque red one.
  EXPECT_EQ(At(Frame(), 11, 10), (Rgb{255, 0, 0}));  // still the first texture
}

TEST_F(ResourceTest, ATextureUnloadedByTheDatabaseComesBackWhenDrawn) {
  auto material = LoadMaterial("Dat/Shaders/GUITexture.fx");
  material->GetParameters()->SetParameterText("bitmap", "Dat/Textures/Four.tga");
  // The material still refers to the texture while the database is cleared. The load that follows
  // must work again, and its reference is dropped at once.
  manager->ClearDataBase();
  EXPECT_FALSE(Load("Dat/Textures/Four.tga", 700) == nullptr);
  // Cleared a second time because the load above has brought the texture back; the draw has to
  // find it unloaded.
  manager->ClearDataBase();
  auto client = TexturedClient(material);
  client->AddTexturedQuad(9.5f, 9.5f, 11.5f, 11.5f);
  ClearTo(kBlue);
  render->RenderClient(client, nullptr, 1);
  EXPECT_EQ(At(Frame(), 11, 10), (Rgb{255, 0, 0}));
}

class CursorTest : public ResourceTest {
protected:
  void SetUp() override {
    ResourceTest::SetUp();
    // 32 by 32 green texels, red at (0, 0), white at the hot spot (13, 11), a clear last column.
    std::vector<std::uint8_t> pixels = Filled(32, 32, {0, 255, 0, 255});
    // Four bytes a texel, row by row: (13, 11) starts at byte (11 * 32 + 13) * 4 = 1460.
    auto set = [&](int x, int y, std::vector<std::uint8_t> bgra) { std::copy(bgra.begin(), bgra.end(), pixels.begin() + (y * 32 + x) * 4); };
    set(0, 0, {0, 0, 255, 255});
    set(13, 11, {255, 255, 255, 255});
    // Column 31 is green with alpha 0. If the cursor were drawn without its alpha, the column
    // would show green and not the background.
    for (int y = 0; y < 32; ++y) set(31, y, {0, 255, 0, 0});
    WriteFile("Dat/Textures/Cursor.tga", MakeTga(32, 32, pixels, {32, true, false, false}));
    cursor = Load("Dat/Textures/Cursor.tga", 700);
    ASSERT_NE(cursor, nullptr);
  }
  CFrameImage FrameWithCursorAt(float x, float y) {
    // The cursor is drawn during Present, over what the frame holds by then. The position and the
    // clear must come before it and the reading after it.
    render->SetCursorPosition(x, y);
    ClearTo(kBlue);
    render->Present();
    return Frame();
  }
  AutoPtr<Kelm::IResource> cursor;
};

TEST_F(CursorTest, TheHotSpotLandsOnTheMousePosition) {
  // The hot spot is the texel that lies on the mouse's pixel, so the image starts 13 pixels to the
  // left of it and 11 above.
  render->SetCursor(13, 11, cursor);
  struct Case {
    float x, y;  // 0 to 1 across the client area
    int px, py;  // the mouse's pixel
  };
  // On the frame of 64 by 48, (0.25, 0.5) is pixel (16, 24), and the cursor's top left corner
  // falls on (3, 13). At (0, 0) the corner would be at (-13, -11).
  for (Case c : {Case{0.25f, 0.5f, 16, 24}, {0.5f, 0.25f, 32, 12}, {0.0f, 0.0f, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    CFrameImage frame = FrameWithCursorAt(c.x, c.y);
    EXPECT_EQ(At(frame, c.px, c.py), (Rgb{255, 255, 255}));
    // The red corner can be checked only where it falls inside the frame, which leaves out the
    // case at (0, 0).
    if (c.px >= 13 && c.py >= 11) {
      EXPECT_EQ(At(frame, c.px - 13, c.py - 11), (Rgb{255, 0, 0}));
    }
    // 17 pixels right of the hot spot is texel 30, the last green column; 18 is texel 31, which is
    // clear and shows the blue behind it.
    EXPECT_EQ(At(frame, c.px + 17, c.py), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(frame, c.px + 18, c.py), (Rgb{0, 0, 255}));  // the clear column
  }
}

TEST_F(CursorTest, TheCursorIsDrawnOverTheFrameOnlyWhileShown) {
  render->SetCursor(13, 11, cursor);
  render->SetCursorPosition(0.25f, 0.5f);
  auto plain = LoadMaterial("Dat/Shaders/GUISolid.fx");
  plain->GetParameters()->SetParameterValue("uiColor", 0xFFFFFF00);
  auto client = Client(plain);
  // The quad covers the whole frame in yellow, so a white pixel afterwards proves that the cursor
  // came on top of the client's drawing and not under it.
  client->AddColourQuad(-0.5f, -0.5f, 63.5f, 47.5f, 0);
  ClearTo(kBlue);
  render->RenderClient(client, nullptr, 1);
  render->Present();
  EXPECT_EQ(At(Frame(), 16, 24), (Rgb{255, 255, 255}));
  EXPECT_TRUE(render->IsCursorShown());
  render->ShowCursor(false);
  EXPECT_FALSE(render->IsCursorShown());
  // Here the background is the plain blue clear, since the helper does not draw the client again.
  EXPECT_EQ(At(FrameWithCursorAt(0.25f, 0.5f), 16, 24), (Rgb{0, 0, 255}));
}

TEST_F(CursorTest, TheCursorKeepsItsTextureLoadedUntilItLetsGo) {
  render->SetCursor(13, 11, cursor);
  // A plain pointer, which does not itself keep the texture loaded. It may be read below only
  // because the cursor still holds the texture.
  Kelm::IResource* held = cursor.Get();
  // The test gives up its own reference, so that clearing the database puts the cursor's hold to
  // the test.
  cursor = nullptr;
  manager->ClearDataBase();
  EXPECT_TRUE(held->IsLoaded());
  EXPECT_EQ(At(FrameWithCursorAt(0.25f, 0.5f), 16, 24), (Rgb{255, 255, 255}));
  // A null texture takes the cursor away and ends its hold.
  render->SetCursor(0, 0, nullptr);
  manager->ClearDataBase();
  // Loaded afresh, the texture has no lock left over from its time as the cursor.
  EXPECT_EQ(Load("Dat/Textures/Cursor.tga", 700)->GetLockCount(), 0u);
  EXPECT_EQ(At(FrameWithCursorAt(0.25f, 0.5f), 16, 24), (Rgb{0, 0, 255}));
}

TEST_F(ResourceTest, APngTextureReadsAsTheSamePixels) {
  // The frame image is in R, G, B, A order and the texture in B, G, R, A, so red and blue change
  // places in the expected bytes. The second pixel keeps its colour of 10, 20, 30 beside an alpha
  // of 40, which shows that the colour is not multiplied by alpha on the way.
  CFrameImage png{2, 1, {0x33, 0x66, 0x99, 255, 10, 20, 30, 40}};
  std::string why;
  ASSERT_TRUE(Render::WritePng(FolderPath("Dat/Textures/Two.png"), png, why)) << why;
  AutoPtr<Kelm::IResource> texture = Load("Dat/Textures/Two.png", 700);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(TextureOf(texture)->GetImage().bgra, (std::vector<std::uint8_t>{0x99, 0x66, 0x33, 255, 30, 20, 10, 40}));
}

// A plain test without the fixture: it reads the file itself and hands the bytes to the decoder,
// so no kernel or render system is started.
TEST(GeneratedCursorTest, TheRunTreesCursorIsAnArrowWithItsTipAtTheHotSpot) {
  std::ifstream in(CURSOR_TEXTURE, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Image::CImage decoded;
  std::string why;
  ASSERT_EQ(Image::CImageFactory::DecodeImage(CURSOR_TEXTURE, bytes, decoded, &why), Image::CImageFactory::kLoaded) << why;
  // Values in braces are evaluated from left to right, so the width and height are read before
  // TakeBGRA is called.
  Render::CImageBGRA cursor{decoded.GetWidth(), decoded.GetHeight(), decoded.TakeBGRA()};
  ASSERT_EQ(cursor.width, 32);
  ASSERT_EQ(cursor.height, 32);
  EXPECT_EQ(cursor.Pixel(13, 11)[3], 255);  // the tip, opaque
  // The texels to the left of the tip and above it are clear, so the opaque shape has a corner
  // exactly at the hot spot (13, 11) that the cursor tests use.
  EXPECT_EQ(cursor.Pixel(12, 11)[3], 0);
  EXPECT_EQ(cursor.Pixel(13, 10)[3], 0);
  EXPECT_EQ(cursor.Pixel(0, 0)[3], 0);
  // A texel in the arrow's body is opaque white; with all four bytes equal, the channel order does
  // not matter here.
  const std::uint8_t* inside = cursor.Pixel(15, 20);
  EXPECT_EQ((std::vector<int>{inside[0], inside[1], inside[2], inside[3]}), (std::vector<int>{255, 255, 255, 255}));
}
