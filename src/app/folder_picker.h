// The data-directory picker: a folder chooser with a headline above it.
#pragma once
#include <QString>

class QWidget;

namespace qb::gui {

// Shows the picker titled "Quillbox - Select Directory", starting at `folder`, offering folders
// only, hidden ones too. The new style lets the user make a new folder and resize the picker. On
// confirmation `folder` receives the chosen folder (native separators, no trailing one) and the
// result is true.
bool PickFolder(QWidget* parent, QString& folder, const QString& headline, bool newStyle);

}  // namespace qb::gui
