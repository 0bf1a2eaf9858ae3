// The window's progress bar: flat, a border of one pixel, drawn in the palette's colours (the
// chunk in the highlight, the rest in the base colour, the border in the mid colour), so it
// follows a dark palette and a palette changed while the window is open.
#pragma once
#include <QProgressBar>

namespace qb::gui {

class FlatProgressBar final : public QProgressBar {
 public:
  explicit FlatProgressBar(QWidget* parent) : QProgressBar(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qb::gui
