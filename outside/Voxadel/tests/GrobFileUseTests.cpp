// Grob files that use other files (includes, templates, components): files that use each other
// are named as such, and a load is bounded in the work it asks for, not only in its depth.
#include <gmock/gmock.h>

#include "../src/GrobFileLimits.h"
#include "GrobFileTestSupport.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// The copies are joined with nothing between them, and a count of zero or less gives an empty
// string. The limit test relies on that, since its filler count is a remainder and may be zero.
std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

const std::string kContainer = "<Grob class=\"Voxadel::CBaseGrobContainerVector\">";

}  // namespace

class GrobFileUse : public GrobFileTest {
protected:
  void WriteAll(const Files& files) {
    for (const auto& [path, text] : files) Write(path, text);
  }
  // The instance id the grob after the one this makes will get: a load between two calls that
  // made no grob leaves it one higher.
  ULong NextInstanceID() { return MakeGrob()->GetInstanceID() + 1; }
};

// Each expected error gives the file and line of the element that closes the circle, then the path
// that element asks for, in the element's own spelling. Templates and components get their folder
// put in front. Circles must be found even where that spelling differs in case or separators from
// the path first loaded.
TEST_F(GrobFileUse, FilesThatUseEachOtherAreNamedAtTheElementThatClosesTheCircle) {
  struct Case {
    const char* what;
    Files files;
    const char* load;
    const char* error;
  };
  const Case cases[] = {
      {"a file that includes itself",
       {{"Dat/Self.Grob.qxx", kContainer + "<Sub><Include file=\"Dat/Self.Grob.qxx\"/></Sub></Grob>"}},
       "Dat/Self.Grob.qxx", "Dat/Self.Grob.qxx:1: Dat/Self.Grob.qxx: files include each other"},
      {"two files, named in another case and with other separators, one holding an object",
       {{"Dat/A.Grob.qxx", kContainer + "\n<Object n=\"soEventProcessor\" class=\"Fixture::CPanelBehaviour\"/>\n"
                                        "<Sub><Include file=\"Dat/B.Grob.qxx\"/></Sub></Grob>"},
        {"Dat/B.Grob.qxx", kContainer + "<Sub>\n\n<Include file=\"DAT\\a.GROB.qxx\"/></Sub></Grob>"}},
       "Dat/A.Grob.qxx", "Dat/B.Grob.qxx:3: DAT\\a.GROB.qxx: files include each other"},
      {"a circle whose elements nest almost to the limit, with a bad value before the include",
       {{"Dat/Deep.Grob.qxx", "<Grob>\n<P n=\"a\" t=\"i\" v=\"bad\"/></Grob>"},
        {"Dat/A.Grob.qxx", Repeat(kContainer + "<Sub>", 120) + "\n<Include file=\"Dat/B.Grob.qxx\"/>" +
                               Repeat("</Sub></Grob>", 120)},
        {"Dat/B.Grob.qxx", kContainer + "<Sub><Grob>\n<P n=\"a\" t=\"i\" v=\"bad\"/></Grob>\n"
                                        "<Include file=\"dat/a.grob.qxx\"/></Sub></Grob>"}},
       "Dat/A.Grob.qxx", "Dat/B.Grob.qxx:3: dat/a.grob.qxx: files include each other"},
      {"a template built on itself",
       {{"Dat/UsesLoop.Grob.qxx", "<Grob template=\"Loop.GrobTemplate.qxx\"/>"},
        {"Dat/Grobs/Templates/Loop.GrobTemplate.qxx", "<Grob\n template=\"loop.grobtemplate.QXX\"/>"}},
       "Dat/UsesLoop.Grob.qxx",
       "Dat/Grobs/Templates/Loop.GrobTemplate.qxx:1: Dat/Grobs/Templates/loop.grobtemplate.QXX: files include each "
       "other"},
      {"components that use each other",
       {{"Dat/UsesX.Grob.qxx", "<Grob><Use component=\"X.GrobComponent.qxx\"/></Grob>"},
        {"Dat/Grobs/Components/X.GrobComponent.qxx",
         "<GrobComponent><Use component=\"Y.GrobComponent.qxx\"/></GrobComponent>"},
        {"Dat/Grobs/Components/Y.GrobComponent.qxx",
         "<GrobComponent><P n=\"b\" t=\"i\" v=\"1\"/>\n<Use component=\"x.grobcomponent.qxx\"/></GrobComponent>"}},
       "Dat/UsesX.Grob.qxx", "Dat/Grobs/Components/Y.GrobComponent.qxx:2: Dat/Grobs/Components/x.grobcomponent.qxx: "
                             "files include each other"},
      {"an instance file and a template that includes it",
       {{"Dat/OnBox.Grob.qxx", "<Grob template=\"Box.GrobTemplate.qxx\"/>"},
        {"Dat/Grobs/Templates/Box.GrobTemplate.qxx",
         kContainer + "<Sub>\n<Include file=\"Dat/OnBox.Grob.qxx\"/></Sub></Grob>"}},
       "Dat/OnBox.Grob.qxx",
       "Dat/Grobs/Templates/Box.GrobTemplate.qxx:2: Dat/OnBox.Grob.qxx: files include each other"},
  };
  MountFolders();
  for (const Case& c : cases) {
    // The second and third cases share the paths of A and B, so each case's files must be written
    // just before its own load, not all up front.
    WriteAll(c.files);
    // If this call makes grob 7, it returns 8. With no grob made by the load, the later call makes
    // grob 8 and returns 9, which is next + 1. A grob made and then destroyed during the load
    // would still use up a number and show here.
    const ULong next = NextInstanceID();
    EXPECT_EQ(ErrorOf([&] { Load(c.load); }), c.error) << c.what;
    EXPECT_EQ(NextInstanceID(), next + 1) << c.what << ": no grob is made";
    EXPECT_EQ(RootCount(), 0u) << c.what;
  }
}

TEST_F(GrobFileUse, FilesInsideOneAnotherDeeperThanTheLimitAreRefused) {
  // A chain of distinct files, each including the next.
  const int files = static_cast<int>(GrobFileLimits::kMaxNesting) + 1;
  // With a limit of 256 this writes files 0 to 256. File 0 is the first level and file 255 the
  // 256th, so the include in file 255 is the one refused. File 256 names a file 257 that doesn't
  // exist, which must never be looked for.
  for (int i = 0; i < files; ++i) {
    Write("Dat/Chain/" + std::to_string(i) + ".Grob.qxx",
          kContainer + "<Sub><Include file=\"Dat/Chain/" + std::to_string(i + 1) + ".Grob.qxx\"/></Sub></Grob>");
  }
  MountFolders();
  EXPECT_EQ(ErrorOf([&] { Load("Dat/Chain/0.Grob.qxx"); }),
            "Dat/Chain/255.Grob.qxx:1: Dat/Chain/256.Grob.qxx: files nest deeper than 256 levels");
  EXPECT_EQ(RootCount(), 0u);
}

// These chains are about ten files deep at most, well inside the nesting limit, so it has to be
// the total count that stops them.
TEST_F(GrobFileUse, ALoadBeyondTheLimitsInAllIsRefusedBeforeAnythingIsBuilt) {
  // Levels of small files, each using the one below ten times: "#" in `use` stands for the level below.
  auto levels = [](int count, const std::string& path, const std::string& bottom, const std::string& open,
                   const std::string& use, const std::string& close) {
    // Level 0 is the bottom and uses nothing. With ten uses per level, the top of `count` levels
    // reaches it 10^(count - 1) times: 10^9 for ten levels, 1,000 for four.
    Files files{{path + "0.qxx", bottom}};
    // `use` must hold one "#". At level 3, "L#.qxx" becomes "L2.qxx".
    const std::size_t mark = use.find('#');
    for (int level = 1; level < count; ++level) {
      const std::string below = use.substr(0, mark) + std::to_string(level - 1) + use.substr(mark + 1);
      files.push_back({path + std::to_string(level) + ".qxx", open + Repeat(below, 10) + close});
    }
    return files;
  };
  const std::string elements = std::to_string(GrobFileLimits::kMaxElementsInAll) + " elements";
  const std::string text = std::to_string(GrobFileLimits::kMaxTextInAll) + " bytes of names and values";
  // A thousand uses of 60,000 characters make 60 MB from only a few thousand elements, so this
  // case meets the limit on text and not the one on elements.
  const std::string longValue = "<P n=\"s\" t=\"s\" v=\"" + std::string(60000, 'x') + "\"/>";
  struct Case {
    const char* what;
    Files files;
    // A function rather than a path, because the cases start differently: one first writes its top
    // file, and one goes through CreateFromTemplate.
    std::function<void()> load;
    std::string error;
  };
  AutoPtr<IGrob> made;
  const Case cases[] = {
      {"ten levels of components: 10^9 property writes",
       levels(10, "Dat/Grobs/Components/L", "<GrobComponent><P n=\"p\" t=\"i\" v=\"1\"/></GrobComponent>",
              "<GrobComponent>", "<Use component=\"L#.qxx\"/>", "</GrobComponent>"),
       [&] {
         Write("Dat/Top.Grob.qxx", "<Grob><Use component=\"L9.qxx\"/></Grob>");
         Load("Dat/Top.Grob.qxx");
       },
       "Dat/Top.Grob.qxx: the files of this load hold more than " + elements},
      {"ten levels of includes: 10^9 grobs",
       levels(10, "Dat/I", "<Grob/>", kContainer + "<Sub>", "<Include file=\"Dat/I#.qxx\"/>", "</Sub></Grob>"),
       [&] { Load("Dat/I9.qxx"); }, "Dat/I9.qxx: the files of this load hold more than " + elements},
      {"ten levels of templates: 10^9 grobs",
       levels(10, "Dat/Grobs/Templates/T", "<Grob/>", kContainer + "<Sub>", "<Grob template=\"T#.qxx\"/>",
              "</Sub></Grob>"),
       [&] { manager->CreateFromTemplate(made, 0, "T9.qxx", ""); },
       "Dat/Grobs/Templates/T9.qxx: the files of this load hold more than " + elements},
      {"a long value in a thousand grobs: 60 MB",
       levels(4, "Dat/V", "<Grob>" + longValue + "</Grob>", kContainer + "<Sub>", "<Include file=\"Dat/V#.qxx\"/>",
              "</Sub></Grob>"),
       [&] { Load("Dat/V3.qxx"); }, "Dat/V3.qxx: the files of this load hold more than " + text},
  };
  MountFolders();
  for (const Case& c : cases) {
    WriteAll(c.files);
    const ULong next = NextInstanceID();
    // The tables leave out this ending because it is the same for both limits.
    EXPECT_EQ(ErrorOf(c.load), c.error + " in all (a file counts as often as it is used)") << c.what;
    EXPECT_EQ(NextInstanceID(), next + 1) << c.what << ": no grob is made";
    EXPECT_EQ(RootCount(), 0u) << c.what;
  }
  // The refused template load must leave the caller's pointer empty.
  EXPECT_EQ(made.Get(), nullptr);
}

TEST_F(GrobFileUse, TheLimitCountsEveryUseOfAFile) {
  // A component of 1,000 elements, used by the first file often enough for the limit exactly.
  Write("Dat/Grobs/Components/Thousand.GrobComponent.qxx",
        "<GrobComponent>" + Repeat("<P n=\"p\" t=\"i\" v=\"1\"/>", 999) + "</GrobComponent>");
  const ULong limit = GrobFileLimits::kMaxElementsInAll;
  // One use costs 1,001 elements: the Use itself, the GrobComponent and its 999 properties. The 1
  // taken off the limit is the outer Grob. Were the limit 10,000, this would give 9 uses, or 9,009
  // elements, and the next line would add 990 single properties, which with the outer Grob makes
  // 10,000.
  const ULong uses = (limit - 1) / 1001;
  const std::string exactly = Repeat("<Use component=\"Thousand.GrobComponent.qxx\"/>", static_cast<int>(uses)) +
                              Repeat("<P n=\"q\" t=\"i\" v=\"1\"/>", static_cast<int>(limit - 1 - uses * 1001));
  // The class is unknown: a load that passes the count fails at once after it, without the work.
  Write("Dat/Limit.Grob.qxx", "<Grob class=\"No::CSuchClass\">" + exactly + "</Grob>");
  // One property more than the file above, so the total is the limit plus one.
  Write("Dat/Over.Grob.qxx", "<Grob class=\"No::CSuchClass\">" + exactly + "<P n=\"r\" t=\"i\" v=\"1\"/></Grob>");
  MountFolders();
  // Getting as far as the unknown class shows that the count let the exact limit through.
  EXPECT_EQ(ErrorOf([&] { Load("Dat/Limit.Grob.qxx"); }), "Dat/Limit.Grob.qxx:1: CreateObject No::CSuchClass");
  EXPECT_THAT(ErrorOf([&] { Load("Dat/Over.Grob.qxx"); }),
              ::testing::StartsWith("Dat/Over.Grob.qxx: the files of this load hold more than"));

  // A file used many times within the limit is applied every time.
  Write("Dat/Grobs/Components/Count.GrobComponent.qxx", "<GrobComponent><P n=\"i\" t=\"i\" v=\"1\"/></GrobComponent>");
  Write("Dat/Grobs/Components/Tens.GrobComponent.qxx",
        "<GrobComponent>" + Repeat("<Use component=\"Count.GrobComponent.qxx\"/>", 10) + "</GrobComponent>");
  // Ten uses of Tens, each with ten of Count, apply the innermost component 100 times, and the 100
  // sub-grobs all come from one template file.
  Write("Dat/Hundreds.Grob.qxx", kContainer + Repeat("<Use component=\"Tens.GrobComponent.qxx\"/>", 10) + "<Sub>" +
                                     Repeat("<Grob template=\"Default.GrobTemplate.qxx\"/>", 100) + "</Sub></Grob>");
  AutoPtr<IGrob> grob = Load("Dat/Hundreds.Grob.qxx");
  ASSERT_NE(grob.Get(), nullptr);
  EXPECT_EQ(ContainerOf(grob)->GetNumSubGrobs(), 100u);
}

