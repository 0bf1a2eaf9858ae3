// Windows only: the file calls of fs_win.cpp on a path already in the system's wide form
// (SystemPath), shared with the folder handle, which keeps its folder in that form.
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs.h"

namespace qb::platform {

// The attributes of what the path names, a link followed to its target; none when it cannot be
// looked at.
std::optional<unsigned long> AttributesAt(const std::wstring& systemPath);
// OpenForReading on a wide path.
std::FILE* OpenForReadingAt(const std::wstring& systemPath, std::string* whyNot);
// OpenForAppending on a wide path.
std::FILE* OpenForAppendingAt(const std::wstring& systemPath, std::string* whyNot);
// The entries of the folder (its path with a trailing separator); false when the folder cannot
// be listed (a folder with no entries at all lists as empty).
bool ListAt(const std::wstring& folderWithSeparator, std::vector<DirEntry>& entries);
std::optional<DirIdentity> IdentityAt(const std::wstring& systemPath);
// The real path, links resolved, in UTF-8 without the long-form prefix; "" when it cannot be had.
std::string CanonicalPathAt(const std::wstring& systemPath);
// The real path of what the handle holds open, in the same form; "" when it cannot be had.
std::string FinalPathOf(void* handle);

}  // namespace qb::platform
