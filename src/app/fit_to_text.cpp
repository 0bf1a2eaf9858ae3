#include "app/fit_to_text.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace qb::gui {

void FitToText(QPushButton& button, QSize design) {
  // What the style keeps around the text (frame, margins), measured at the design size; the
  // style's own least width for a button (80 in some) is not taken, so the design stays.
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.rect = QRect(QPoint(0, 0), design);
  const QRect contents =
      button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
  const int width = text.width() + design.width() - contents.width() + 2;
  const int height = text.height() + design.height() - contents.height() + 2;
  button.setFixedSize(std::max(design.width(), width), std::max(design.height(), height));
}

void FitToText(QLineEdit& box, int designHeight) {
  box.setMinimumHeight(0);
  box.setMaximumHeight(QWIDGETSIZE_MAX);
  box.setFixedHeight(std::max(designHeight, box.sizeHint().height()));
}

}  // namespace qb::gui
