// The texts of the desktop window, whichever toolkit shows it: captions, labels and buttons (an
// '&' marks the accelerator key, each letter used once), the help text of the log box, dialog
// titles and questions, and the about box.
#pragma once

namespace qb::window {

// The program's one name: the window's caption, the dialogs' titles and the about box's product
// name (the desktop entry, the Start menu and the installer carry it too).
inline constexpr const char* kApplicationTitle = "Quillbox 5 -> 7 Import Utility";
inline constexpr const char* kWindowCaption = kApplicationTitle;

inline constexpr const char* kDataDirLabel = "Import Path:";
inline constexpr const char* kExportFileLabel = "Export File:";
inline constexpr const char* kLogLabel = "Log:";
// The log box's context menu.
inline constexpr const char* kLogCopyText = "&Copy\tCtrl+C";
inline constexpr const char* kLogSelectAllText = "Select &All\tCtrl+A";
inline constexpr const char* kBrowseDataDirText = "&Browse ...";
inline constexpr const char* kBrowseExportText = "Brows&e ...";
// Beside the import path's Browse: searches the usual places for stores.
inline constexpr const char* kFindStoresText = "&Find ...";
inline constexpr const char* kGoText = "&Go";
inline constexpr const char* kCancelText = "&Cancel";
inline constexpr const char* kDoneText = "&Done";
inline constexpr const char* kOpenExportDirText = "Open Export Directory";
inline constexpr const char* kAboutText = "&About";
// Below the log box: the option to read the export back after writing it, and the button that
// shows what the last run lost (there only after a run that lost something).
inline constexpr const char* kCheckExportText = "Chec&k the export after writing";
inline constexpr const char* kWhatWasLostText = "What was &lost...";

// The log box starts with these paragraphs, one per sentence group, the empty lines between them
// included; the Qt box wraps each to its width, the Windows list shows each as one row.
inline constexpr const char* kHelpParagraphs[] = {
    "Use this program to convert Quillbox 5 databases into an XML format that can be imported into "
    "Quillbox 7.1 or later.",
    "",
    "Use the browse button to find your old database directory (the one that contains the "
    "short-term, "
    "long-term, etc.. folders).",
    "",
    "Then click GO: it writes the XML file named under Export File, and the log below tells what "
    "was converted. Open Export Directory then shows the folder that holds the file.",
    "",
    "Now you can use the XML Import function (under the File menu) of Quillbox 7.1 (or later) to "
    "merge the "
    "data into your Quillbox 7 database.",
    "",
    "Note that this program will not actually insert the data into Quillbox7. But it puts it into "
    "a format "
    "that Quillbox7 can easily import.",
    "",
};

inline constexpr const char* kDataDirHeadline = "Select Version 5 Data Directory";
inline constexpr const char* kFolderPickerTitle = "Quillbox - Select Directory";

inline constexpr const char* kSaveDialogTitle = "Quillbox XML Export";
inline constexpr const char* kSaveDialogSuffix = "xml";
inline constexpr const char* kSaveDialogFilter = "XML files (*.xml *.XML)";

// Asked when Cancel, Escape or the close box would end the window while a run is reading or
// writing; "No" lets the run go on.
inline constexpr const char* kStopRunQuestion =
    "The conversion is still running.  Stop it and close the window?  No export file is written.";

// Open Export Directory found no file manager to open the folder with (the folder is added).
inline constexpr const char* kCannotOpenFolder =
    "The export folder could not be opened: no file manager took it.  The export is in ";

// The loss report's dialog: its title, the line above the report (the report's file is added),
// its buttons.
inline constexpr const char* kLossReportTitle = "What was lost";
inline constexpr const char* kLossReportIntro = "The whole report, as written to ";
inline constexpr const char* kLossReportNotWritten =
    "The whole report (it could not be written beside the import log):";
inline constexpr const char* kOpenReportFolderText = "&Open Folder";
inline constexpr const char* kCloseReportText = "&Close";
// The report's file could not be written beside the import log (the path and the reason are
// added); the report is still shown by What was lost.
inline constexpr const char* kCannotWriteLossReport =
    "The list of what was lost could not be written to ";
// Open Folder found no file manager (the folder is added).
inline constexpr const char* kCannotOpenReportFolder =
    "The folder of the loss report and the import log could not be opened: no file manager took "
    "it.  They are in ";

// The line under the import path box while its store is counted (it then shows the store's
// totals, or what a run would say of the folder), and while stores are searched for (the folder
// being searched is added).
inline constexpr const char* kCountingStoreText = "Counting the store ...";
// The line under the import path box after Go, while it is found out whether the folder is only
// part of a store (the run, or the question, follows).
inline constexpr const char* kCheckingPartOfStoreText =
    "Checking whether the folder is part of a larger store ...";
// The log's line after the summary while the export is read back; its result takes its place.
inline constexpr const char* kCheckingExportText = "Checking the export ...";
inline constexpr const char* kSearchingStoresText = "Searching for stores ... ";

// The stores Find found, to pick one from (the list's title; the line that tells of a search cut
// short is added below the number found).
inline constexpr const char* kFoundStoresTitle = "Quillbox - Stores Found";
inline constexpr const char* kSearchStoppedText =
    "The search stopped after 30 seconds; folders not searched yet may hold more stores.";

// Asked on Go when the import path is only part of a store (the question names the store); the
// answers, in this order.
inline constexpr const char* kWholeStoreText = "Whole store";
inline constexpr const char* kOnlyBelowText = "Only the collections below it";
inline constexpr const char* kChoiceCancelText = "Cancel";

inline constexpr const char* kUnknownRunError = "The conversion stopped on an unknown error.";

// The about box.
inline constexpr const char* kAboutCaption = "About";
inline constexpr const char* kProductName = kApplicationTitle;
inline constexpr const char* kVersionDesignText = "Version 0.0";
// The program's own authors and its licence (LICENSE).
inline constexpr const char* kCopyright = "\u00A9 2026 The qb5to7 developers. MIT License.";
// One paragraph, wrapped to the box's width.
inline constexpr const char* kAboutMemo =
    "Use this program to convert Quillbox 5 data files into an XML format that can be imported "
    "into Quillbox 7.1 or later.";
// The page of Quillbox, the program the export goes into.
inline constexpr const char* kMakerAddress = "https://www.brackwell.example/";
// The page of Quillbox, the program the export goes into.
inline constexpr const char* kMakerAddressCaption = "www.brackwell.example";

}  // namespace qb::window
