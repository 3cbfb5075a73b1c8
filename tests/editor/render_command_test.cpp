// `nuvek-ui render` as a game's CI runs it: the sample workspace's form against its
// golden picture, and the command's answers to bad or differing input.
#ifdef NUVEK_UI_TOOL

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace nuvek {
namespace {

const QString kWorkspace = NUVEK_SOURCE_DIR "/examples/workspace";
const QString kSample = kWorkspace + "/config/ui/sample.ui";
const QString kGolden = NUVEK_TEST_INPUTS "/sample_render.png";

struct TToolRun {
  int Code = -1;
  std::string Out, Err;
};

TToolRun Tool(const QStringList& AArgs) {
  QProcess tool;
  tool.start(NUVEK_UI_TOOL, AArgs);
  TToolRun r;
  if (!tool.waitForFinished(60000)) return r;
  r.Code = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
  r.Out = tool.readAllStandardOutput().toStdString();
  r.Err = tool.readAllStandardError().toStdString();
  return r;
}

class RenderCommand : public ::testing::Test {
 protected:
  QString Out(const char* AName) const { return work.filePath(AName); }
  QStringList Render(const QString& AOut, const QStringList& AMore = {}) const {
    return QStringList{"render", kSample, "--workdir", kWorkspace, "-o", AOut} + AMore;
  }
  QTemporaryDir work;
};

TEST_F(RenderCommand, TheSampleFormMatchesItsGoldenPicture) {
  for (const char* backend : {"d3d11", "d3d9"}) {
    const TToolRun r = Tool(Render(Out("sample.png"), {"--backend", backend, "--compare", kGolden, "--tolerance", "2"}));
    EXPECT_EQ(r.Code, 0) << backend << ": " << r.Err;
    EXPECT_FALSE(QFile::exists(Out("sample.diff.png")));
  }
  const QImage written(Out("sample.png"));
  EXPECT_EQ(written.size(), QSize(1334, 750));
  // The same form named explicitly, at the same size, is the same picture.
  EXPECT_EQ(Tool(Render(Out("named.png"), {"--form", "mainmenu", "--size", "1334x750", "--compare", kGolden,
                                           "--tolerance", "2"}))
                .Code,
            0);
}

TEST_F(RenderCommand, ADifferenceExitsWithOneAndWritesADifferencePicture) {
  const TToolRun r = Tool(Render(Out("dark.png"), {"--background", "#000000", "--compare", kGolden}));
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("differ"), std::string::npos) << r.Err;
  const QImage diff(Out("dark.diff.png"));
  ASSERT_EQ(diff.size(), QSize(1334, 750));
  EXPECT_EQ(diff.pixel(5, 5), 0xFFFF0000u);   // the background changed
  EXPECT_NE(diff.pixel(500, 400), 0xFFFF0000u);  // the form did not
  // Another size cannot match at all.
  EXPECT_EQ(Tool(Render(Out("small.png"), {"--size", "640x480", "--compare", kGolden})).Code, 1);
}

TEST_F(RenderCommand, AllFormsAndHelp) {
  EXPECT_EQ(Tool(Render(Out("every.png"), {"--all", "--size", "1000x700"})).Code, 0);
  EXPECT_EQ(QImage(Out("every-MainMenu.png")).size(), QSize(1000, 700));

  const TToolRun help = Tool({"--help"});
  EXPECT_EQ(help.Code, 0);
  EXPECT_NE(help.Out.find("render"), std::string::npos);
  const TToolRun renderHelp = Tool({"render", "--help"});
  EXPECT_EQ(renderHelp.Code, 0);
  for (const char* option : {"--workdir", "--form", "--all", "--size", "--backend", "--background", "--compare",
                             "--tolerance", "-o"})
    EXPECT_NE(renderHelp.Out.find(option), std::string::npos) << option;
}

TEST_F(RenderCommand, BadInputIsRefusedWithAMessage) {
  struct Case {
    QStringList Args;
    int Code;
  } cases[] = {
      {{"render", kSample, "-o", Out("x.png")}, 2},                       // no working folder
      {Render(Out("x.png"), {"--size", "0x10"}), 2},
      {Render(Out("x.png"), {"--size", "wide"}), 2},
      {Render(Out("x.png"), {"--size", "16384x16384"}), 2},
      {Render(Out("x.png"), {"--backend", "opengl"}), 2},
      {Render(Out("x.png"), {"--background", "red"}), 2},
      {Render(Out("x.png"), {"--tolerance", "-3"}), 2},
      {Render(Out("x.png"), {"--form", "A", "--all"}), 2},
      {Render(Out("x.png"), {"--form", "NoSuchForm"}), 1},
      {{"render", kWorkspace + "/atlas.json", "--workdir", kWorkspace, "-o", Out("x.png")}, 1},  // not a .ui file
      {Render(Out("missing/dir/x.png")), 1},
      {{"render", kSample, "--workdir", work.filePath("no-such-folder"), "-o", Out("x.png")}, 1},
      {Render(Out("x.png"), {"--compare", Out("no-golden.png")}), 1},
  };
  for (const Case& c : cases) {
    const TToolRun r = Tool(c.Args);
    EXPECT_EQ(r.Code, c.Code) << c.Args.join(' ').toStdString() << "\n" << r.Err;
    EXPECT_FALSE(r.Err.empty());
  }
}

}  // namespace
}  // namespace nuvek

#endif
