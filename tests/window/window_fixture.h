// The window model's tests' fixture: a home of the test's own with a Documents folder and a
// store of two collections, the model's services over it, the fake view and the fake background
// tasks.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/guid.h"
#include "fixtures/temp_dir.h"
#include "fixtures/v5_writer.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/system.h"
#include "window/fake_tasks.h"
#include "window/fake_view.h"
#include "window/window_model.h"

namespace qb::window::testing {

inline constexpr char kSep = platform::kPathSeparator;
inline const std::string kDefaultName = "Quillbox_5-7-Convert_OFFICE_2007-03-03_1405.XML";

inline fixtures::CollSpec Notes(int clips) {
  fixtures::CollSpec coll;
  coll.title = "Notes";
  for (int i = 1; i <= clips; ++i) {
    fixtures::ClipSpec clip;
    clip.itemNumber = i;
    clip.title = "Note " + std::to_string(i);
    clip.items.push_back({});
    clip.items[0].payload = "text of note " + std::to_string(i);
    coll.clips.push_back(clip);
  }
  return coll;
}

// A home of the test's own with a Documents folder, a store, and a model over the fake view.
struct Window {
  fixtures::TempDir home;
  FixedClock clock{CivilTime{2007, 3, 3, 14, 5, 0, 0},
                   TimeZoneBias{-60, 0, -60, TimeZoneBias::State::Standard}};
  SequenceGuidSource guids{1};
  platform::AnsiCodePage codePage{"WINDOWS-1252"};
  platform::ClipboardFormats formats;
  std::string documents = home / "Documents";
  std::string store = home / "store";
  std::string oldSetting;                              // the old program's saved data directory
  std::string settingPlace = home / ".wine/user.reg";  // where it is looked for
  platform::RememberedFolders remembered;              // what our settings hold
  std::vector<platform::RememberedFolders> kept;
  std::chrono::milliseconds now{5000};
  std::chrono::milliseconds tick{0};  // how far now moves each time it is read
  ModelServices services{
      clock,
      guids,
      codePage,
      formats,
      home / "importlog.txt",
      [this] {
        const bool saved = !oldSetting.empty();
        return platform::DataDirectorySetting{
            oldSetting,
            saved ? platform::SettingSource::WinePrefix : platform::SettingSource::None,
            saved ? settingPlace : std::string(),
            {settingPlace}};
      },
      [this] { return documents; },
      "OFFICE",
      "",
      [this] { return remembered; },
      [this](const platform::RememberedFolders& f) {
        kept.push_back(f);
        return true;
      },
      [this] { return now += tick; },
      {},
      {},
      [this] {
        return std::vector<platform::StorePlace>{{home.Dir(), 8}};
      }};
  FakeView view;
  FakeTasks tasks;
  bool backgroundTasks = false;           // true: the store is counted when the test runs `tasks`
  BackgroundTasks* otherTasks = nullptr;  // when set, the model's tasks instead
  std::unique_ptr<WindowModel> model;

  Window() {
    platform::MakeDirectories(documents);
    fixtures::WriteCollection(store + "/short-term/", Notes(3));
    fixtures::WriteCollection(store + "/long-term/", Notes(2));
  }

  WindowModel& Start() {
    BackgroundTasks* used = otherTasks != nullptr ? otherTasks : backgroundTasks ? &tasks : nullptr;
    model = std::make_unique<WindowModel>(view, services, used);
    view.model = model.get();
    model->StartUp();
    return *model;
  }

  // Starts with the store chosen in the picker and the export file in the save dialog.
  WindowModel& StartReady(const std::string& exportFile) {
    WindowModel& m = Start();
    view.answerFolder = [this] { return std::optional<std::string>(store); };
    m.BrowseDataDirectory();
    view.answerSave = [exportFile](const SaveFileRequest&) {
      return std::optional<std::string>(exportFile);
    };
    m.BrowseExportFile();
    return m;
  }
  std::string ExportFile() const { return documents + kSep + "Export.XML"; }
  // The folder of the import log, with the system's separator, and lost-clips.txt in it.
  std::string LogFolder() const {
    std::string folder = home.Dir();
    folder.back() = kSep;
    return folder;
  }
  std::string LossReportFile() const { return LogFolder() + "lost-clips.txt"; }
  std::string DefaultExport(const std::string& suffix = "") const {
    return documents + kSep + "Quillbox_5-7-Convert_OFFICE_2007-03-03_1405" + suffix + ".XML";
  }
};

}  // namespace qb::window::testing
