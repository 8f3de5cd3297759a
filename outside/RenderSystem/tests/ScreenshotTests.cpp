// VARNOTH_SCREENSHOT=frame:path saves the frame presented as that number, as the screen shows it.
#include <gtest/gtest.h>

#include <png.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RenderTestSupport.h"
#include "frame/PngFile.h"
#include "frame/ScreenshotRequest.h"

using namespace RenderTesting;

namespace {

// The PNG's size and its RGBA bytes, top row first; empty when it cannot be read.
CFrameImage ReadPng(const std::string& path) {
  // The simplified libpng reader wants a zeroed structure with its version set before the first
  // call, and refuses to read otherwise.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  CFrameImage frame;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return frame;
  image.format = PNG_FORMAT_RGBA;
  // The size depends on the format, so the format is set first: 40 by 30 RGBA pixels make 4800
  // bytes.
  frame.rgba.resize(PNG_IMAGE_SIZE(image));
  // Stride 0 means tightly packed rows, top row first. A failure returns a fresh image because
  // this one already holds a sized buffer and would not count as empty.
  if (!png_image_finish_read(&image, nullptr, frame.rgba.data(), 0, nullptr)) return CFrameImage();
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  return frame;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The names in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The mask drops the file type bits and keeps the permissions with the setuid, setgid and sticky
// bits.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// While it lives, a write past `bytes` of any file fails as on a full disk (EFBIG, its signal ignored).
class CFileSizeLimit {
public:
  // Lowers the soft limit alone. With the hard limit kept, the destructor can raise the soft one
  // again without privileges.
  explicit CFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_before);
    rlimit limited = m_before;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    m_signal = signal(SIGXFSZ, SIG_IGN);
  }
  ~CFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_before);
    signal(SIGXFSZ, m_signal);
  }

private:
  rlimit m_before{};
  sighandler_t m_signal;
};

// While it lives, new files take this umask.
class CUmask {
public:
  // umask() hands back the mask it replaces. The mask belongs to the whole process, so keep the
  // object's scope short.
  explicit CUmask(mode_t mask) : m_before(umask(mask)) {}
  ~CUmask() { umask(m_before); }

private:
  mode_t m_before;
};

}  // namespace

TEST(ScreenshotRequestTest, FrameColonPathOrAClearError) {
  using Varnoth::Render::ParseScreenshotRequest;
  // Null, which getenv gives for an unset variable, and empty text both mean that no screenshot is
  // wanted, not an error.
  EXPECT_FALSE(ParseScreenshotRequest(nullptr).has_value());
  EXPECT_FALSE(ParseScreenshotRequest("").has_value());
  // The first colon ends the frame number; later ones belong to the path.
  auto request = ParseScreenshotRequest("3:/tmp/a:b.png");
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->frame, 3);
  EXPECT_EQ(request->path, "/tmp/a:b.png");
  for (const char* bad : {"shot.png", "0:a.png", "-2:a.png", "x:a.png", "2:", ":a.png", "2x:a.png"})
    EXPECT_NE(ErrorOf([&] { ParseScreenshotRequest(bad); }).find("is not frame:path"), std::string::npos) << bad;
}

class ScreenshotTest : public RenderTest {
protected:
  // The environment outlives a test, so a request left set would reach later tests in the same
  // process.
  void TearDown() override {
    unsetenv("VARNOTH_SCREENSHOT");
    RenderTest::TearDown();
  }
};

TEST_F(ScreenshotTest, TheNamedFrameIsSavedWithTheTopRowFirst) {
  std::string path = FolderPath("shot.png");
  setenv("VARNOTH_SCREENSHOT", ("2:" + path).c_str(), 1);
  StartRenderSystem(40, 30);
  const Math::CPoint4f red{1, 0, 0, 1};
  ClearTo(red);
  render->Present();
  EXPECT_FALSE(std::filesystem::exists(path));
  // Frame 2: green, with a blue top row.
  ClearTo({0, 1, 0, 1});
  auto client = AutoPtr<CQuadClient>(new CQuadClient(*render, 20));
  client->Release();
  WriteFile("Plain.fx", "technique T { pass p { CullMode = None; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse; } }");
  client->SetMaterial(LoadMaterial("Plain.fx"));
  // Pixel centres lie on whole numbers, so -0.5 to 39.5 by -0.5 to 0.5 covers all 40 columns of
  // row 0 and nothing of row 1.
  client->AddColourQuad(-0.5f, -0.5f, 39.5f, 0.5f, 0xFF0000FF);
  render->RenderClient(client, nullptr, 1);
  render->Present();
  CFrameImage saved = ReadPng(path);
  ASSERT_EQ(saved.width, 40);
  ASSERT_EQ(saved.height, 30);
  EXPECT_EQ(At(saved, 5, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(saved, 5, 1), (Rgb{0, 255, 0}));
  EXPECT_EQ(saved.rgba, Frame().rgba);
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenIsAnError) {
  setenv("VARNOTH_SCREENSHOT", "1:/nonexistent-folder/shot.png", 1);
  StartRenderSystem();
  EXPECT_NE(ErrorOf([&] { render->Present(); }).find("The screenshot cannot be saved: /nonexistent-folder/shot.png"), std::string::npos);
}

TEST_F(ScreenshotTest, AFailingWriteIsAnErrorThatLeavesTheEarlierFile) {
  WriteFile("shot.png", "the earlier screenshot");
  std::string path = FolderPath("shot.png");
  setenv("VARNOTH_SCREENSHOT", ("1:" + path).c_str(), 1);
  StartRenderSystem();
  ClearTo({1, 0, 0, 1});
  std::string error;
  {
    // 64 bytes cannot hold the PNG: signature, header and end chunk already take 45. The block
    // ends the limit before the checks, as it applies to every file the process writes.
    CFileSizeLimit full(64);
    error = ErrorOf([&] { render->Present(); });
  }
  // rfind from position 0 tests for a prefix; the system's reason follows it.
  EXPECT_EQ(error.rfind("The screenshot cannot be saved: " + path + ": ", 0), 0u) << error;
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(path), "the earlier screenshot");
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"shot.png"});
}

TEST(ScreenshotFileTest, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
  // mkdtemp writes the chosen name over the Xs, so this must be a writable array, not a literal.
  char pattern[] = "/tmp/ScreenshotFiles.XXXXXX";
  std::string folder = mkdtemp(pattern);
  CFrameImage frame{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  struct Case {
    const char* name;
    int earlierMode;  // -1: no earlier file
    mode_t umask;
    mode_t mode;
  };
  // An earlier file's mode wins over the umask: 0604 stays under 077, and 0600 is not widened
  // under 0. A new file gets 0666 without the umask's bits, so 027 gives 0640.
  const Case cases[] = {
      {"replaced.png", 0604, 077, 0604},
      {"private.png", 0600, 0, 0600},
      {"new.png", -1, 022, 0644},
      {"group.png", -1, 027, 0640},
  };
  for (const Case& c : cases) {
    std::string path = folder + "/" + c.name;
    if (c.earlierMode >= 0) {
      std::ofstream(path) << "earlier";
      chmod(path.c_str(), static_cast<mode_t>(c.earlierMode));
    }
    std::string why;
    {
      CUmask mask(c.umask);
      ASSERT_TRUE(Varnoth::Render::WritePng(path, frame, why)) << why;
    }
    EXPECT_EQ(ModeOf(path), c.mode) << c.name;
    // Bytes 1 to 3 of the PNG signature spell the name, which shows that the text "earlier" was
    // replaced.
    EXPECT_EQ(ReadFile(path).substr(1, 3), "PNG") << c.name;
  }
  EXPECT_EQ(FilesIn(folder).size(), std::size(cases));  // no temporary file left beside them
  std::filesystem::remove_all(folder);
}
