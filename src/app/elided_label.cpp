#include "app/elided_label.h"

#include <QEvent>
#include <QFontMetrics>

namespace qb::gui {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  // Its width comes from the layout, never from its text; its height is a line's.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::SetWholeText(const QString& text) {
  whole_ = text;
  setToolTip(text);
  Elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) Elide();
}

void ElidedLabel::Elide() {
  const QString shown = fontMetrics().elidedText(whole_, Qt::ElideRight, width());
  if (shown != text()) setText(shown);
}

}  // namespace qb::gui
