// The modern folder picker (IFileOpenDialog picking folders) and save dialog (IFileSaveDialog) of
// SystemDialogs. Both list hidden folders and files too, so a dot folder can be reached.
#include <shobjidl.h>
#include <wrl/client.h>

#include <stdexcept>

#include "platform/fs.h"
#include "platform/win_text.h"
#include "winapp/dialogs.h"
#include "window/window_texts.h"

namespace qb::winapp {

namespace {

using Microsoft::WRL::ComPtr;

void Check(HRESULT result, const char* what) {
  if (FAILED(result)) throw std::runtime_error(std::string("The dialog cannot be shown: ") + what);
}

// The folder without trailing separators, except the one of a drive root ("C:\").
std::wstring WithoutTrailingSeparator(std::wstring folder) {
  while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/') &&
         !(folder.size() == 3 && folder[1] == L':')) {
    folder.pop_back();
  }
  return folder;
}

// The dialog starts in the folder when it exists; otherwise where the system would start it.
void StartIn(IFileDialog& dialog, const std::string& folder) {
  if (folder.empty() || !platform::DirectoryExists(folder)) return;
  ComPtr<IShellItem> item;
  const std::wstring wide = WithoutTrailingSeparator(platform::Widen(folder));
  if (SUCCEEDED(SHCreateItemFromParsingName(wide.c_str(), nullptr, IID_PPV_ARGS(&item))))
    dialog.SetFolder(item.Get());
}

// Shows the dialog: the chosen path, or nothing when the user cancelled it.
std::optional<std::wstring> ShowAndTake(IFileDialog& dialog, HWND owner) {
  const HRESULT shown = dialog.Show(owner);
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
  Check(shown, "Show");
  ComPtr<IShellItem> item;
  Check(dialog.GetResult(&item), "GetResult");
  PWSTR path = nullptr;
  Check(item->GetDisplayName(SIGDN_FILESYSPATH, &path), "GetDisplayName");
  std::wstring chosen(path);
  CoTaskMemFree(path);
  return chosen;
}

// "XML files (*.xml *.XML)": the patterns in the parentheses, separated as the dialog takes them.
std::wstring FilterPatterns(const std::string& filter) {
  const std::size_t open = filter.rfind('(');
  const std::size_t close = filter.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return L"*.*";
  std::string patterns = filter.substr(open + 1, close - open - 1);
  for (char& c : patterns) {
    if (c == ' ') c = ';';
  }
  return platform::Widen(patterns);
}

}  // namespace

std::optional<std::string> SystemDialogs::SelectFolder(HWND owner, const std::string& start) {
  ComPtr<IFileOpenDialog> dialog;
  Check(
      CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)),
      "folder picker");
  FILEOPENDIALOGOPTIONS options = 0;
  Check(dialog->GetOptions(&options), "GetOptions");
  Check(dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                           FOS_FORCESHOWHIDDEN),
        "SetOptions");
  dialog->SetTitle(platform::Widen(window::kFolderPickerTitle).c_str());
  StartIn(*dialog.Get(), start);
  const std::optional<std::wstring> chosen = ShowAndTake(*dialog.Get(), owner);
  if (!chosen) return std::nullopt;
  return platform::Narrow(WithoutTrailingSeparator(*chosen));
}

std::optional<std::string> SystemDialogs::SaveFile(HWND owner,
                                                   const window::SaveFileRequest& request) {
  ComPtr<IFileSaveDialog> dialog;
  Check(
      CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)),
      "save dialog");
  FILEOPENDIALOGOPTIONS options = 0;
  Check(dialog->GetOptions(&options), "GetOptions");
  Check(dialog->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                           FOS_NOREADONLYRETURN | FOS_FORCESHOWHIDDEN),
        "SetOptions");
  const std::wstring title = platform::Widen(request.title);
  const std::wstring typeName = platform::Widen(request.filter);
  const std::wstring patterns = FilterPatterns(request.filter);
  const COMDLG_FILTERSPEC types[] = {{typeName.c_str(), patterns.c_str()}};
  dialog->SetTitle(title.c_str());
  dialog->SetFileTypes(1, types);
  dialog->SetDefaultExtension(platform::Widen(request.defaultSuffix).c_str());
  // The folder of the name it starts with where that exists, else the initial folder.
  const std::string nameFolder =
      request.fileName.empty() ? std::string() : platform::FolderOf(request.fileName);
  StartIn(*dialog.Get(),
          platform::DirectoryExists(nameFolder) ? nameFolder : request.initialFolder);
  if (!request.fileName.empty()) {
    const std::wstring whole = platform::Widen(request.fileName);
    const std::size_t slash = whole.find_last_of(L"\\/");
    dialog->SetFileName((slash == std::wstring::npos ? whole : whole.substr(slash + 1)).c_str());
  }
  const std::optional<std::wstring> chosen = ShowAndTake(*dialog.Get(), owner);
  if (!chosen) return std::nullopt;
  return platform::Narrow(*chosen);
}

}  // namespace qb::winapp
