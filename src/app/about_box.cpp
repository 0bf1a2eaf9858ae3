#include "app/about_box.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "app/user_dialogs.h"
#include "common/version.h"
#include "window/version_label.h"
#include "window/window_texts.h"

namespace qb::gui {

// Filled by position: the patch number becomes release and the tweak becomes build.
FileVersion ProgramFileVersion() {
  return FileVersion{kVersionMajor, kVersionMinor, kVersionPatch, kVersionTweak};
}

std::string FormatVersionLabel(const FileVersion& version) {
  return window::VersionLabel(version.major, version.minor, version.release, version.build);
}

namespace {

// The parent owns the label. Its size fits the text and font of this moment, so a caller that
// changes either must call adjustSize again.
QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  label->adjustSize();
  return label;
}

// The box keeps its size: a text wider than its room is shown in a smaller size of the same font.
void FitWidth(QWidget& widget, const QStringList& lines, int width) {
  QFont font = widget.font();
  // QFontInfo gives the size in pixels even for a font set in points, whose own pixelSize() is -1.
  int pixels = QFontInfo(font).pixelSize();
  const auto widest = [&lines](const QFont& f) {
    int w = 0;
    for (const QString& line : lines) w = std::max(w, QFontMetrics(f).horizontalAdvance(line));
    return w;
  };
  // Goes down a pixel at a time and stops at 8, even if the text is still too wide then. A font
  // that fits keeps its size.
  while (pixels > 8 && widest(font) > width) {
    font.setPixelSize(--pixels);
  }
  widget.setFont(font);
}

// The same for a paragraph wrapped at its words: all of it within the size.
void FitParagraph(QWidget& widget, const QString& text, QSize room) {
  QFont font = widget.font();
  int pixels = QFontInfo(font).pixelSize();
  // The rectangle is 10000 high so that only the width decides where lines break; the height that
  // comes back is what the wrapped text needs.
  const auto height = [&](const QFont& f) {
    return QFontMetrics(f)
        .boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, text)
        .height();
  };
  while (pixels > 8 && height(font) > room.height()) {
    font.setPixelSize(--pixels);
  }
  widget.setFont(font);
}

}  // namespace

AboutBox::AboutBox(QWidget* parent, FileVersion version, UserDialogs& dialogs)
    : QDialog(parent), version_(version) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QString::fromUtf8(window::kAboutCaption));
  setFixedSize(298, 213);
  setModal(true);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameStyle(QFrame::Box | QFrame::Sunken);  // a lowered outer and a raised inner bevel
  panel->setGeometry(8, 8, 281, 161);

  auto* icon = new QLabel(panel);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  icon->setGeometry(8, 8, 64, 64);
  icon->setScaledContents(true);
  icon->setPixmap(QPixmap(QStringLiteral(":/qb5to7/qb5to7.png")));

  QLabel* product =
      PlaceLabel(panel, "ProductName", QString::fromUtf8(window::kProductName), 88, 16);
  // The room is the panel's 281 less the label's left edge at 88 and a margin of 4, so 189 pixels.
  FitWidth(*product, {product->text()}, 281 - 88 - 4);
  product->adjustSize();
  lblCopyrightVersion_ = PlaceLabel(panel, "lblCopyrightVersion",
                                    QString::fromUtf8(window::kVersionDesignText), 88, 40);
  QLabel* copyright = PlaceLabel(panel, "Copyright", QString::fromUtf8(window::kCopyright), 8, 80);
  FitWidth(*copyright, {copyright->text()}, 265);
  copyright->adjustSize();

  auto* memo = new QPlainTextEdit(panel);
  memo->setObjectName(QStringLiteral("Memo1"));
  memo->setGeometry(8, 96, 265, 33);
  memo->setFrameShape(QFrame::NoFrame);
  // Without scroll bars, lines below the memo's edge would have no bar to reach them, which is why
  // the text is fitted to the height below.
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->document()->setDocumentMargin(0);
  const QString memoText = QString::fromUtf8(window::kAboutMemo);
  // Measured at 257 pixels, 8 less than the memo's width, so a line that fits here doesn't wrap
  // once more in the memo.
  FitParagraph(*memo, memoText, QSize(265 - 8, 33));
  memo->setPlainText(memoText);

  // Both texts are escaped, as a quote or an ampersand would break the markup. One arg call fills
  // both places at once, so a percent sign in the address isn't taken for a place marker.
  auto* link =
      PlaceLabel(panel, "UrlLabel1",
                 QStringLiteral("<a href=\"%1\" style=\"text-decoration:underline\">%2</a>")
                     .arg(QString::fromUtf8(window::kMakerAddress).toHtmlEscaped(),
                          QString::fromUtf8(window::kMakerAddressCaption).toHtmlEscaped()),
                 8, 130);
  QFont linkFont = link->font();
  linkFont.setPixelSize(16);
  link->setFont(linkFont);
  link->setTextFormat(Qt::RichText);
  link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // If QLabel opened links itself, it would not emit linkActivated, and the click would bypass
  // UserDialogs.
  link->setOpenExternalLinks(false);
  link->setCursor(Qt::PointingHandCursor);
  link->adjustSize();
  connect(link, &QLabel::linkActivated, this,
          [&dialogs](const QString& url) { dialogs.OpenUrl(url); });

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setGeometry(111, 180, 75, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::showEvent(QShowEvent* event) {
  FormShow();
  // Without any screen the box stays where it is.
  if (const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen()) {
    // The available area leaves out task bars. For one of 1920 by 1040 at the origin the centre is
    // (959, 519), and the box of 298 by 213 goes to (810, 413).
    move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(event);
}

void AboutBox::FormShow() {
  lblCopyrightVersion_->setText(QString::fromStdString(FormatVersionLabel(version_)));
  // The real version can be wider than the design text the label was sized for.
  lblCopyrightVersion_->adjustSize();
}

}  // namespace qb::gui
