/*
 * Drives a virtual list view by window messages: its single column, the measuring and counting of
 * its rows, its selection, copying and context menu. SetUpLogList has to come first, as it inserts
 * the column whose width FitLogColumn sets and LogRowRoom reads. LogRowMeasure captures the room
 * and font of the moment, so a change of either calls for a new measure. The list holds no text;
 * GiveLogRowText fills its buffer from a string the caller supplies.
 */
#include "winapp/log_list.h"

#include <array>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/win_text.h"
#include "window/window_texts.h"

namespace qb::winapp {

void SetUpLogList(HWND list) {
  const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER;
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  // A provisional width, replaced by the first FitLogColumn.
  column.cx = 100;
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  // The white of a text box, whatever the list's theme.
  SendMessageW(list, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOW)));
  SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOW)));
  SendMessageW(list, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOWTEXT)));
}

// Takes the scroll bar's width off only while the bar is absent, because the client area already
// excludes a visible one. With a 17-pixel bar, a client width of 617 without it and 600 with it
// both give a column of 600, so rows keep their measure when the bar appears.
void FitLogColumn(HWND list) {
  RECT client;
  if (!GetClientRect(list, &client)) return;
  int width = client.right - client.left;
  if ((GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL) == 0)
    width -= GetSystemMetrics(SM_CXVSCROLL);
  if (width < 1) width = 1;
  if (SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0) != width)
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(width, 0));
}

int LogRowRoom(HWND list, int dpi) {
  // The list keeps a few pixels each side of a row's text; a little more is kept so that a row
  // measured to fit is never cut short with an ellipsis.
  const auto column = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
  // At 144 DPI the margin is 21 pixels, so a column of 600 leaves 579.
  const int room = column - MulDiv(14, dpi, USER_DEFAULT_SCREEN_DPI);
  return room < 1 ? 1 : room;
}

namespace {

// The bytes of the UTF-8 text's start that make its first `units` UTF-16 units, whole characters.
std::size_t BytesOfUnits(std::string_view text, std::size_t units) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::size_t wide = length == 4 ? 2 : 1;
    if (wide > units) break;
    units -= wide;
    at += length;
  }
  return at < text.size() ? at : text.size();
}

}  // namespace

// Returns a measure left at its defaults when no device context can be made. Otherwise the context
// is shared with the returned function, so it lives until the last copy of that function is gone.
window::RowMeasure LogRowMeasure(HWND list, int room) {
  const HDC made = CreateCompatibleDC(nullptr);
  if (made == nullptr) return {};
  const auto font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  const HGDIOBJ before =
      SelectObject(made, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  const std::shared_ptr<HDC__> dc(made, [before](HDC gone) {
    SelectObject(gone, before);  // the font is the window's, to be deleted by it
    DeleteDC(gone);
  });
  window::RowMeasure measure;
  TEXTMETRICW metrics{};
  // Dividing by the widest character gives a count that needs no measuring: a room of 700 with a
  // maximum width of 14 gives 50.
  if (GetTextMetricsW(dc.get(), &metrics) && metrics.tmMaxCharWidth > 0)
    measure.surelyFits = static_cast<std::size_t>(room / metrics.tmMaxCharWidth);
  // The widths of the ASCII characters, so that a line of them alone (a run's line) is measured
  // here, without a call to the system for each line (some tens of microseconds under Wine).
  auto ascii = std::make_shared<std::array<INT, 128>>();
  if (!GetCharWidth32W(dc.get(), 0, 127, ascii->data())) ascii.reset();
  // Gives the number of leading bytes that fit the room, which is the whole size when all of it
  // fits and can be 0 when the first character is too wide.
  measure.fit = [dc, room, ascii](std::string_view text) {
    if (ascii) {
      int width = 0;
      std::size_t at = 0;
      for (; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) break;
        width += (*ascii)[c];
        if (width > room) return at;
      }
      if (at == text.size()) return at;
    }
    // Reached at the first non-ASCII byte, or without the width table; the text is then measured
    // again from its start. The system counts UTF-16 units, which BytesOfUnits turns back into
    // UTF-8 bytes.
    const std::wstring wide = platform::Widen(text);
    INT fit = 0;
    SIZE size{};
    if (!GetTextExtentExPointW(dc.get(), wide.c_str(), static_cast<int>(wide.size()), room, &fit,
                               nullptr, &size) ||
        static_cast<std::size_t>(fit) >= wide.size())
      return text.size();
    return BytesOfUnits(text, static_cast<std::size_t>(fit));
  };
  return measure;
}

// The count is set before the column is fitted, because a new count can add or remove the scroll
// bar that FitLogColumn looks for.
void SetLogRowCount(HWND list, std::size_t count, bool reset) {
  const LPARAM flags = reset ? 0 : (LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), flags);
  FitLogColumn(list);  // the vertical scroll bar may have come
}

void RedrawLogRows(HWND list, std::size_t first, std::size_t last) {
  SendMessageW(list, LVM_REDRAWITEMS, static_cast<WPARAM>(first), static_cast<LPARAM>(last));
}

void ShowLogRow(HWND list, std::size_t row) {
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

std::vector<std::size_t> SelectedLogRows(HWND list) {
  std::vector<std::size_t> rows;
  const auto selected = static_cast<std::size_t>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0));
  rows.reserve(selected);
  // Starting at -1 makes the search include row 0; each later search begins after the row just
  // found, so the rows come out ascending, and -1 ends it.
  LRESULT row = -1;
  while ((row = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                             MAKELPARAM(LVNI_SELECTED, 0))) != -1) {
    rows.push_back(static_cast<std::size_t>(row));
  }
  return rows;
}

void SelectAllLogRows(HWND list) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  item.state = LVIS_SELECTED;
  // An index of -1 applies the state to all rows in one message.
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
}

void GiveLogRowText(NMLVDISPINFOW& info, const std::wstring& text) {
  if ((info.item.mask & LVIF_TEXT) == 0 || info.item.pszText == nullptr ||
      info.item.cchTextMax <= 0)
    return;
  // One place is kept for the terminator: a buffer of 260 takes at most 259 characters, and longer
  // text is cut.
  const std::size_t room = static_cast<std::size_t>(info.item.cchTextMax) - 1;
  const std::size_t length = text.size() < room ? text.size() : room;
  std::memcpy(info.item.pszText, text.data(), length * sizeof(wchar_t));
  info.item.pszText[length] = L'\0';
}

// The block must be movable memory for the clipboard to accept it, and is unlocked before it is
// handed over. Until SetClipboardData succeeds it belongs to this function, so each failure path
// frees it; the size includes the terminating null.
bool CopyTextToClipboard(HWND owner, const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return false;
  void* at = GlobalLock(memory);
  if (at == nullptr) {
    GlobalFree(memory);
    return false;
  }
  std::memcpy(at, text.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool given = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  if (!given) GlobalFree(memory);  // the clipboard owns it once given
  CloseClipboard();
  return given;
}

// TPM_RETURNCMD makes the call return the chosen id instead of posting a command, so the caller
// carries it out. Dismissing the menu gives 0, which is why the command ids start at 1.
UINT TrackLogMenu(HWND list, POINT at, bool canCopy) {
  if (at.x == -1 && at.y == -1) {
    RECT place;
    GetWindowRect(list, &place);
    at = POINT{place.left + 4, place.top + 4};
  }
  const HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return 0;
  AppendMenuW(menu, MF_STRING | (canCopy ? 0U : MF_GRAYED), kLogMenuCopy,
              platform::Widen(window::kLogCopyText).c_str());
  AppendMenuW(menu, MF_STRING, kLogMenuSelectAll,
              platform::Widen(window::kLogSelectAllText).c_str());
  const UINT chosen =
      static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                                       at.y, 0, GetParent(list), nullptr));
  DestroyMenu(menu);
  return chosen;
}

}  // namespace qb::winapp
