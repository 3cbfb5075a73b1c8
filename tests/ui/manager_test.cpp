#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/button.h"
#include "ui/errors.h"
#include "ui/file_io.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/manager.h"
#include "ui/paint_box.h"
#include "ui/stream_writer.h"
#include "ui/wcontrol.h"

namespace nuvek {
namespace {

// A host window that records which of its own handlers ran.
class FakeHost : public THostWindow {
 public:
  FakeHost() {
    Handlers.OnMouseDown = [this](TObject*, TMouseButton, TShiftState, float, float) { Log.push_back("host down"); };
    Handlers.OnKeyDown = [this](TObject*, std::uint16_t&, char16_t&, TShiftState) { Log.push_back("host key"); };
  }
  THostInputHandlers GetInputHandlers() const override { return Handlers; }
  void SetInputHandlers(const THostInputHandlers& H) override {
    Handlers = H;
    ++Installs;
  }
  THostInputHandlers Handlers;
  std::vector<std::string> Log;
  int Installs = 0;
};

// Never dereferenced: the manager only holds it.
TCustomDevice* SomeDevice() {
  static int token;
  return reinterpret_cast<TCustomDevice*>(&token);
}

TEST(ManagerHost, WithoutDeviceNeverTouchesTheHost) {
  FakeHost host;
  {
    TAControlManager manager(&host, nullptr, nullptr);
    manager.SetParent(nullptr);
    manager.SetParent(&host);
  }
  EXPECT_EQ(host.Installs, 0);
  EXPECT_TRUE(host.Handlers.OnMouseDown);
}

TEST(ManagerHost, AttachesAndRestoresTheSixHandlers) {
  FakeHost host;
  std::vector<std::string> order;
  {
    TAControlManager manager(&host, SomeDevice(), nullptr);
    EXPECT_EQ(host.Installs, 1);
    auto* form = new TAForm(manager.GetRoot());
    form->Show(false);
    form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) { host.Log.push_back("form down"); };
    host.Handlers.OnMouseDown(nullptr, mbLeft, {ssLeft}, 150, 100);
    std::uint16_t key = 65;
    char16_t ch = u'a';
    host.Handlers.OnKeyDown(nullptr, key, ch, {});
    EXPECT_TRUE(host.Handlers.OnMouseUp && host.Handlers.OnMouseMove && host.Handlers.OnMouseWheel &&
                host.Handlers.OnKeyUp);
  }
  EXPECT_EQ(host.Log, (std::vector<std::string>{"host down", "form down", "host key"}));
  EXPECT_EQ(host.Installs, 2);
  EXPECT_TRUE(host.Handlers.OnMouseDown);  // the host's own again
  EXPECT_FALSE(host.Handlers.OnMouseUp);
  host.Log.clear();
  host.Handlers.OnMouseDown(nullptr, mbLeft, {}, 0, 0);
  EXPECT_EQ(host.Log, (std::vector<std::string>{"host down"}));
}

struct Routing : ::testing::Test {
  Routing() {
    form->Show(false);
    form->SetBounds(0, 0, 400, 300);
    box->SetBounds(10, 10, 50, 50);
    box->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, float, float) { log.push_back("down"); };
    box->OnMouseMove = [this](TObject*, TShiftState, float, float) { log.push_back("move"); };
    box->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, float, float) { log.push_back("up"); };
    box->OnClick = [this](TObject*) { log.push_back("click"); };
    box->OnMouseWheel = [this](TObject*, TShiftState, int, bool&) { log.push_back("wheel"); };
  }
  void Wheel() {
    bool handled = false;
    manager.HostMouseWheel(nullptr, {}, -120, handled);
  }

  TAControlManager manager{nullptr, nullptr, nullptr};
  TAForm* form = new TAForm(manager.GetRoot());
  TAPaintBox* box = new TAPaintBox(form);
  std::vector<std::string> log;
};

TEST_F(Routing, PressedControlKeepsMovesAndReleaseWherever) {
  manager.HostMouseDown(nullptr, mbLeft, {ssLeft}, 20, 20);
  manager.HostMouseMove(nullptr, {ssLeft}, 300, 200);
  manager.HostMouseUp(nullptr, mbLeft, {}, 300, 200);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "move", "up"}));
  EXPECT_EQ(manager.GetPreviousControl(), box);
}

TEST_F(Routing, MoveOverNothingClearsThePointerTarget) {
  manager.HostMouseDown(nullptr, mbLeft, {ssLeft}, 20, 20);
  manager.HostMouseMove(nullptr, {ssRight}, 900, 900);
  EXPECT_EQ(manager.GetPreviousControl(), nullptr);
  log.clear();
  Wheel();
  EXPECT_TRUE(log.empty());
}

TEST_F(Routing, DisabledControlBecomesTargetButGetsNoInput) {
  box->SetEnabled(false);
  manager.HostMouseDown(nullptr, mbLeft, {ssLeft}, 20, 20);
  EXPECT_EQ(manager.GetPreviousControl(), box);
  Wheel();
  manager.HostMouseUp(nullptr, mbLeft, {}, 20, 20);
  manager.HostClick(nullptr);
  EXPECT_TRUE(log.empty());
  manager.SetActive(false);
  box->SetEnabled(true);
  manager.HostMouseDown(nullptr, mbLeft, {ssLeft}, 20, 20);
  EXPECT_TRUE(log.empty());
}

TEST_F(Routing, ModalFormFiltersClicksOnOtherForms) {
  auto* modal = new TAForm(manager.GetRoot());
  modal->SetBounds(500, 0, 200, 200);
  auto* inside = new TAPaintBox(modal);
  inside->SetName(u"Inside");
  box->SetName(u"Outside");
  inside->SetBounds(10, 10, 50, 50);
  int insideDowns = 0;
  inside->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) { ++insideDowns; };
  modal->Show(true);
  ASSERT_TRUE(modal->IsModal());
  modal->SetFocus();
  manager.HostMouseDown(nullptr, mbLeft, {ssLeft}, 20, 20);  // on the other form
  EXPECT_TRUE(log.empty());
  manager.HostMouseDown(nullptr, mbLeft, {ssLeft}, 520, 20);
  EXPECT_EQ(insideDowns, 1);
  box->SetName(u"Same");  // a namesake inside the modal form passes the filter
  inside->SetName(u"Same");
  manager.SetActiveControl(modal);
  manager.HostMouseDown(nullptr, mbLeft, {ssLeft}, 20, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"down"}));
}

TEST_F(Routing, KeysWithoutFocusGoToTheFrontMostFormEvenHidden) {
  int keys = 0;
  auto* front = new TAForm(manager.GetRoot());
  front->OnKeyDown = [&](TObject*, std::uint16_t&, char16_t&, TShiftState) { ++keys; };
  front->SetVisible(false);
  manager.SetActiveControl(nullptr);
  std::uint16_t key = 65;
  char16_t ch = u'a';
  manager.HostKeyDown(nullptr, key, ch, {});
  EXPECT_EQ(keys, 1);
  manager.SetActiveControl(front);  // hidden active control: nothing
  manager.HostKeyDown(nullptr, key, ch, {});
  EXPECT_EQ(keys, 1);
}

TEST_F(Routing, RenderIsGatedByLoadingAndVisible) {
  int paints = 0;
  box->OnPaint = [&](TObject*) { ++paints; };
  manager.Render();
  manager.SetLoading(true);
  manager.Render();
  manager.SetLoading(false);
  manager.SetVisible(false);
  manager.Render();
  EXPECT_EQ(paints, 1);
}

TEST_F(Routing, TypedLookups) {
  form->SetName(u"Main");
  auto* inner = new TWControl(form);
  auto* button = new TAButton(inner);
  auto* label = new TALabel(form);
  EXPECT_EQ(manager.AForm(u"main"), form);
  EXPECT_EQ(AButton(manager, u"Main", button->GetName()), button);
  EXPECT_EQ(AButton(manager, u"Main", label->GetName()), nullptr);
  EXPECT_EQ(AButton(manager, u"Nope", button->GetName()), nullptr);
  EXPECT_EQ(APaintBox(manager, u"Main", u"PaintBox1"), box);
  EXPECT_EQ(manager.AControl(u"Main", label->GetName()), label);
}

TEST_F(Routing, ClearForgetsReferencesAndDestroysForms) {
  manager.HostMouseDown(nullptr, mbLeft, {ssLeft}, 20, 20);
  ASSERT_NE(manager.GetActiveControl(), nullptr);
  manager.Clear();
  EXPECT_EQ(manager.GetActiveControl(), nullptr);
  EXPECT_EQ(manager.GetPreviousControl(), nullptr);
  EXPECT_EQ(manager.GetRoot()->ControlCount(), 0);
}

// ---------------------------------------------------------------------------------------

struct Files : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("nuvek_manager_" + std::to_string(::getpid()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const char* name) const { return (dir / name).string(); }
  static void Write(const std::string& path, const std::vector<std::uint8_t>& data) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                static_cast<std::streamsize>(data.size()));
  }
};

TEST_F(Files, SaveAndLoadAppendsHiddenForms) {
  TAControlManager source(nullptr, nullptr, nullptr);
  auto* form = new TAForm(source.GetRoot());
  form->Show(false);
  new TAButton(form);
  source.SaveToUIFile(Path("doc.ui"));

  TAControlManager target(nullptr, nullptr, nullptr);
  auto* existing = new TAForm(target.GetRoot());
  existing->SetName(u"Existing");
  target.LoadFromUIFile(Path("doc.ui"));
  ASSERT_EQ(target.GetRoot()->ControlCount(), 2);
  EXPECT_EQ(target.GetRoot()->GetControl(0), existing);
  auto* loaded = target.AForm(u"Form1");
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(loaded->GetVisible());
  EXPECT_FALSE(existing->GetVisible());
  EXPECT_NE(AButton(target, u"Form1", u"Button1"), nullptr);
}

TEST_F(Files, ReadTreesAreMovedInOrCopiedWhenTheirNamesAreTaken) {
  TAControlManager source(nullptr, nullptr, nullptr);
  auto* first = new TAForm(source.GetRoot());
  first->SetName(u"Main");
  new TAButton(new TAForm(first));  // nested two deep
  new TAForm(source.GetRoot());
  source.SaveToUIFile(Path("doc.ui"));

  // Moved: the manager holds the very controls read, wired to it and their window.
  TAControlManager target(nullptr, nullptr, nullptr);
  std::unique_ptr<TWRoot> read = TCustomManager::ReadUIFile(Path("doc.ui"));
  TAControl* readMain = read->GetControl(0);
  auto* inner = static_cast<TWControl*>(static_cast<TWControl*>(readMain)->GetControl(0));
  TAControl* button = inner->GetControl(0);
  target.AdoptForms(std::move(read));
  ASSERT_EQ(target.GetRoot()->ControlCount(), 2);
  EXPECT_EQ(target.GetRoot()->GetControl(0), readMain);
  EXPECT_EQ(readMain->GetOwner(), target.GetRoot());
  EXPECT_EQ(button->GetControlManager(), &target);
  EXPECT_EQ(button->GetHandleControl(), readMain);
  EXPECT_FALSE(target.GetRoot()->GetControl(1)->GetVisible());

  // Names already taken: copies in the file's order, the taken one renamed.
  target.LoadFromUIFile(Path("doc.ui"));
  ASSERT_EQ(target.GetRoot()->ControlCount(), 4);
  EXPECT_NE(target.GetRoot()->GetControl(2), readMain);
  EXPECT_NE(target.GetRoot()->GetControl(2)->GetName(), u"Main");
  EXPECT_EQ(target.GetRoot()->GetControl(0)->GetName(), u"Main");
}

// Files are read in blocks: sizes around and beyond a block come back whole, and so does
// an empty file and one that is not a regular file.
TEST_F(Files, WholeFilesReadBackExactly) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{65537}, std::size_t{1} << 20,
                                 std::size_t{2621447}}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 131 + i / 977);
    Write(Path("data.bin"), data);
    EXPECT_EQ(ReadWholeFile(Path("data.bin")), data);
  }
  EXPECT_TRUE(ReadWholeFile("/dev/null").empty());
  EXPECT_THROW(ReadWholeFile(Path("missing.bin")), EFileError);
}

TEST_F(Files, SavingTouchesNoOtherFileAndKeepsTheFileMode) {
  namespace fs = std::filesystem;
  TAControlManager manager(nullptr, nullptr, nullptr);
  new TAForm(manager.GetRoot());
  Write(Path("doc.ui.tmp"), {7, 7});  // the user's own file, not ours to replace
  Write(Path("doc.ui"), {1});
  fs::permissions(Path("doc.ui"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  manager.SaveToUIFile(Path("doc.ui"));

  EXPECT_EQ(fs::file_size(Path("doc.ui.tmp")), 2u);
  EXPECT_EQ(fs::status(Path("doc.ui")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);  // no temporary left
}

TEST_F(Files, FailedLoadLeavesTheTreeUnchanged) {
  TAControlManager manager(nullptr, nullptr, nullptr);
  new TAForm(manager.GetRoot());
  auto check = [&](const std::string& path, const char* message) {
    try {
      manager.LoadFromUIFile(path);
      ADD_FAILURE() << message;
    } catch (const EUIError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    EXPECT_EQ(manager.GetRoot()->ControlCount(), 1);
  };
  Write(Path("bad.ui"), {'T', 'P', 'F', '0', 6, 'T', 'W', 'R', 'o', 'o', 't', 0, 0, 6, 'T', 'A', 'F', 'o', 'r', 'm'});
  check(Path("bad.ui"), "Stream read error");
  TWControl notARoot(nullptr);
  std::vector<std::uint8_t> data;
  WriteComponent(data, notARoot);
  Write(Path("control.ui"), data);
  check(Path("control.ui"), "Invalid class typecast");
  EXPECT_THROW(manager.LoadFromUIFile(Path("missing.ui")), EFileError);
}

TEST_F(Files, FailedSaveLeavesNothingHalfWritten) {
  TAControlManager manager(nullptr, nullptr, nullptr);
  new TAForm(manager.GetRoot());
  EXPECT_THROW(manager.SaveToUIFile(Path("no/such/dir/doc.ui")), EFileError);
  std::filesystem::create_directories(dir / "occupied.ui" / "child");  // rename cannot replace it
  EXPECT_THROW(manager.SaveToUIFile(Path("occupied.ui")), EFileError);
  EXPECT_TRUE(std::filesystem::is_directory(Path("occupied.ui")));
  // Nothing but the directory itself: the temporary file is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

  Write(Path("kept.ui"), {1, 2, 3});
  manager.SaveToUIFile(Path("kept.ui"));
  EXPECT_GT(std::filesystem::file_size(Path("kept.ui")), 3u);
}

// Each failure names the file and says why, in the system's words.
TEST_F(Files, SaveErrorsGiveTheSystemsReason) {
  TAControlManager manager(nullptr, nullptr, nullptr);
  new TAForm(manager.GetRoot());
  std::filesystem::create_directories(dir / "occupied.ui");
  const std::string tooLong = Path("") + std::string(300, 'n') + ".ui";
  const struct {
    std::string Path;
    std::string Reason;
  } cases[] = {
      {Path("no/such/dir/doc.ui"), "No such file or directory"},
      {Path("occupied.ui"), "Is a directory"},
      {tooLong, "File name too long"},
  };
  for (const auto& c : cases) {
    try {
      manager.SaveToUIFile(c.Path);
      ADD_FAILURE() << c.Path;
    } catch (const EFileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + c.Path + "\": " + c.Reason);
    }
  }
}

std::vector<std::string> Names(const std::filesystem::path& Dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A killed save leaves ".<name>.nuvek-tmp-XXXXXX"; the next save of the same target
// removes it and leaves everything else alone.
TEST_F(Files, ASaveRemovesTheTemporariesOfKilledSavesOfTheSameTarget) {
  TAControlManager manager(nullptr, nullptr, nullptr);
  new TAForm(manager.GetRoot());
  for (const char* name : {".doc.ui.nuvek-tmp-a1B2c3", ".doc.ui.nuvek-tmp-a1B2c", ".other.ui.nuvek-tmp-a1B2c3",
                           "doc.ui.a1B2c3"})
    Write(Path(name), {1, 2, 3});
  std::filesystem::create_directories(dir / ".doc.ui.nuvek-tmp-folder");
  manager.SaveToUIFile(Path("doc.ui"));
  EXPECT_EQ(Names(dir), (std::vector<std::string>{".doc.ui.nuvek-tmp-a1B2c", ".doc.ui.nuvek-tmp-folder",
                                                  ".other.ui.nuvek-tmp-a1B2c3", "doc.ui", "doc.ui.a1B2c3"}));
}

// Names of up to 255 bytes can be saved, and saved over, although the temporary's marks
// do not fit beside them.
TEST_F(Files, LongestFileNamesCanBeSavedOver) {
  TAControlManager manager(nullptr, nullptr, nullptr);
  new TAForm(manager.GetRoot());
  std::string wide;  // 84 three-byte characters: 255 bytes with the extension
  for (int i = 0; i < 84; ++i) wide += "\xE5\x90\x8D";
  for (const std::string& name : {std::string(237, 'l') + ".ui", std::string(246, 'l') + ".ui",
                                  std::string(252, 'l') + ".ui", wide + ".ui"}) {
    manager.SaveToUIFile(Path(name.c_str()));
    manager.SaveToUIFile(Path(name.c_str()));
    EXPECT_TRUE(std::filesystem::is_regular_file(Path(name.c_str())));
  }
  EXPECT_EQ(Names(dir).size(), 4u);  // no temporary left beside them
}

}  // namespace
}  // namespace nuvek
