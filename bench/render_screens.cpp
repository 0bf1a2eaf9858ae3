// Renders real screens for the image benchmarks: Qt widgets and dialogs full of text, drawn
// offscreen at a given size and saved as PNG files (tools/make-screen-samples.py turns them into
// BMP files of several bit depths).
//
// Usage: render_screens OUT_DIR WIDTH HEIGHT [PHOTO]   (run with QT_QPA_PLATFORM=offscreen)
// Writes desktop, editor, terminal, web and dialogs, each <name>_<W>x<H>.png. The text comes
// from files of this machine (licences, the program list, source code). PHOTO, where given,
// is shown in a panel of the desktop screen.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// The limit is in bytes, as QFile::read counts them, so a cut can fall inside a multi-byte
// character. A file that can't be opened gives a short message instead of an error, so the screens
// are still drawn, with that message as their text.
QString ReadText(const QString& path, int maxChars = 200000) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("(%1 could not be read)").arg(path);
  return QString::fromUtf8(f.read(maxChars));
}

// Lines like a long listing of a folder.
QString Listing(const QString& dir, int maxLines) {
  // A folder that is missing or empty gives an empty string.
  QString out;
  const QFileInfoList entries =
      QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  int n = 0;
  for (const QFileInfo& e : entries) {
    if (n++ >= maxLines) break;
    // The name is filled in last, so a name holding something like %1 is not taken for a place
    // marker by a later arg(). Tree() relies on this field order: size is the fourth field, the
    // name the last.
    out += QStringLiteral("%1 root root %2 %3 %4\n")
               .arg(e.isDir() ? "drwxr-xr-x" : "-rwxr-xr-x")
               .arg(e.size(), 9)
               .arg(e.lastModified().toString("MMM dd hh:mm"))
               .arg(e.fileName());
  }
  return out;
}

// The text files the screens show, from this machine.
struct Texts {
  // Members are initialised in the order they are declared, and words is split from licence, so
  // licence must stay above it.
  QString licence = ReadText("/usr/share/common-licenses/GPL-3");
  QString apache = ReadText("/usr/share/common-licenses/Apache-2.0");
  QString source = ReadText(QStringLiteral(QB_SOURCE_DIR "/src/image/png_idat.cpp")) +
                   ReadText(QStringLiteral(QB_SOURCE_DIR "/src/image/deflate_tail.cpp"));
  QString programs = Listing("/usr/bin", 4000);
  QStringList words = licence.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
};

// A window frame as a desktop draws it: a gradient title bar with its caption and buttons.
void DrawFrame(QPainter& p, const QRect& r, const QString& title, const QPixmap& content) {
  // The border lies one pixel outside r. The title bar takes the top 30 rows of r and the content
  // the rest, so callers grab their windows 30 pixels shorter than the frame.
  p.fillRect(r.adjusted(-1, -1, 1, 1), QColor(90, 90, 96));
  const QRect bar(r.left(), r.top(), r.width(), 30);
  QLinearGradient g(bar.topLeft(), bar.bottomLeft());
  g.setColorAt(0, QColor(70, 110, 170));
  g.setColorAt(1, QColor(35, 65, 120));
  p.fillRect(bar, g);
  p.setPen(Qt::white);
  // The bold font and the white pen stay set on the painter after the call; the task bar text in
  // Desktop() is drawn with this font.
  QFont f = p.font();
  f.setBold(true);
  f.setPointSize(10);
  p.setFont(f);
  // The 90 pixels kept free at the right hold the three buttons, which take 3 * 28 = 84.
  p.drawText(bar.adjusted(10, 0, -90, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
  for (int i = 0; i < 3; ++i) {
    // Buttons run from right to left, so i == 0 is the rightmost one, the red one. With a bar from
    // x 0 to 999 they start at 971, 943 and 915.
    const QRect button(bar.right() - 28 * (i + 1), bar.top() + 5, 22, 20);
    p.fillRect(button, i == 0 ? QColor(200, 70, 60) : QColor(120, 140, 180));
  }
  p.drawPixmap(r.left(), r.top() + 30, content.scaled(r.width(), r.height() - 30));
}

// Showing the widget and handling the pending events lets its layouts settle at the new size
// before the picture is taken. The caller keeps ownership of the widget.
QPixmap Grab(QWidget& w, const QSize& size) {
  w.resize(size);
  w.ensurePolished();
  w.show();
  QApplication::processEvents();
  return w.grab();
}

QTableWidget* Table(const Texts& t, int rows, int cols) {
  auto* table = new QTableWidget(rows, cols);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // Start of the cell's words, wrapped so that three words still fit. The lower bound of 1
      // keeps the remainder defined when there are three words or fewer. With 8 columns, row 2,
      // column 1 gives (2 * 8 + 1) * 3 = 51, and the cell takes two words from there.
      const int at = (r * cols + c) * 3 % std::max<int>(1, static_cast<int>(t.words.size()) - 3);
      const QString cell =
          c == 0 ? QString::number(1000 + r * 7) : t.words.mid(at, 1 + c % 3).join(' ');
      table->setItem(r, c, new QTableWidgetItem(cell));
    }
  }
  table->setHorizontalHeaderLabels(
      {"Number", "Name", "Description", "Owner", "Status", "Modified", "Size", "Tags"});
  return table;
}

QTreeWidget* Tree(const Texts& t) {
  auto* tree = new QTreeWidget;
  tree->setHeaderLabels({"Name", "Size", "Type"});
  const QStringList lines = t.programs.split('\n', Qt::SkipEmptyParts);
  QTreeWidgetItem* group = nullptr;
  for (int i = 0; i < lines.size() && i < 400; ++i) {
    // Skipping empty parts drops the padding in front of the size, which keeps the size at index
    // 3. A name with spaces shows only its last word.
    const QStringList f = lines[i].split(' ', Qt::SkipEmptyParts);
    if (i % 25 == 0) {
      group = new QTreeWidgetItem(tree, {QStringLiteral("Folder %1").arg(i / 25), "", "Folder"});
      // Expanding works only on an item that is already in a tree, which the constructor above has
      // seen to.
      group->setExpanded(true);
    }
    new QTreeWidgetItem(group, {f.value(f.size() - 1), f.value(3), "Program"});
  }
  return tree;
}

// A main window: menu, tool bar, a tree beside tabs holding an editor and a table, status bar.
QPixmap EditorWindow(const Texts& t, const QSize& size) {
  // The window lives on the stack and owns the widgets put into it, so they go when the function
  // returns; only the grabbed picture leaves.
  QWidget w;
  auto* v = new QVBoxLayout(&w);
  v->setContentsMargins(0, 0, 0, 0);
  auto* menu = new QMenuBar;
  for (const char* m :
       {"File", "Edit", "View", "Search", "Project", "Build", "Tools", "Window", "Help"})
    menu->addMenu(m);
  v->addWidget(menu);
  auto* tools = new QToolBar;
  for (const char* a :
       {"New", "Open", "Save", "Cut", "Copy", "Paste", "Undo", "Redo", "Find", "Run", "Debug"})
    tools->addAction(a);
  v->addWidget(tools);
  auto* h = new QHBoxLayout;
  // Stretch 1 here against 3 for the tabs gives the tree about a quarter of the width.
  h->addWidget(Tree(t), 1);
  auto* tabs = new QTabWidget;
  auto* editor = new QPlainTextEdit(t.source);
  QFont mono("DejaVu Sans Mono");
  mono.setPointSize(9);
  editor->setFont(mono);
  editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  tabs->addTab(editor, "png_idat.cpp");
  // The first tab added stays the current one, so the picture shows the editor, and the table
  // appears only as a tab label.
  tabs->addTab(Table(t, 60, 8), "Items");
  tabs->addTab(new QWidget, "deflate_tail.cpp");
  h->addWidget(tabs, 3);
  // The tree and the tabs were put into h while it belonged to no widget; this call makes them
  // children of w.
  v->addLayout(h, 1);
  auto* status = new QStatusBar;
  status->showMessage("Line 42, column 17    UTF-8    LF    C++    Spaces: 2");
  v->addWidget(status);
  return Grab(w, size);
}

QPixmap TerminalWindow(const Texts& t, const QSize& size) {
  QPlainTextEdit term(t.programs);
  QFont mono("DejaVu Sans Mono");
  mono.setPointSize(9);
  term.setFont(mono);
  QPalette pal = term.palette();
  // Base is the background of a text edit's text area, not of the whole widget.
  pal.setColor(QPalette::Base, QColor(30, 30, 30));
  pal.setColor(QPalette::Text, QColor(200, 220, 200));
  term.setPalette(pal);
  term.setLineWrapMode(QPlainTextEdit::NoWrap);
  return Grab(term, size);
}

// A page of a web site: headings, paragraphs in columns of a table, links, a list, a code box.
QPixmap WebWindow(const Texts& t, const QSize& size) {
  QString html =
      "<html><body style='font-family: DejaVu Sans; background: #fdfdfd'>"
      "<div style='background:#24415f; color:white; padding:8px'><h2>Project News &middot; "
      "Downloads "
      "&middot; Documentation &middot; Community</h2></div><table width='100%' "
      "cellpadding='8'><tr>";
  const QStringList paras = t.licence.split("\n\n", Qt::SkipEmptyParts);
  for (int col = 0; col < 3; ++col) {
    html += "<td valign='top' width='33%'>";
    // Each column takes twelve paragraphs: 0 to 11, 12 to 23 and 24 to 35. A shorter text leaves
    // the later columns short or empty.
    for (int i = col * 12; i < col * 12 + 12 && i < paras.size(); ++i) {
      if (i % 4 == 0)
        html += "<h3 style='color:#1a5276'>" + paras[i].left(40).toHtmlEscaped() + "</h3>";
      // Text is escaped after any cutting, as in the heading above, so a cut can't split an entity
      // such as &lt;.
      html += "<p>" + paras[i].toHtmlEscaped() + " <a href='#'>read more</a></p>";
    }
    html += "</td>";
  }
  html += "</tr></table><ul>";
  for (qsizetype i = 0; i < 20; ++i)
    html += "<li><a href='#'>" + t.words.mid(i * 5, 6).join(' ').toHtmlEscaped() + "</a></li>";
  html += "</ul><pre style='background:#eeeeee'>" + t.source.left(3000).toHtmlEscaped() +
          "</pre></body></html>";
  QTextBrowser page;
  page.setHtml(html);
  return Grab(page, size);
}

// A settings dialog: group boxes of labelled fields, check boxes, sliders, a list and buttons.
QPixmap Dialog(const Texts& t, const QSize& size, int seed) {
  QWidget w;
  auto* v = new QVBoxLayout(&w);
  auto* tabs = new QTabWidget;
  auto* page = new QWidget;
  auto* grid = new QHBoxLayout(page);
  for (int g = 0; g < 2; ++g) {
    auto* box = new QGroupBox(t.words.value(seed + g * 7, "Options"));
    auto* form = new QFormLayout(box);
    for (int i = 0; i < 9; ++i) {
      // With seed 3, g 1 and i 3 this is 93 + 97 + 33 = 223, so the spin box shows 23. Positions
      // past the last word give empty texts.
      const int at = seed * 31 + g * 97 + i * 11;
      switch (i % 5) {
        case 0:
          form->addRow(t.words.mid(at, 2).join(' ') + ":",
                       new QLineEdit(t.words.mid(at + 2, 4).join(' ')));
          break;
        case 1: {
          auto* c = new QComboBox;
          c->addItems(t.words.mid(at, 5));
          form->addRow(t.words.value(at + 5) + ":", c);
          break;
        }
        case 2:
          form->addRow(new QCheckBox(t.words.mid(at, 6).join(' ')));
          break;
        case 3: {
          auto* s = new QSpinBox;
          // The remainder stays within 0 to 99, the default range of both the spin box and the
          // slider below.
          s->setValue(at % 100);
          form->addRow(t.words.value(at) + ":", s);
          break;
        }
        default: {
          auto* s = new QSlider(Qt::Horizontal);
          s->setValue(at % 100);
          form->addRow(t.words.value(at) + ":", s);
        }
      }
    }
    grid->addWidget(box);
  }
  auto* list = new QListWidget;
  for (int i = 0; i < 40; ++i) list->addItem(t.words.mid(seed * 13 + i * 4, 4).join(' '));
  grid->addWidget(list);
  tabs->addTab(page, "General");
  for (const char* name : {"Appearance", "Shortcuts", "Network", "Advanced"})
    tabs->addTab(new QWidget, name);
  v->addWidget(tabs);
  auto* progress = new QProgressBar;
  progress->setValue(40 + seed);
  v->addWidget(progress);
  auto* buttons = new QHBoxLayout;
  // The stretch takes up the spare width and pushes the buttons to the right.
  buttons->addStretch();
  for (const char* b : {"Help", "Defaults", "OK", "Cancel", "Apply"})
    buttons->addWidget(new QPushButton(b));
  v->addLayout(buttons);
  return Grab(w, size);
}

QImage Screen(const QSize& size) {
  // The pixels of a new QImage are not initialised, so a caller has to paint the whole area before
  // drawing on it, as Desktop() and Dialogs() do.
  QImage screen(size, QImage::Format_RGB32);
  return screen;
}

// A desktop: a wallpaper, a task bar, and several overlapping windows (one of them a photo).
QImage Desktop(const Texts& t, const QSize& size, const QString& photo) {
  QImage screen = Screen(size);
  QPainter p(&screen);
  QLinearGradient bg(0, 0, size.width(), size.height());
  bg.setColorAt(0, QColor(40, 90, 120));
  bg.setColorAt(1, QColor(120, 160, 190));
  p.fillRect(screen.rect(), bg);
  // Window places are fractions of the screen, multiplied before dividing because this is integer
  // arithmetic. At 1920x1080 the editor frame is 1056x648 at (48, 36) and its content 1056x618.
  // Later windows cover earlier ones.
  const int w = size.width(), h = size.height();
  DrawFrame(p, QRect(w / 40, h / 30, w * 11 / 20, h * 3 / 5), "Editor - png_idat.cpp",
            EditorWindow(t, QSize(w * 11 / 20, h * 3 / 5 - 30)));
  DrawFrame(p, QRect(w / 2, h / 12, w * 9 / 20, h / 2), "Terminal",
            TerminalWindow(t, QSize(w * 9 / 20, h / 2 - 30)));
  DrawFrame(p, QRect(w / 12, h / 2, w * 2 / 5, h * 9 / 20), "Documentation",
            WebWindow(t, QSize(w * 2 / 5, h * 9 / 20 - 30)));
  QImage picture;
  // Without a photo, or with one that can't be loaded, a settings dialog takes the same place and
  // no error is reported.
  if (!photo.isEmpty() && picture.load(photo)) {
    const QRect r(w * 11 / 20, h * 5 / 8, w * 2 / 5, h * 3 / 10);
    DrawFrame(p, r, QFileInfo(photo).fileName(),
              QPixmap::fromImage(picture.scaled(r.size(), Qt::KeepAspectRatioByExpanding,
                                                Qt::SmoothTransformation)));
  } else {
    DrawFrame(p, QRect(w * 11 / 20, h * 5 / 8, w * 2 / 5, h * 3 / 10), "Settings",
              Dialog(t, QSize(w * 2 / 5, h * 3 / 10 - 30), 3));
  }
  // Drawn after the windows so that it lies over them: at a height of 600 the documentation window
  // ends at 570, while the bar begins at 564.
  p.fillRect(QRect(0, h - 36, w, 36), QColor(32, 32, 36));
  p.setPen(Qt::white);
  p.drawText(QRect(10, h - 36, w - 20, 36), Qt::AlignVCenter | Qt::AlignRight,
             "Tue 14:32   EN   100%");
  for (int i = 0; i < 8; ++i)
    p.fillRect(QRect(10 + i * 44, h - 30, 36, 24), QColor(60 + i * 15, 90, 140));
  return screen;
}

QImage Whole(const QPixmap& content) {
  // RGB32 has no alpha channel, so the grabbed windows are stored in the same format as the
  // composed screens.
  return content.toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Dialogs(const Texts& t, const QSize& size) {
  QImage screen = Screen(size);
  QPainter p(&screen);
  p.fillRect(screen.rect(), QColor(236, 236, 236));
  const int w = size.width(), h = size.height();
  // The frame fills the screen, so its outer border falls outside the image and only the title bar
  // and the table show.
  DrawFrame(p, QRect(0, 0, w, h), "Items - Table",
            QPixmap::fromImage(Whole(Grab(*Table(t, 120, 8), QSize(w, h - 30)))));
  DrawFrame(p, QRect(w / 10, h / 8, w / 2, h / 2), "Preferences",
            Dialog(t, QSize(w / 2, h / 2 - 30), 1));
  DrawFrame(p, QRect(w * 2 / 5, h * 2 / 5, w / 2, h / 2), "Connection",
            Dialog(t, QSize(w / 2, h / 2 - 30), 9));
  return screen;
}

}  // namespace

int main(int argc, char** argv) {
  // Must exist before any widget or pixmap is made. It also removes the options Qt itself knows,
  // such as -platform, from argc and argv, so the count below sees only the program's own
  // arguments.
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: render_screens OUT_DIR WIDTH HEIGHT [PHOTO]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QSize size(QString(argv[2]).toInt(), QString(argv[3]).toInt());
  const QString photo = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
  const Texts texts;
  const QString tag = QStringLiteral("_%1x%2.png").arg(size.width()).arg(size.height());
  // All five screens are rendered and held in memory before the first is saved, at four bytes a
  // pixel: about 8.3 MB each at 1920x1080.
  const QList<QPair<QString, QImage>> screens = {
      {"desktop", Desktop(texts, size, photo)},
      {"editor", Whole(EditorWindow(texts, size))},
      {"terminal", Whole(TerminalWindow(texts, size))},
      {"web", Whole(WebWindow(texts, size))},
      {"dialogs", Dialogs(texts, size)},
  };
  for (const auto& [name, image] : screens) {
    const QString path = out + "/" + name + tag;
    // The .png suffix selects the format. The output folder is not created here, so it must exist;
    // the first failure ends the run and leaves the files already written.
    if (!image.save(path)) {
      std::fprintf(stderr, "render_screens: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
