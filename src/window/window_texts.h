// The texts of the desktop program: captions, the help text of the log box, dialog titles.
#pragma once

namespace qb::gui {

inline constexpr const char* kApplicationTitle = "Quillbox Data Conversion";
inline constexpr const char* kWindowCaption = "Quillbox 5 -> 7 Import Utility";

// The log box starts with these lines.
inline constexpr const char* kHelpLines[] = {
    "Use this program to convert Quillbox 5 databases into an XML format that can be imported into "
    "Quillbox 7.1 or later.",
    "",
    "Use the browse button to find your old database directory (the one that contains the short-term, "
    "long-term, etc.. folders).",
    "",
    "Then click GO, and it will create an XML file, and open the directory where the XML file is located.",
    "",
    "Now you can use the XML Import function (under the File menu) of Quillbox 7.1 (or later) to merge the "
    "data into your Quillbox 7 ",
    "database.",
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

}  // namespace qb::gui
