// The save's error paths: file operations that fail at each stage of writing the export file,
// and writes that take only part of what they are given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "common/errors.h"
#include "export/export_document.h"
#include "export/file_ops.h"
#include "export/file_sink.h"
#include "export/temp_file.h"
#include "fixtures/export_file.h"
#include "fixtures/temp_dir.h"

namespace qb {
namespace {

using fixtures::ExportFileAt;
using fixtures::ReadAll;
using fixtures::TempDir;
using namespace std::string_literals;

enum class Stage {
  None,
  Create,
  Write,
  Truncate,
  SyncSoFar,
  Sync,
  Name,
  Close,
  List,
  Look,
  Moved,
  Replace
};

// How the temporary is made: without a name until complete where the system allows, or named
// from the start (as where it does not).
enum class Temporary { Unnamed, Named };

// The system's file operations with one of them made to fail, and writes that may be cut short.
// The writer's thread and the saving thread use it one after the other; the flushes made while
// the file is written come from a thread of their own, hence the lock.
class FaultyFileOps final : public FileOps {
 public:
  FaultyFileOps(Stage stage, int error, std::uint64_t failingByte = 0,
                Temporary temporary = Temporary::Unnamed)
      : stage_(stage), error_(error), failingByte_(failingByte), temporary_(temporary) {}

  // How many of the bytes asked for a write takes at most (all when not set).
  void CutWrites(std::function<std::size_t(std::size_t)> take) { take_ = std::move(take); }

  bool Fired() const {
    std::lock_guard<std::mutex> guard(lock_);
    return fired_;
  }
  std::thread::id FiredOn() const {
    std::lock_guard<std::mutex> guard(lock_);
    return firedOn_;
  }
  int ShortWrites() const {
    std::lock_guard<std::mutex> guard(lock_);
    return shortWrites_;
  }

  std::FILE* CreateUnnamed(const platform::OutputFolder& folder) override {
    if (temporary_ == Temporary::Named) {
      errno = EOPNOTSUPP;
      return nullptr;
    }
    if (Fire(Stage::Create)) return nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    offset_ = 0;
    return FileOps::CreateUnnamed(folder);
  }
  std::FILE* Create(const platform::OutputFolder& folder, const std::string& name) override {
    if (Fire(Stage::Create)) return nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    offset_ = 0;
    return FileOps::Create(folder, name);
  }
  std::int64_t Write(std::FILE* file, const char* data, std::size_t size) override {
    std::size_t n = size;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (take_) n = std::max<std::size_t>(1, std::min(n, take_(n)));
      if (stage_ == Stage::Write && !fired_ && offset_ + n > failingByte_) {
        // What comes before the failing byte is written; the write after that fails.
        n = static_cast<std::size_t>(failingByte_ - offset_);
        if (n == 0) {
          MarkFired();
          errno = error_;
          return -1;
        }
      }
    }
    const std::int64_t done = FileOps::Write(file, data, n);
    std::lock_guard<std::mutex> guard(lock_);
    if (done > 0) offset_ += static_cast<std::uint64_t>(done);
    if (done >= 0 && static_cast<std::size_t>(done) < size) ++shortWrites_;
    return done;
  }
  bool Truncate(std::FILE* file, std::int64_t size) override {
    if (Fire(Stage::Truncate)) return false;
    std::lock_guard<std::mutex> guard(lock_);
    offset_ = static_cast<std::uint64_t>(size);
    return FileOps::Truncate(file, size);
  }
  bool SyncSoFar(std::FILE* file) override {
    return !Fire(Stage::SyncSoFar) && FileOps::SyncSoFar(file);
  }
  bool Sync(std::FILE* file) override { return !Fire(Stage::Sync) && FileOps::Sync(file); }
  bool Name(const platform::OutputFolder& folder, std::FILE* file,
            const std::string& name) override {
    return !Fire(Stage::Name) && FileOps::Name(folder, file, name);
  }
  bool Close(std::FILE* file) override {
    const bool closed = FileOps::Close(file);
    return !Fire(Stage::Close) && closed;
  }
  bool List(const platform::OutputFolder& folder,
            std::vector<platform::DirEntry>& entries) override {
    return !Fire(Stage::List) && FileOps::List(folder, entries);
  }
  std::optional<platform::EntryInfo> Look(const platform::OutputFolder& folder,
                                          const std::string& name) override {
    if (Fire(Stage::Look)) return std::nullopt;
    return FileOps::Look(folder, name);
  }
  bool StillAtItsPath(const platform::OutputFolder& folder) override {
    return !Fire(Stage::Moved) && FileOps::StillAtItsPath(folder);
  }
  bool Replace(const platform::OutputFolder& folder, const std::string& from,
               const std::string& to) override {
    return !Fire(Stage::Replace) && FileOps::Replace(folder, from, to);
  }

 private:
  bool Fire(Stage stage) {
    std::lock_guard<std::mutex> guard(lock_);
    if (stage != stage_ || fired_) return false;
    MarkFired();
    errno = error_;
    return true;
  }
  void MarkFired() {
    fired_ = true;
    firedOn_ = std::this_thread::get_id();
  }

  const Stage stage_;
  const int error_;
  const std::uint64_t failingByte_;
  const Temporary temporary_;
  std::function<std::size_t(std::size_t)> take_;
  mutable std::mutex lock_;
  std::uint64_t offset_ = 0;  // bytes written into the file so far
  bool fired_ = false;
  std::thread::id firedOn_;
  int shortWrites_ = 0;
};

// A document of a few chunks, begun while it grows: at least two filled chunks go to the file
// before the save.
struct Saved {
  std::string file;
  std::vector<std::int64_t> events;
};

void Fill(ExportDocument& doc, const std::string& path, FileOps& ops) {
  doc.AddAttribute(doc.Root(), "a", "1");
  doc.SetEncoding("UTF-8");
  doc.StreamTo(ExportFileAt(path, ops));
  for (int i = 0; i < 220; ++i) {
    XmlElement& e = doc.AddElement(doc.Root(), "Clip");
    doc.SetTextChild(e, "DATA", std::string(40000 + i, static_cast<char>('a' + i % 26)) + "<");
  }
}

// The file and events of a save through the system's own operations.
const Saved& Reference() {
  static const Saved saved = [] {
    TempDir tmp;
    ExportDocument doc("R");
    Fill(doc, tmp / "out.xml", SystemFileOps());
    Saved s;
    doc.SetProgressHandler([&](ExportDocument&, std::int64_t bytes) { s.events.push_back(bytes); });
    doc.SaveDocument();
    s.file = ReadAll(tmp / "out.xml");
    return s;
  }();
  return saved;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

enum class Where { Nowhere, FirstChunk, SecondChunk, EndTag };

// The byte of the reference file whose write fails.
std::uint64_t FailingByte(Where where) {
  const std::string& file = Reference().file;
  const std::size_t body = file.find("  <Clip>");
  switch (where) {
    case Where::FirstChunk:
      return body + 1000;
    case Where::SecondChunk:
      return body + ChunkedBuffer::kChunkSize + ChunkedBuffer::kChunkSize / 2;
    case Where::EndTag:
      return file.rfind("</R>") + 2;
    case Where::Nowhere:
      break;
  }
  return 0;
}

enum class Thread { Any, Writer, Caller };

struct FaultCase {
  const char* name;
  Stage stage;
  int error;
  Where where;    // for a failing write
  Thread thread;  // the thread the failing write is made on
  const char* message;
};

const FaultCase kFaultCases[] = {
    {"writer thread runs out of space during the walk", Stage::Write, ENOSPC, Where::FirstChunk,
     Thread::Writer, "Cannot write file"},
    {"writer thread meets a device error in a later chunk", Stage::Write, EIO, Where::SecondChunk,
     Thread::Writer, "Cannot write file"},
    {"writer thread runs out of space in a later chunk", Stage::Write, ENOSPC, Where::SecondChunk,
     Thread::Writer, "Cannot write file"},
    {"final write of a begun file runs out of space", Stage::Write, ENOSPC, Where::EndTag,
     Thread::Caller, "Cannot write file"},
    {"final write meets a device error", Stage::Write, EIO, Where::EndTag, Thread::Caller,
     "Cannot write file"},
    {"flush to the device of a begun file fails", Stage::Sync, EIO, Where::Nowhere, Thread::Caller,
     "Cannot write file"},
    {"flush to the device runs out of space", Stage::Sync, ENOSPC, Where::Nowhere, Thread::Caller,
     "Cannot write file"},
    {"the complete temporary cannot be named", Stage::Name, EACCES, Where::Nowhere, Thread::Caller,
     "Cannot create file"},
    {"close fails", Stage::Close, EIO, Where::Nowhere, Thread::Caller, "Cannot write file"},
    {"rename over the export file is refused", Stage::Replace, EACCES, Where::Nowhere,
     Thread::Caller, "Cannot create file"},
    {"rename fails at the save", Stage::Replace, EXDEV, Where::Nowhere, Thread::Caller,
     "Cannot create file"},
    {"temporary cannot be made during the walk", Stage::Create, EACCES, Where::Nowhere,
     Thread::Caller, "Cannot create file"},
    {"temporary cannot be made at the save", Stage::Create, EMFILE, Where::Nowhere, Thread::Caller,
     "Cannot create file"},
    {"what the export's name holds cannot be looked at before the rename", Stage::Look, EACCES,
     Where::Nowhere, Thread::Caller, "Cannot create file"},
};

TEST(ExportSaveFaults, AFailedStageLeavesNoExportFileNoTemporaryAndAnEarlierFileAsItWas) {
  const std::string earlier = "earlier export\r\n\0\xff"s + std::string(5000, 'e');
  for (const FaultCase& c : kFaultCases) {
    for (const auto& [hasEarlier, temporary] :
         {std::pair{true, Temporary::Unnamed}, std::pair{false, Temporary::Unnamed},
          std::pair{true, Temporary::Named}, std::pair{false, Temporary::Named}}) {
      if (c.stage == Stage::Name && temporary == Temporary::Named)
        continue;  // a named one is never named again
#ifdef _WIN32
      if (c.stage == Stage::Name) continue;  // the system has no unnamed files
#endif
      SCOPED_TRACE(std::string(c.name) +
                   (hasEarlier ? ", over an earlier file" : ", no earlier file") +
                   (temporary == Temporary::Named ? ", named temporary" : ", unnamed temporary"));
      TempDir tmp;
      const std::string path = tmp / "out.xml";
      if (hasEarlier) fixtures::WriteFileText(path, earlier);
      const std::vector<std::string> before = FilesIn(tmp.Dir());
      FaultyFileOps ops(c.stage, c.error, FailingByte(c.where), temporary);
      {
        ExportDocument doc("R");
        Fill(doc, path, ops);
        try {
          doc.SaveDocument();
          ADD_FAILURE() << "the save raised no error";
        } catch (const FileError& e) {
          const std::string message = e.what();
          EXPECT_EQ(message.rfind(std::string(c.message) + " \"" + path + "\". ", 0), 0u)
              << message;
          EXPECT_NE(message.find(std::strerror(c.error)), std::string::npos) << message;
        }
        ASSERT_TRUE(ops.Fired());
        if (c.thread != Thread::Any) {
          EXPECT_EQ(ops.FiredOn() == std::this_thread::get_id(), c.thread == Thread::Caller);
        }
        // Nothing is left over while the document lives on, nor after it is gone.
        EXPECT_EQ(FilesIn(tmp.Dir()), before);
      }
      EXPECT_EQ(FilesIn(tmp.Dir()), before);
      if (hasEarlier) {
        EXPECT_TRUE(ReadAll(path) == earlier);
      }
    }
  }
}

TEST(ExportSaveFaults, ACutBackThatFailsFailsTheSaveAndLeavesNoTemporary) {
  // What is rolled back went to the file already, so the file is cut back; that fails.
  const std::string earlier = "earlier export\r\n";
  for (const Temporary temporary : {Temporary::Unnamed, Temporary::Named}) {
    TempDir tmp;
    const std::string path = tmp / "out.xml";
    fixtures::WriteFileText(path, earlier);
    const std::vector<std::string> before = FilesIn(tmp.Dir());
    FaultyFileOps ops(Stage::Truncate, EIO, 0, temporary);
    {
      ExportDocument doc("R");
      Fill(doc, path, ops);
      XmlElement& clip = doc.AddElement(doc.Root(), "Clip");
      doc.SetTextChild(clip, "TITLE", "dropped");
      doc.Mark();
      doc.OpenWritten(clip);
      XmlElement data;
      data.name = "DATA";
      data.text = std::string(3 * ChunkedBuffer::kChunkSize, 'x');
      doc.WriteChild(data);
      doc.CloseWritten();
      doc.RollBack();  // the error waits for the save
      try {
        doc.SaveDocument();
        ADD_FAILURE() << "the save raised no error";
      } catch (const FileError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("Cannot write file \"" + path + "\". ", 0), 0u) << message;
        EXPECT_NE(message.find(std::strerror(EIO)), std::string::npos) << message;
      }
      EXPECT_TRUE(ops.Fired());
      EXPECT_EQ(FilesIn(tmp.Dir()), before);
    }
    EXPECT_EQ(FilesIn(tmp.Dir()), before);
    EXPECT_TRUE(ReadAll(path) == earlier);
  }
}

// The sweep of earlier temporaries is no condition of the save: a folder that cannot be listed
// keeps them, and the new temporary takes the next free name.
TEST(ExportSaveFaults, AFolderThatCannotBeListedKeepsOldTemporariesAndTheSaveGoesOn) {
  for (const Temporary temporary : {Temporary::Unnamed, Temporary::Named}) {
    SCOPED_TRACE(temporary == Temporary::Named ? "named temporary" : "unnamed temporary");
    TempDir tmp;
    const std::string path = tmp / "out.xml";
    fixtures::WriteFileText(tmp / "out.xml.part", "a dead run's");
    FaultyFileOps ops(Stage::List, EIO, 0, temporary);
    {
      ExportDocument doc("R");
      Fill(doc, path, ops);
      doc.SaveDocument();
    }
    EXPECT_TRUE(ops.Fired());
    EXPECT_TRUE(ReadAll(path) == Reference().file);
    EXPECT_EQ(FilesIn(tmp.Dir()), (std::vector<std::string>{"out.xml", "out.xml.part"}));
    EXPECT_EQ(ReadAll(tmp / "out.xml.part"), "a dead run's");
  }
}

// Where the rename goes by the folder's path (Windows), a folder moved away meanwhile would put
// the export elsewhere: the commit fails instead.
TEST(ExportSaveFaults, AFolderNoLongerAtItsPathFailsTheCommit) {
  for (const Temporary temporary : {Temporary::Unnamed, Temporary::Named}) {
    SCOPED_TRACE(temporary == Temporary::Named ? "named temporary" : "unnamed temporary");
    TempDir tmp;
    const std::string path = tmp / "out.xml";
    fixtures::WriteFileText(path, "earlier");
    FaultyFileOps ops(Stage::Moved, 0, 0, temporary);
    {
      ExportDocument doc("R");
      Fill(doc, path, ops);
      try {
        doc.SaveDocument();
        ADD_FAILURE() << "the save raised no error";
      } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path +
                      "\". Its folder was moved or replaced while the file was written");
      }
    }
    EXPECT_TRUE(ops.Fired());
    EXPECT_EQ(FilesIn(tmp.Dir()), std::vector<std::string>{"out.xml"});
    EXPECT_EQ(ReadAll(path), "earlier");
  }
}

struct CutCase {
  const char* name;
  std::function<std::size_t(std::size_t)> take;
};

// The system tells a device error to the first flush that meets it only, so one met while the
// file was still being written must fail the commit even when the commit's own flush succeeds.
TEST(ExportSaveFaults, AFlushThatFailedDuringTheWritingFailsTheCommit) {
  for (const Temporary temporary : {Temporary::Unnamed, Temporary::Named}) {
    SCOPED_TRACE(temporary == Temporary::Named ? "named temporary" : "unnamed temporary");
    TempDir tmp;
    const std::string path = tmp / "out.xml";
    fixtures::WriteFileText(path, "earlier");
    FaultyFileOps ops(Stage::SyncSoFar, EIO, 0, temporary);
    {
      TempFile file(OpenExportTarget(path), ops);
      file.Write(std::string(10000, 'x'));
      EXPECT_FALSE(file.SyncSoFar());
      EXPECT_TRUE(file.SyncSoFar());  // the error was told once; the commit still remembers it
      file.Write("end");
      try {
        file.Commit();
        ADD_FAILURE() << "the commit raised no error";
      } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot write file \"" + path + "\". " + std::strerror(EIO));
      }
    }
    EXPECT_EQ(FilesIn(tmp.Dir()), std::vector<std::string>{"out.xml"});
    EXPECT_EQ(ReadAll(path), "earlier");
  }
}

TEST(ExportSaveFaults, WritesThatTakeOnlyPartAreCompleted) {
  const CutCase cases[] = {
      {"half of each write", [](std::size_t n) { return n / 2; }},
      {"at most 4093 bytes a write", [](std::size_t n) { return std::min<std::size_t>(n, 4093); }},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const std::string path = tmp / "out.xml";
    FaultyFileOps ops(Stage::None, 0);
    ops.CutWrites(c.take);
    ExportDocument doc("R");
    Fill(doc, path, ops);
    std::vector<std::int64_t> events;
    doc.SetProgressHandler([&](ExportDocument&, std::int64_t bytes) { events.push_back(bytes); });
    doc.SaveDocument();
    EXPECT_GT(ops.ShortWrites(), 10);
    const std::string file = ReadAll(path);
    EXPECT_EQ(file.size(), Reference().file.size());
    EXPECT_TRUE(file == Reference().file);
    EXPECT_EQ(events, Reference().events);
    EXPECT_EQ(FilesIn(tmp.Dir()), std::vector<std::string>{"out.xml"});
  }
}

ChunkedBuffer::Chunk ChunkOf(std::string_view text) {
  ChunkedBuffer buffer;
  buffer.Append(text);
  return std::move(buffer.TakeAll().front());
}

TEST(ExportFileSink, WritesAndHandedOverChunksLandInTheOrderGiven) {
  TempDir tmp;
  const std::string path = tmp / "out.xml";
  const std::string_view parts[] = {"first ", "second ", "third ", "fourth ", "fifth"};
  FileSink sink(OpenExportTarget(path), SystemFileOps());
  sink.Enqueue(ChunkOf(parts[0]));
  sink.Write(parts[1]);
  sink.Enqueue(ChunkOf(parts[2]));
  sink.Enqueue(ChunkOf(parts[3]));
  sink.Write(parts[4]);
  std::string expected;
  for (const auto part : parts) expected += part;
  EXPECT_EQ(sink.Written(), static_cast<std::int64_t>(expected.size()));
  sink.Commit();
  EXPECT_EQ(ReadAll(path), expected);
  EXPECT_EQ(FilesIn(tmp.Dir()), std::vector<std::string>{"out.xml"});
}

TEST(ExportFileSink, ASinkReleasedWithoutCommitLeavesTheEarlierFile) {
  for (const Temporary temporary : {Temporary::Unnamed, Temporary::Named}) {
    const bool named = temporary == Temporary::Named;
    SCOPED_TRACE(named ? "named temporary" : "unnamed temporary");
    TempDir tmp;
    const std::string path = tmp / "out.xml";
    fixtures::WriteFileText(path, "earlier");
    FaultyFileOps ops(Stage::None, 0, 0, temporary);
    {
      FileSink sink(OpenExportTarget(path), ops);
      sink.Write("new text");
      sink.Enqueue(ChunkOf(std::string(100000, 'n')));
      sink.Drain();
#ifdef __linux__
      // A named temporary lies beside the export file; an unnamed one is seen nowhere.
      EXPECT_EQ(FilesIn(tmp.Dir()).size(), named ? 2u : 1u);
#else
      EXPECT_EQ(FilesIn(tmp.Dir()).size(), 2u);  // the system has no unnamed files
#endif
    }
    EXPECT_EQ(FilesIn(tmp.Dir()), std::vector<std::string>{"out.xml"});
    EXPECT_EQ(ReadAll(path), "earlier");
  }
}

}  // namespace
}  // namespace qb
