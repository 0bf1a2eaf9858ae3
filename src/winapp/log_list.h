// Windows only: the log box as a list of the system's in virtual mode. The window keeps the lines
// (window/log_line_store.h); the list is told only how many there are and asks for the text of each
// row it paints, so a run of many lines costs the list nothing per line it does not show (a
// multi-line edit box measures every line it is given).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <string>
#include <vector>

#include "window/log_wrap.h"

namespace qb::winapp {

// The list's style: one column without a header, the whole row selected, several rows at once.
inline constexpr DWORD kLogListStyle =
    LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS;

// Its one column and the rows' look; after it is made.
void SetUpLogList(HWND list);
// The column as wide as the list's client area, the room of a vertical scroll bar kept, so the
// rows never need a horizontal one; after every change of the list's size or font.
void FitLogColumn(HWND list);
// The room of the column's text, in pixels: the column less the margins the list keeps around it.
int LogRowRoom(HWND list, int dpi);
// The measure of the rows of that room in the list's font; it keeps a device context of its own.
window::RowMeasure LogRowMeasure(HWND list, int room);

// The list told it has `count` rows, the rows it shows kept, without scrolling; with `reset` it
// paints them all again.
void SetLogRowCount(HWND list, std::size_t count, bool reset);
void RedrawLogRows(HWND list, std::size_t first, std::size_t last);
void ShowLogRow(HWND list, std::size_t row);

// The selected rows, first to last; every row selected.
std::vector<std::size_t> SelectedLogRows(HWND list);
void SelectAllLogRows(HWND list);

// The row's text given to the list that asks for it (as much as its buffer takes).
void GiveLogRowText(NMLVDISPINFOW& info, const std::wstring& text);

// The text put on the clipboard as Unicode text; false when the clipboard could not be had.
bool CopyTextToClipboard(HWND owner, const std::wstring& text);

// The list's context menu at the point (screen coordinates; -1, -1: at the list's corner, as the
// keyboard's menu key asks): Copy (enabled when rows are selected) and Select All. The command
// chosen, or 0.
enum LogMenuCommand : UINT { kLogMenuCopy = 1, kLogMenuSelectAll };
UINT TrackLogMenu(HWND list, POINT at, bool canCopy);

}  // namespace qb::winapp
