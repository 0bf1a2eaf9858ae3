// A window view for the model's tests: it keeps what the model shows, records the questions and
// dialogs, answers as told, and can act while a run lets events through, as a user would.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "window/window_model.h"
#include "window/window_view.h"

namespace qb::window::testing {

class FakeView final : public WindowView {
 public:
  // What is shown.
  std::string dataBox, exportBox;
  std::string storeNote;
  std::vector<std::string> storeNotes;  // each the line under the import path box was set to
  std::vector<std::string> log;
  int progress = 15;  // the stored layout's position
  std::map<Button, bool> enabled, visible;
  bool checkExport = false;  // the option's box ticked
  int repaints = 0;
  int eventRounds = 0;
  bool closed = false;

  // What was asked.
  std::vector<std::string> warnings, messages, errors, questions, openedFolders, selectedFiles;
  std::vector<std::pair<std::string, std::string>> folderQuestions;  // start, headline
  std::vector<SaveFileRequest> saveRequests;
  struct Choice {
    std::string question;
    std::vector<std::string> answers;
  };
  std::vector<Choice> choices;
  struct ListPick {
    std::string headline;
    std::vector<std::string> lines;
  };
  std::vector<ListPick> listPicks;
  int aboutShown = 0;
  struct LossReportShown {
    std::string intro, report;
  };
  std::vector<LossReportShown> lossReports;

  // The answers; by default every dialog is cancelled and every question answered No.
  std::function<bool(const std::string&)> answer = [](const std::string&) { return false; };
  std::function<std::optional<std::string>()> answerFolder = [] { return std::nullopt; };
  std::function<std::optional<std::string>(const SaveFileRequest&)> answerSave =
      [](const SaveFileRequest&) { return std::nullopt; };
  // The answer's index; nothing: the box closed. By default closed.
  std::function<std::optional<std::size_t>(const Choice&)> answerChoice = [](const Choice&) {
    return std::optional<std::size_t>();
  };
  std::function<std::optional<std::size_t>(const ListPick&)> answerList = [](const ListPick&) {
    return std::optional<std::size_t>();
  };
  // Whether the desktop opens a folder (false: no file manager).
  bool folderOpens = true;
  // What the user does in the loss report's dialog while it is open.
  std::function<void()> inLossReport;
  // What the user does when pending events are handled (during a run).
  std::function<void()> onEvents;
  // Told each line added to the log box.
  std::function<void(const std::string&)> onLine;
  // Told each position the progress bar is set to.
  std::function<void(int)> onProgress;
  // The model asked before a close the user makes, as a toolkit's close event does.
  WindowModel* model = nullptr;

  void ShowDataDirectory(const std::string& path) override { dataBox = path; }
  void ShowExportFile(const std::string& path) override { exportBox = path; }
  void ShowStoreNote(const std::string& text) override {
    storeNote = text;
    storeNotes.push_back(text);
  }
  void SetLog(const std::vector<std::string>& lines) override { log = lines; }
  void AppendLogLine(const std::string& line) override {
    log.push_back(line);
    if (onLine) onLine(line);
  }
  void ReplaceLastLogLine(const std::string& line) override {
    if (log.empty()) log.emplace_back();
    log.back() = line;
  }
  void SetProgress(int position) override {
    progress = position;
    if (onProgress) onProgress(position);
  }
  int Progress() const override { return progress; }
  void RepaintProgress() override { ++repaints; }
  void ProcessPendingEvents() override {
    ++eventRounds;
    if (onEvents) onEvents();
  }
  void EnableButton(Button button, bool on) override { enabled[button] = on; }
  void ShowButton(Button button, bool on) override { visible[button] = on; }
  void ShowCheckExport(bool checked) override { checkExport = checked; }
  void Warn(const std::string& text) override { warnings.push_back(text); }
  void Inform(const std::string& text) override { messages.push_back(text); }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  bool Ask(const std::string& question) override {
    questions.push_back(question);
    return answer(question);
  }
  std::optional<std::size_t> Choose(const std::string& question,
                                    const std::vector<std::string>& answers) override {
    choices.push_back({question, answers});
    return answerChoice(choices.back());
  }
  std::optional<std::size_t> PickFromList(const std::string& headline,
                                          const std::vector<std::string>& lines) override {
    listPicks.push_back({headline, lines});
    return answerList(listPicks.back());
  }
  std::optional<std::string> PickFolder(const std::string& start,
                                        const std::string& headline) override {
    folderQuestions.emplace_back(start, headline);
    return answerFolder();
  }
  std::optional<std::string> PickSaveFile(const SaveFileRequest& request) override {
    saveRequests.push_back(request);
    return answerSave(request);
  }
  bool OpenFolder(const std::string& folder, const std::string& file) override {
    openedFolders.push_back(folder);
    selectedFiles.push_back(file);
    return folderOpens;
  }
  void ShowAbout() override { ++aboutShown; }
  void ShowLossReport(const std::string& intro, const std::string& report) override {
    lossReports.push_back({intro, report});
    if (inLossReport) inLossReport();
  }
  void Close() override {
    if (model != nullptr && !model->CloseRequested()) return;
    closed = true;
  }
};

}  // namespace qb::window::testing
