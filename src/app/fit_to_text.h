// Controls that keep their design size while their text fits it, and grow with their font (a
// larger desktop font, another style) so that the text is always whole.
#pragma once
#include <QSize>

class QLineEdit;
class QPushButton;

namespace qb::gui {

// The button's fixed size: its design size, or more where its text and the style's frame and
// margins need more.
void FitToText(QPushButton& button, QSize design);

// The one-line box's fixed height: its design height, or more where its font needs more.
void FitToText(QLineEdit& box, int designHeight);

}  // namespace qb::gui
