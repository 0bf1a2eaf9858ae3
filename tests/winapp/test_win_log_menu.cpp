// The log box's context menu, opened as a user opens it under Wine: the right mouse button on a
// row, Shift+F10 and the keyboard's menu key; an item picked by its letter while the menu's own
// loop runs.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win_fakes.h"
#include "winapp/log_list.h"
#include "window/window_texts.h"

using namespace qb;
using namespace qb::winapp;
using namespace qb::winapp::testing;

namespace {

enum class Opening { RightButton, ShiftF10, MenuKey };

// The list's row, selected alone (-1: none).
void SelectOnly(HWND list, int row) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  if (row < 0) return;
  item.state = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// The middle of the list's row, on the screen.
POINT MiddleOfRow(HWND list, int row) {
  RECT r{};
  r.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(list, &at);
  return at;
}

}  // namespace

// Copy is offered while rows are selected and copies their lines, as Ctrl+C does; Select All
// selects every row, as Ctrl+A does.
TEST(WinWindowLog, ItsMenuOpensAsAUserOpensItAndItsItemsCopyAndSelectAll) {
  TestHome t;
  MainWindow w(t.services);
  w.Show(SW_SHOWNORMAL);
  SetForegroundWindow(w.Handle());
  const HWND box = w.Control(kLogBoxId);
  const window::LogLineStore& log = w.LogLines();
  const auto rows = static_cast<int>(SendMessageW(box, LVM_GETITEMCOUNT, 0, 0));
  ASSERT_GT(rows, 2);
  const auto lineOf = [&log](int row) {
    return log.Line(log.LineOfRow(static_cast<std::size_t>(row)));
  };
  const std::string before = "(the clipboard before)";

  struct Case {
    const char* name;
    Opening opening;
    int selected;  // the row selected before the menu opens; -1: none
    char key;      // the letter of the item picked
    bool copyOffered;
    std::string clipboard;  // afterwards
    int selectedAfter;      // the rows selected afterwards
  };
  const Case cases[] = {
      {"the right button on the first row", Opening::RightButton, -1, 'c', true, lineOf(0), 1},
      {"Shift+F10, the import log's line selected", Opening::ShiftF10, rows - 2, 'c', true,
       lineOf(rows - 2), 1},
      {"the menu key, no row selected", Opening::MenuKey, -1, 'a', false, before, rows},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(CopyTextToClipboard(w.Handle(), platform::Widen(before))) << c.name;
    SelectOnly(box, c.selected);
    SetFocus(box);
    MenuKeys keys(std::string(1, static_cast<char>(c.key - 'a' + 'A')));
    switch (c.opening) {
      case Opening::RightButton:
        RightClickAt(MiddleOfRow(box, 0));
        break;
      case Opening::ShiftF10:
        PressKey(VK_F10, false, false, true);
        break;
      case Opening::MenuKey:
        PressKey(VK_APPS);
        break;
    }
    PumpPendingMessages(w);  // returns once the menu has closed
    EXPECT_EQ(keys.Items(), (std::vector<MenuKeys::Item>{{window::kLogCopyText, !c.copyOffered},
                                                         {window::kLogSelectAllText, false}}))
        << c.name;
    EXPECT_EQ(ClipboardText(w.Handle()), c.clipboard) << c.name;
    EXPECT_EQ(SendMessageW(box, LVM_GETSELECTEDCOUNT, 0, 0), c.selectedAfter) << c.name;
  }
  EXPECT_TRUE(w.IsOpen());
}
