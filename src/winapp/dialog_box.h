// Windows only: what the dialogs made in code share. The about box and What was lost: the modal
// box opened from an empty template, its controls added in pixels of its DPI, its texts measured,
// the fonts it makes kept until it has closed, and its place centred over the owner's monitor;
// with the list of found stores, the state handed to the dialog's procedure.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

namespace qb::winapp {

// A font of the dialog's own, deleted with its holder (after the box and its controls are gone,
// as the holder outlives the modal call).
struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// Opens a modal box without controls over the owner (a caption, a close box) and returns its
// result once closed; the procedure gets `state` with WM_INITDIALOG, makes the controls and sizes
// the box there (DialogState gives it back for the later messages).
INT_PTR ShowControllessDialog(HWND owner, DLGPROC procedure, void* state);

// The state given to the modal call (ShowControllessDialog, DialogBoxIndirectParamW): kept with
// the box at WM_INITDIALOG (lParam) and given back for every message; none before it.
template <typename State>
State* DialogState(HWND box, UINT message, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(box, DWLP_USER, lParam);
  return reinterpret_cast<State*>(GetWindowLongPtrW(box, DWLP_USER));
}

// A control of the box at physical pixels of its DPI, in the font.
HWND AddDialogControl(HWND box, const wchar_t* kind, const std::string& text, DWORD style, int id,
                      const RECT& r, HFONT font, DWORD exStyle = 0);

// The size of the text in the font, wrapped at its words to the width (0: one line), in pixels.
SIZE DialogTextSize(HWND box, HFONT font, const std::string& text, int width = 0);

// The box sized to the client area (in pixels of the DPI) and centred in the work area of its
// owner's monitor (its own when it has no owner).
void PlaceDialog(HWND box, SIZE client, int dpi);

}  // namespace qb::winapp
