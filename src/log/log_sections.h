// The section texts of import-log entries: the place that wrote each one, as earlier versions of
// the log named it. They are output (users and tools search the log for them), so they keep
// their old spelling whatever the code is called now.
#pragma once

namespace qb::log_section {

inline constexpr const char* kStartUp = "TfrmMain.FormCreate";
inline constexpr const char* kRun = "TfrmMain.cmdGoClick";
inline constexpr const char* kWalk = "TMasterList.LoadFromDirectory";
inline constexpr const char* kWalkFoundChildren = "Recursive LoadDirectory Call Found Children!";
inline constexpr const char* kCollectionFile = "TClipColl.LoadFromFile";
inline constexpr const char* kSidecarFind = "SidecarFiles.Find";
inline constexpr const char* kItemRead = "TClipData.LoadFromStream";
inline constexpr const char* kClipItemFailed = "ReadClipData Failed For Item:";
inline constexpr const char* kClipDataFile = "ReadClipData";
inline constexpr const char* kClipRelease = "TClipObj.ClearClipData";

}  // namespace qb::log_section
