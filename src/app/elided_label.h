// A one-line label that shows as much of its text as its width holds, cut with an ellipsis, and
// the whole text in its tip: the line under the import path box, whose messages name paths of
// any length.
#pragma once
#include <QLabel>

namespace qb::gui {

class ElidedLabel final : public QLabel {
 public:
  explicit ElidedLabel(QWidget* parent);
  void SetWholeText(const QString& text);
  const QString& WholeText() const { return whole_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Elide();
  QString whole_;
};

}  // namespace qb::gui
