/*
 * Stamps each loss with the collection set by the last BeginCollection, so that call must come
 * before the losses of its folder. A cause travels separately: Note holds one, a later Note
 * replaces it, and TakeNote hands it over and clears it.
 */
#include "reader/loss_report.h"

#include <utility>

namespace qb {

namespace {

std::string Reason(const LossCause& cause) {
  return cause.fileFirst ? cause.file + " " + cause.reason : cause.reason;
}

}  // namespace

void LossReport::BeginCollection(std::string folder, std::string title) {
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  folder_ = std::move(folder);
  collection_ = std::move(title);
  // A cause left from the collection before must not explain a loss in this one.
  note_.reset();
}

void LossReport::Add(LostEntry entry) {
  // With 100000 entries held, the next one only raises dropped_, so Total still counts it.
  if (entries_.size() >= kMaxEntries) {
    ++dropped_;
    return;
  }
  entry.collection = collection_;
  entry.folder = folder_;
  entries_.push_back(std::move(entry));
}

void LossReport::ClipLost(const std::string& clipTitle, const LossCause& cause) {
  Add(LostEntry{LostEntry::Kind::Clip, {}, {}, clipTitle, {}, cause.file, Reason(cause)});
}

void LossReport::ItemLost(const std::string& clipTitle, const std::string& format,
                          const LossCause& cause) {
  Add(LostEntry{LostEntry::Kind::Item, {}, {}, clipTitle, format, cause.file, Reason(cause)});
}

void LossReport::CollectionFileLost(const std::string& file, const std::string& reason) {
  Add(LostEntry{LostEntry::Kind::CollectionFile, {}, {}, {}, {}, file, reason});
}

void LossReport::Note(std::string file, std::string reason, bool fileFirst) {
  note_ = LossCause{std::move(file), std::move(reason), fileFirst};
}

LossCause LossReport::TakeNote(const std::string& file, const std::string& fallback) {
  // Without a note the fallback is the whole reason, as fileFirst stays false.
  if (!note_) return LossCause{file, fallback};
  LossCause cause = std::move(*note_);
  note_.reset();
  if (cause.file.empty()) cause.file = file;
  return cause;
}

}  // namespace qb
