/*
 * Collects the profile, the documents and the roots of the fixed drives, then drops those that do
 * not exist. Drive roots get the smaller search depth.
 */
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/fs.h"
#include "platform/store_places.h"
#include "platform/win_text.h"

namespace qb::platform {

namespace {

constexpr int kDriveLevels = 3;  // C:\Program Files\Quillbox5\Data

std::string Profile() {
  PWSTR path = nullptr;
  std::string out;
  if (SHGetKnownFolderPath(FOLDERID_Profile, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
    out = FromSystemPath(path);
  // The caller frees the path whether or not the call succeeded; null is allowed.
  CoTaskMemFree(path);
  return out;
}

}  // namespace

std::vector<StorePlace> StorePlaces() {
  std::vector<StorePlace> places;
  const std::string profile = Profile();
  if (!profile.empty()) places.push_back({profile});
  const std::string docs = DocumentsDir();
  if (!docs.empty()) places.push_back({docs});
  wchar_t drives[512] = {};
  const DWORD n = GetLogicalDriveStringsW(511, drives);
  for (const wchar_t* d = drives; n > 0 && n < 512 && *d != L'\0'; d += wcslen(d) + 1) {
    if (GetDriveTypeW(d) == DRIVE_FIXED) places.push_back({Narrow(d), kDriveLevels});
  }
  std::erase_if(places, [](const StorePlace& p) { return !DirectoryExists(p.folder); });
  return places;
}

}  // namespace qb::platform
