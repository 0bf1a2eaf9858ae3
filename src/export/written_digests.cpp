/*
 * Keeps a digest of each level 1 element as it is written, with its title, the forms of its data
 * and the digests of its images. Start opens a record at level 1, the calls that follow feed it,
 * and End at level 1 moves it to elements_. names_ holds the open elements by level, with entry 0
 * unused, so its size tells how deep the writing is. Marks save this progress so that output taken
 * back can be taken out of the digests too.
 */
#include "export/written_digests.h"

#include "image/checksums.h"

namespace qb {

void RunningDigest::Feed(std::string_view bytes) {
  crc = image::checksum::Crc32(crc, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                               bytes.size());
  length += bytes.size();
}

void RunningDigest::Append(const RunningDigest& other) {
  // Gives the CRC of both byte runs joined, without reading the second again; its length is needed
  // for that.
  crc = image::checksum::Crc32Combine(crc, other.crc, static_cast<std::size_t>(other.length));
  length += other.length;
}

void RunningDigest::Start(std::string_view name) {
  Feed("<");
  Feed(name);
  // The length is given because a plain "\0" would count as empty. Element a with attribute b of
  // value c feeds <a, a zero byte, @b=c and a zero byte, which keeps neighbouring names and values
  // apart.
  Feed(std::string_view("\0", 1));
}

void RunningDigest::Attribute(std::string_view name, std::string_view value) {
  Feed("@");
  Feed(name);
  Feed("=");
  Feed(value);
  Feed(std::string_view("\0", 1));
}

void RunningDigest::TextBegins() { Feed("\""); }

void RunningDigest::End() { Feed(">"); }

void WrittenDigests::Start(std::string_view name, int level, bool percentEncoded) {
  if (level < 1) return;
  const auto at = static_cast<std::size_t>(level);
  if (names_.size() <= at) names_.resize(at + 1);
  names_[at] = std::string(name);
  textBegun_ = false;
  if (level == 1) {
    open_ = true;
    current_ = WrittenElement{};
    current_.name = std::string(name);
    // A Clip takes the title of the Collection that ended last before it.
    if (name == "Clip") current_.collectionTitle = lastCollectionTitle_;
  }
  if (!open_) return;
  current_.digest.Start(name);
  if (level == 3 && name == "DATA" && names_[2] == "ClipData") {
    current_.forms.push_back(static_cast<char>(percentEncoded ? DataForm::Percent
                                               : imageNext_   ? DataForm::Png
                                                              : DataForm::Base64));
    imageNext_ = false;
  }
}

void WrittenDigests::Attribute(std::string_view name, std::string_view value) {
  if (open_) current_.digest.Attribute(name, value);
}

void WrittenDigests::Text(std::string_view piece) {
  if (!open_ || piece.empty()) return;
  // Fed once per run of text, so text that arrives in several pieces gives the same digest as text
  // in one.
  if (!textBegun_) current_.digest.TextBegins();
  textBegun_ = true;
  current_.digest.Feed(piece);
  // Size 3 means the innermost open element is at level 2, so text nested deeper is left out of
  // the title.
  if (names_.size() == 3 && names_[2] == "TITLE") current_.title.append(piece);
}

void WrittenDigests::End(int level) {
  if (!open_ || level < 1) return;
  const auto at = static_cast<std::size_t>(level);
  // Has to come before textBegun_ is cleared below. A DATA that got no text counts as Empty,
  // whatever form was noted before.
  if (level == 3 && names_.size() > 3 && names_[3] == "DATA" && !textBegun_ &&
      !current_.forms.empty()) {
    current_.forms.back() = static_cast<char>(DataForm::Empty);
  }
  current_.digest.End();
  textBegun_ = false;
  names_.resize(at);
  if (level == 1) {
    if (current_.name == "Collection") lastCollectionTitle_ = current_.title;
    elements_.push_back(std::move(current_));
    current_ = WrittenElement{};
    open_ = false;
  }
}

void WrittenDigests::Image(std::uint32_t pixelDigest) {
  if (!open_) return;
  current_.pixels.push_back(pixelDigest);
  // Told while its DATA is begun (the text is made as it is written), or before.
  if (names_.size() > 3 && names_[3] == "DATA" && !current_.forms.empty()) {
    current_.forms.back() = static_cast<char>(DataForm::Png);
  } else {
    imageNext_ = true;
  }
}

void WrittenDigests::PushMark() {
  // The whole open element is copied, because bytes already fed to a CRC are not taken out again.
  marks_.push_back(Snapshot{elements_.size(), open_, current_, lastCollectionTitle_, imageNext_});
}

void WrittenDigests::PopMark() {
  if (!marks_.empty()) marks_.pop_back();
}

void WrittenDigests::RollBack() {
  if (marks_.empty()) return;
  Snapshot s = std::move(marks_.back());
  marks_.pop_back();
  // Drops the elements finished since the mark; the mark itself is used up, so another call goes
  // back to the one before it.
  elements_.resize(s.elements);
  open_ = s.open;
  current_ = std::move(s.current);
  lastCollectionTitle_ = std::move(s.lastCollectionTitle);
  imageNext_ = s.imageNext;
  textBegun_ = false;
}

}  // namespace qb
