#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "export/encodings.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_context.h"
#include "fixtures/v5_writer.h"
#include "log/log.h"
#include "reader/master_list.h"

namespace qb {
namespace {

using fixtures::CollSpec;
using fixtures::ReadAll;
using fixtures::TempDir;

CollSpec Coll(const std::string& title, int clips) {
  CollSpec c;
  c.title = title;
  for (int i = 0; i < clips; ++i) {
    fixtures::ClipSpec clip;
    clip.itemNumber = i + 1;
    clip.title = title + " clip " + std::to_string(i + 1);
    clip.items.push_back({});
    clip.items[0].payload = "text";
    c.clips.push_back(clip);
  }
  return c;
}

class Walk : public ::testing::Test {
 protected:
  void SetUp() override { InstallAppLog(std::make_unique<TAppLog>(kLogMask, log / "importlog.txt", clock, nullptr)); }
  void TearDown() override { InstallAppLog(nullptr); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    const std::string text = ReadAll(log / "importlog.txt");
    std::size_t pos = 0;
    for (int n = 0; pos < text.size(); ++n) {
      const std::size_t end = text.find("\r\n", pos);
      if (n >= 4) out.push_back(text.substr(pos + 23, end - pos - 23));
      pos = end + 2;
    }
    return out;
  }
  TempDir data, log;
  FixedClock clock{fixtures::FixedNow(), std::nullopt};
  fixtures::TestContext t;
};

TEST_F(Walk, FindsCollectionsDepthFirstAndLinksThemToTheirParents) {
  const std::string a = data / "A/", b = a + "B/", c = b + "C/", d = c + "D/";
  fixtures::WriteCollection(a, Coll("Alpha", 1));
  fixtures::WriteCollection(b, Coll("Beta", 2));
  std::filesystem::create_directories(c);
  fixtures::WriteCollection(d, Coll("Delta", 1));  // below a plain directory: never found
  fixtures::WriteCollection(data / "with.dot/", Coll("Dotted", 1));
  fixtures::WriteFile(data / "_COLL.QB4", fixtures::CollectionFile(Coll("Top", 1)));
  TMasterList walk(t.ctx);
  walk.ImportFromDirectory(data.Dir());
  EXPECT_EQ(t.shell.lines, (std::vector<std::string>{
                               "Loading collection [A]", "Importing _COLL.QB4", "Collection [Alpha] has 1 clips",
                               "Saving COLL [Alpha] to XML", " Saving CLIP [Alpha clip 1] to XML", "  Loaded [1] clips",
                               "Loading collection [B]", "Importing _COLL.QB4", "Collection [Beta] has 2 clips",
                               "Saving COLL [Beta] to XML", " Saving CLIP [Beta clip 1] to XML",
                               " Saving CLIP [Beta clip 2] to XML", "  Loaded [2] clips",
                               "Results: [3] clips loaded successfully, [0] clips skipped due to errors.",
                               "End of Import at 12/22/2026 14:05:30"}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{
                           ",  1,  TMasterList.LoadFromDirectory," + data.Dir(),
                           ", 32,  TClipColl.LoadFromFile,FileName: " + a + "_COLL.QB4",
                           ",  1,  TMasterList.LoadFromDirectory," + a,
                           ", 32,  TClipColl.LoadFromFile,FileName: " + b + "_COLL.QB4",
                           ",  1,  TMasterList.LoadFromDirectory," + b,
                           ", 32,  TMasterList.LoadFromDirectory," + b,
                           ", 32,  TMasterList.LoadFromDirectory," + a,
                           ", 32,  Recursive LoadDirectory Call Found Children!,",
                           ", 32,  TMasterList.LoadFromDirectory," + data.Dir(),
                       }));
}

TEST_F(Walk, SiblingsGoInTheSameOrderOnEveryMachine) {
  for (const char* name : {"b", "A", "a", "C"}) fixtures::WriteCollection(data / name + "/", Coll(name, 0));
  EXPECT_EQ(ListSubdirectories(data.Dir()), (std::vector<std::string>{"A", "a", "b", "C"}));
}

TEST_F(Walk, ACollectionThatCannotBeOpenedIsOneErrorLine) {
  const std::string first = data / "First/";
  std::filesystem::create_directories(first);
  // A socket in place of the collection file: it exists, but no process can open it for reading.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock = first + "_COLL.QB4";
  ASSERT_LT(sock.size(), sizeof addr.sun_path);
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  fixtures::WriteCollection(first + "Child/", Coll("Child", 1));
  fixtures::WriteCollection(data / "Second/", Coll("Second", 1));
  TMasterList walk(t.ctx);
  walk.ImportFromDirectory(data.Dir());
  ::close(fd);
  ASSERT_GE(t.shell.lines.size(), 3u);
  EXPECT_EQ(t.shell.lines[0], "Loading collection [First]");
  EXPECT_EQ(t.shell.lines[1].rfind("Error: [Cannot open file \"" + sock + "\".", 0), 0u) << t.shell.lines[1];
  EXPECT_EQ(t.shell.lines[2], "Loading collection [Second]");
  EXPECT_EQ(t.ctx.counters.ClipsLoaded, 1);  // the child of the failed one is not walked
}

TEST_F(Walk, ALinkBackUpTheTreeIsNotFollowed) {
  const std::string a = data / "A/";
  fixtures::WriteCollection(a, Coll("Alpha", 1));
  fixtures::WriteCollection(a + "B/", Coll("Beta", 1));
  std::filesystem::create_directory_symlink(a, a + "B/Loop");
  std::filesystem::create_directory_symlink(data.Dir(), a + "Up");
  TMasterList walk(t.ctx);
  walk.ImportFromDirectory(data.Dir());
  EXPECT_EQ(t.ctx.counters.ClipsLoaded, 2);
  EXPECT_EQ(t.doc.CountNodes(t.doc.Root()), 2 * 15 + 2 * 12);
}

TEST_F(Walk, NothingOutsideTheDataDirectoryIsRead) {
  TempDir outside;
  fixtures::WriteCollection(outside / "Secret/", Coll("Secret", 1));
  fixtures::WriteFile(outside / "secret.bin", fixtures::ItemRecords({fixtures::ItemSpec{}}));
  std::filesystem::create_directory_symlink(outside / "Secret", data / "Linked");
  CollSpec c = Coll("Inside", 1);
  c.clips[0].hasDataFile = 1;
  fixtures::WriteCollection(data / "Inside/", c);
  std::filesystem::remove(data / "Inside/D1.DAT");
  std::filesystem::create_symlink(outside / "secret.bin", data / "Inside/D1.DAT");
  TMasterList walk(t.ctx);
  walk.ImportFromDirectory(data.Dir());
  EXPECT_EQ(t.ctx.counters.ClipsLoaded, 0);
  EXPECT_EQ(t.ctx.counters.ClipsSkipped, 1);
  EXPECT_EQ(t.doc.CountNodes(t.doc.Root()), 15);  // the Inside collection only
  const auto entries = Entries();
  EXPECT_NE(std::find(entries.begin(), entries.end(),
                      ", 32,  TMasterList.LoadFromDirectory,Outside Data Directory: " + data.Dir() + "Linked/"),
            entries.end());
  EXPECT_NE(std::find(entries.begin(), entries.end(),
                      ", 32,  SidecarFiles.Find,Outside Data Directory: " + data.Dir() + "Inside/D1.DAT"),
            entries.end());
}

TEST_F(Walk, LinksThatStayInsideTheDataDirectoryAreFollowed) {
  fixtures::WriteCollection(data / "Real/", Coll("Real", 1));
  std::filesystem::create_directory_symlink(data / "Real", data / "Alias");
  TMasterList walk(t.ctx);
  walk.ImportFromDirectory(data.Dir());
  EXPECT_EQ(t.ctx.counters.ClipsLoaded, 2);
}

TEST_F(Walk, CountersStartAtZeroInEveryImportAndCountSkippedClips) {
  CollSpec c = Coll("Three", 3);
  c.clips[1].clipDataCount = 0;  // no items: not exported
  fixtures::WriteCollection(data / "X/", c);
  for (int run = 0; run < 2; ++run) {
    TMasterList walk(t.ctx);
    walk.ImportFromDirectory(data.Dir());
    EXPECT_EQ(t.ctx.counters.ClipsLoaded, 2);
    EXPECT_EQ(t.ctx.counters.ClipsSkipped, 1);
  }
  EXPECT_NE(std::find(t.shell.lines.begin(), t.shell.lines.end(), "  Loaded [2] clips"), t.shell.lines.end());
}

}  // namespace
}  // namespace qb
