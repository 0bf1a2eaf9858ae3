// The texts of the desktop window, whichever toolkit shows it: captions, labels and buttons (an
// '&' marks the accelerator key, each letter used once), the help text of the log box, dialog
// titles and questions, and the about box.
#pragma once

namespace qb::window {

inline constexpr const char* kApplicationTitle = "Quillbox Data Conversion";
inline constexpr const char* kWindowCaption = "Quillbox 5 -> 7 Import Utility";

inline constexpr const char* kDataDirLabel = "Import Path:";
inline constexpr const char* kExportFileLabel = "Export File:";
inline constexpr const char* kLogLabel = "Log:";
inline constexpr const char* kBrowseDataDirText = "&Browse ...";
inline constexpr const char* kBrowseExportText = "Brows&e ...";
inline constexpr const char* kGoText = "&Go";
inline constexpr const char* kCancelText = "&Cancel";
inline constexpr const char* kDoneText = "&Done";
inline constexpr const char* kOpenExportDirText = "Open Export Directory";
inline constexpr const char* kAboutText = "&About";

// The log box starts with these paragraphs, one per sentence group, the empty lines between them
// included; the box wraps each to its width.
inline constexpr const char* kHelpParagraphs[] = {
    "Use this program to convert Quillbox 5 databases into an XML format that can be imported into "
    "Quillbox 7.1 or later.",
    "",
    "Use the browse button to find your old database directory (the one that contains the short-term, "
    "long-term, etc.. folders).",
    "",
    "Then click GO, and it will create an XML file, and open the directory where the XML file is located.",
    "",
    "Now you can use the XML Import function (under the File menu) of Quillbox 7.1 (or later) to merge the "
    "data into your Quillbox 7 database.",
    "",
    "Note that this program will not actually insert the data into Quillbox7. But it puts it into a format "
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

inline constexpr const char* kUnknownRunError = "The conversion stopped on an unknown error.";

// The about box.
inline constexpr const char* kAboutCaption = "About";
inline constexpr const char* kProductName = "Quillbox 5 -> 7 Data Conversion";
inline constexpr const char* kVersionDesignText = "Version 0.0";
inline constexpr const char* kCopyright = "\u00A9 Brackwell Software. All rights reserved.";
inline constexpr const char* kAboutMemoLines[] = {
    "Use this program to convert Quillbox 5 data files into an ",
    " XML format that can be imported into  Quillbox 7.1",
};
inline constexpr const char* kMakerAddress = "https://www.brackwell.example/";
inline constexpr const char* kMakerAddressCaption = "www.brackwell.example";

}  // namespace qb::window
