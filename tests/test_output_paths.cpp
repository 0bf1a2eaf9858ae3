// Where a run may write: export and log paths inside the store, through links or not, and export
// paths that are not regular files, each built in a fresh folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "fixtures/temp_dir.h"
#include "platform/file_stream.h"
#include "platform/whole_file.h"
#include "common/errors.h"
#include "run/output_paths.h"

namespace qb {
namespace {

using fixtures::TempDir;
namespace fs = std::filesystem;

struct PathCase {
  const char* name;
  std::function<void(const TempDir&)> build;  // makes what the paths name
  const char* exportFile;                     // below the test folder
  const char* importLog;                      // below the test folder; "" for none
  const char* refusal;                        // a part of the warning; nullptr when allowed
};

const PathCase kPathCases[] = {
    {"export and log beside the store", nullptr, "out.xml", "log.txt", nullptr},
    {"a store whose name starts like the export's folder", [](const TempDir& t) { fs::create_directory(t / "store2"); },
     "store2/out.xml", "", nullptr},
    {"export over the collection file", nullptr, "store/C/_COLL.QB4", "log.txt", "lies inside the data directory"},
    {"a new export file in the store", nullptr, "store/out.xml", "", "The export file"},
    {"a new export file deep in the store", nullptr, "store/C/out.xml", "", "lies inside"},
    {"the store reached through a dot-dot", [](const TempDir& t) { fs::create_directory(t / "other"); },
     "other/../store/out.xml", "", "lies inside"},
    {"a link to a store file", [](const TempDir& t) { fs::create_symlink(t / "store/C/_COLL.QB4", t / "link.xml"); },
     "link.xml", "", "lies inside"},
    {"a dangling link into the store", [](const TempDir& t) { fs::create_symlink(t / "store/new.xml", t / "link.xml"); },
     "link.xml", "", "lies inside"},
    {"a folder linked into the store", [](const TempDir& t) { fs::create_directory_symlink(t / "store/C", t / "into"); },
     "into/out.xml", "", "lies inside"},
    {"a link to a file outside the store", [](const TempDir& t) { fs::create_symlink(t / "real.xml", t / "link.xml"); },
     "link.xml", "", nullptr},
    {"the import log in the store", nullptr, "out.xml", "store/C/_COLL.QB4", "The import log"},
    {"the import log linked into the store", [](const TempDir& t) { fs::create_symlink(t / "store/log", t / "log.txt"); },
     "out.xml", "log.txt", "The import log"},
    {"a folder as export", [](const TempDir& t) { fs::create_directory(t / "dir.xml"); }, "dir.xml", "",
     "is not a regular file"},
    {"a FIFO as export", [](const TempDir& t) { ASSERT_EQ(::mkfifo((t / "fifo.xml").c_str(), 0600), 0); }, "fifo.xml",
     "", "is not a regular file"},
};

TEST(OutputPaths, TheStoreIsNeverAPlaceToWriteAndTheExportIsARegularFile) {
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    fs::create_directories(t / "store/C");
    fixtures::WriteFileText(t / "store/C/_COLL.QB4", "collection");
    if (c.build) c.build(t);
    const std::string exportFile = t / c.exportFile;
    const std::string log = *c.importLog != '\0' ? t / c.importLog : std::string();
    const auto refusal = RefuseOutputPaths(t / "store", exportFile, log);
    ASSERT_EQ(refusal.has_value(), c.refusal != nullptr) << refusal.value_or("");
    if (refusal) {
      EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
      const std::string named = std::string(c.refusal).find("import log") != std::string::npos ? log : exportFile;
      EXPECT_NE(refusal->find("\"" + named + "\""), std::string::npos) << *refusal;
    }
  }
}

TEST(OutputPaths, ADeviceIsNotAnExportFile) {
  TempDir t;
  const auto refusal = RefuseOutputPaths(t.Dir(), "/dev/null", "");
  ASSERT_TRUE(refusal.has_value());
  EXPECT_NE(refusal->find("\"/dev/null\" is not a regular file"), std::string::npos);
}

TEST(OutputPaths, AMissingDataDirectoryIsLeftToTheRun) {
  TempDir t;
  EXPECT_FALSE(RefuseOutputPaths(t / "no-store", t / "out.xml", t / "log.txt").has_value());
}

// What the store may hold instead of a file: each is refused as a file that cannot be opened, and
// the open returns at once (a FIFO without a writer would wait forever).
TEST(StoreFiles, OnlyRegularFilesAreOpenedAndNothingWaits) {
  TempDir t;
  ASSERT_EQ(::mkfifo((t / "fifo").c_str(), 0600), 0);
  fs::create_directory(t / "dir");
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{t / "fifo", "Not a regular file"}, {"/dev/null", "Not a regular file"},
               {"/dev/zero", "Not a regular file"}, {t / "dir", "Is a directory"},
               {t / "absent", "No such file or directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      platform::FileStream stream(c.path);
      ADD_FAILURE() << "it opened";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + c.path + "\". " + c.reason);
    }
    EXPECT_THROW(platform::ReadWholeFile(c.path, 1 << 20), FileError);
  }
}

}  // namespace
}  // namespace qb
