// The question with named answers and the list to pick from of SystemDialogs, each a dialog made
// from a template in memory.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win_text.h"
#include "winapp/dialog_box.h"
#include "winapp/dialogs.h"
#include "window/window_texts.h"

namespace qb::winapp {

namespace {

constexpr int kFirstAnswerId = 1000;
constexpr int kHeadlineId = 100;
constexpr int kListId = 101;

// A dialog template of Microsoft's in-memory layout, built up in WORDs.
class DialogTemplate {
 public:
  void Header(DWORD style, WORD items, short width, short height, const std::wstring& title) {
    Dword(style);
    Dword(0);  // extended style
    words_.push_back(items);
    for (const short v : {short{0}, short{0}, width, height})
      words_.push_back(static_cast<WORD>(v));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard class
    Text(title);
    words_.push_back(9);  // DS_SETFONT: the point size, then the face
    Text(L"MS Shell Dlg");
  }
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD kind,
            const std::wstring& text) {
    if (words_.size() % 2 != 0) words_.push_back(0);  // each item on a DWORD boundary
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (const short v : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(v));
    words_.push_back(id);
    words_.push_back(0xFFFF);  // a predefined class, by its atom
    words_.push_back(kind);
    Text(text);
    words_.push_back(0);  // no creation data
  }
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Dword(DWORD v) {
    words_.push_back(LOWORD(v));
    words_.push_back(HIWORD(v));
  }
  void Text(const std::wstring& text) {
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
  }
  std::vector<WORD> words_;
};

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kStaticAtom = 0x0082;
constexpr WORD kListBoxAtom = 0x0083;

struct ListState {
  const std::vector<std::string>* lines;
  int picked = -1;
};

INT_PTR CALLBACK ListProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = DialogState<ListState>(dialog, message, lParam);
  switch (message) {
    case WM_INITDIALOG: {
      const HWND list = GetDlgItem(dialog, kListId);
      int widest = 0;
      const HDC dc = GetDC(list);
      const HGDIOBJ old =
          SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
      for (const std::string& line : *state->lines) {
        const std::wstring text = platform::Widen(line);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx) + 8);
      }
      SelectObject(dc, old);
      ReleaseDC(list, dc);
      SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest), 0);
      SendMessageW(list, LB_SETCURSEL, 0, 0);
      SetFocus(list);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const bool doubleClick = id == kListId && HIWORD(wParam) == LBN_DBLCLK;
      if (id == IDOK || doubleClick) {
        state->picked =
            static_cast<int>(SendMessageW(GetDlgItem(dialog, kListId), LB_GETCURSEL, 0, 0));
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// Ends with the button's command: an answer's, or IDCANCEL for Escape and the close box.
INT_PTR CALLBACK ChoiceProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (message == WM_INITDIALOG) return TRUE;  // the focus on the default button
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (id == IDCANCEL || id >= kFirstAnswerId) {
    EndDialog(dialog, id);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// The question's text above its buttons, in a row at the right, each as wide as its text needs
// (dialog units follow the font); Escape and the close box answer with the last.
std::optional<std::size_t> SystemDialogs::Choice(HWND owner, const std::string& text,
                                                 const std::vector<std::string>& answers) {
  if (answers.empty()) return std::nullopt;
  constexpr short kWidth = 330;
  constexpr short kTextHeight = 64;
  DialogTemplate t;
  t.Header(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
           static_cast<WORD>(answers.size() + 1), kWidth, kTextHeight + 34,
           platform::Widen(window::kApplicationTitle));
  t.Item(SS_LEFT | SS_NOPREFIX, 7, 7, kWidth - 14, kTextHeight, kHeadlineId, kStaticAtom,
         platform::Widen(text));
  std::vector<short> widths;
  short total = 0;
  for (const std::string& a : answers) {
    // About four dialog units a character, and room for the button's frame.
    widths.push_back(static_cast<short>(std::max<std::size_t>(50, 4 * a.size() + 14)));
    total = static_cast<short>(total + widths.back() + 4);
  }
  auto x = static_cast<short>(std::max(7, kWidth - 7 - total + 4));
  for (std::size_t i = 0; i < answers.size(); ++i) {
    t.Item((i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, x,
           static_cast<short>(kTextHeight + 14), widths[i], 15,
           static_cast<WORD>(kFirstAnswerId + static_cast<int>(i)), kButtonAtom,
           platform::Widen(answers[i]));
    x = static_cast<short>(x + widths[i] + 4);
  }
  const INT_PTR result =
      DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), owner, &ChoiceProcedure, 0);
  if (result == IDCANCEL) return answers.size() - 1;
  const auto index = static_cast<std::size_t>(result - kFirstAnswerId);
  if (result < kFirstAnswerId || index >= answers.size()) return std::nullopt;
  return index;
}

std::optional<std::size_t> SystemDialogs::PickFromList(HWND owner, const std::string& headline,
                                                       const std::vector<std::string>& lines) {
  DialogTemplate t;
  t.Header(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 4, 380, 190,
           platform::Widen(window::kFoundStoresTitle));
  t.Item(SS_LEFT | SS_NOPREFIX, 7, 7, 366, 24, kHeadlineId, kStaticAtom, platform::Widen(headline));
  t.Item(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP, 7,
         34, 366, 128, kListId, kListBoxAtom, L"");
  t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 262, 168, 53, 15, IDOK, kButtonAtom, L"OK");
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, 320, 168, 53, 15, IDCANCEL, kButtonAtom, L"Cancel");
  ListState state{&lines};
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), owner,
                                                 &ListProcedure, reinterpret_cast<LPARAM>(&state));
  if (result != IDOK || state.picked < 0) return std::nullopt;
  return static_cast<std::size_t>(state.picked);
}

}  // namespace qb::winapp
