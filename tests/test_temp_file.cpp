// The export's temporary: temporaries a dead run left are removed and never block a save, one a
// living program holds is kept, and the save renames over nothing but a regular file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "common/errors.h"
#include "export/file_ops.h"
#include "export/temp_file.h"
#include "fixtures/temp_dir.h"
#include "platform/fs.h"
#include "platform/output_folder.h"

namespace qb {
namespace {

using fixtures::ReadAll;
using fixtures::TempDir;

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TempFile, TemporariesOfDeadRunsGoAndOneALivingRunHoldsStays) {
  TempDir t;
  const std::string target = t / "out.xml";
  fixtures::WriteFileText(t / "out.xml.part", "");
  for (int i = 1; i < 100; ++i)
    fixtures::WriteFileText(t / ("out.xml.part" + std::to_string(i)), "dead run");
  // Names not of the pattern, or of another target, are not ours to remove.
  for (const char* name :
       {"out.xml.partial", "out.xml.part1a", "other.xml.part", "out.xml.part.bak"}) {
    fixtures::WriteFileText(t / name, "user's");
  }
  std::filesystem::remove(t / "out.xml.part5");
  const auto folder = platform::OutputFolder::Open(t.Dir());
  ASSERT_TRUE(folder.has_value());
  std::FILE* held = folder->Create("out.xml.part5");  // a run that is still writing
  ASSERT_NE(held, nullptr);
  {
    TempFile file(OpenExportTarget(target), SystemFileOps());
    file.Write("complete");
    file.Commit();
  }
  EXPECT_EQ(ReadAll(target), "complete");
  EXPECT_EQ(FilesIn(t.Dir()),
            (std::vector<std::string>{"other.xml.part", "out.xml", "out.xml.part.bak",
                                      "out.xml.part1a", "out.xml.part5", "out.xml.partial"}));
  std::fclose(held);
  // Once its program is gone, the next save removes it too.
  TempFile again(OpenExportTarget(target), SystemFileOps());
  const std::vector<std::string> after = FilesIn(t.Dir());
  EXPECT_EQ(std::count(after.begin(), after.end(), "out.xml.part5"), 0);
}

TEST(TempFile, TheSaveRenamesOverNothingButARegularFile) {
  TempDir t;
  const struct {
    const char* name;
    bool fifo;
    const char* reason;
  } cases[] = {{"fifo.xml", true, "Not a regular file"}, {"dir.xml", false, "Is a directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = t / c.name;
    TempFile file(OpenExportTarget(target), SystemFileOps());
    file.Write("text");
    // What the path names changes while the file is written.
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    } else {
      std::filesystem::create_directory(target);
    }
    try {
      file.Commit();
      ADD_FAILURE() << "the commit went through";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + target + "\". " + c.reason);
    }
    EXPECT_EQ(platform::KindOf(target),
              c.fifo ? platform::PathKind::Other : platform::PathKind::Directory);
  }
}

}  // namespace
}  // namespace qb
