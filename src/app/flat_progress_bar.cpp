/*
 * Paints three filled rectangles over each other: the border, the ground inside it, then the
 * chunk.
 */
#include "app/flat_progress_bar.h"

#include <QPainter>

namespace qb::gui {

void FlatProgressBar::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter painter(this);
  const QRect outer = rect();
  painter.fillRect(outer, palette().color(QPalette::Mid));
  const QRect inner = outer.adjusted(1, 1, -1, -1);
  painter.fillRect(inner, palette().color(QPalette::Base));
  const int span = maximum() - minimum();
  if (span <= 0 || inner.width() <= 0) return;
  // Multiplied in 64 bits, then divided: value 15 of 0 to 100 over 498 pixels gives 7470 / 100 =
  // 74.
  const long long done = static_cast<long long>(value() - minimum()) * inner.width() / span;
  QRect chunk = inner;
  chunk.setWidth(static_cast<int>(done));
  painter.fillRect(chunk, palette().color(QPalette::Highlight));
}

}  // namespace qb::gui
