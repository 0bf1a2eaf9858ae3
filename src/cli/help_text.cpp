/*
 * Builds the help text by joining fixed blocks, some shared and some chosen by platform. The
 * platform is an argument and not a compile-time switch, so either text can be produced on any
 * system. The blocks are raw strings whose line breaks and spaces are printed as they stand, so
 * their layout here is the layout on screen. Blank lines between sections belong to the blocks
 * themselves, which makes the joining order part of the format.
 */
#include "cli/help_text.h"

namespace qb::cli {

namespace {

// Ends with an empty line, which separates it from the DATA_DIR paragraph that follows; that
// paragraph brings none of its own.
constexpr const char* kUsage = R"(Usage: qb5to7 [OPTIONS] [DATA_DIR]

Converts a version-5 data directory into one XML export file for version 7.1
or later.  The data directory is only read, never written.

)";

constexpr const char* kPosixDataDir =
    R"(DATA_DIR is the folder that holds one folder per collection (each with its
_COLL.QB4).  Without it, the one the old program saved is used: the one in a
Wine prefix's user.reg, else in our own settings file
(~/.config/qb5to7/settings.reg).
)";

// The raw string lets backslashes and quotation marks stand unescaped. The last example shows the
// form to avoid: its final backslash would keep the closing quotation mark in the argument, the
// case QuotationMarkHint explains.
constexpr const char* kWindowsDataDir =
    R"(DATA_DIR is the folder that holds one folder per collection (each with its
_COLL.QB4).  Without it, the one the old program saved in the registry is used
(HKEY_CURRENT_USER\Software\Brackwell\Quillbox5\DataSources\My Clips).  Put a
path with spaces in quotation marks, without a backslash before the closing
one: "C:\Quillbox 5\Data", not "C:\Quillbox 5\Data\".
)";

// The line break right after the opening parenthesis is printed and gives the blank line above the
// heading. The options here take a value, so their names must agree with TakesValue in the
// argument hints, or a value could be mistaken for a data directory.
constexpr const char* kPosixOptions = R"(
Options:
  -o, --output FILE    the export file, replaced when it exists; a name without
                       a folder is in the current folder (default: in
                       ~/Documents/Quillbox_Export/ when it exists, else in
                       ~/Documents/, Quillbox_5-7-Convert_<computer>_<time>.XML,
                       with _2, _3, ... added so no earlier export is replaced)
      --log FILE       the import log, which tells why anything was lost
                       (default: ~/.local/state/qb5to7/importlog.txt, or in
                       $XDG_STATE_HOME/qb5to7/ when that is set)
      --codepage NAME  the ANSI code page of the version-5 texts (default:
                       WINDOWS-1252), for example 1251, SHIFT_JIS or UTF-8
)";

// Lists the same options as the Linux block, with other default places and another default code
// page. An option added to one block has to be added to the other, or to the common block when its
// text fits both.
constexpr const char* kWindowsOptions = R"(
Options:
  -o, --output FILE    the export file, replaced when it exists; a name without
                       a folder is in the current folder (default: in
                       Documents\Quillbox_Export\ when it exists, else in
                       Documents\, Quillbox_5-7-Convert_<computer>_<time>.XML,
                       with _2, _3, ... added so no earlier export is replaced)
      --log FILE       the import log, which tells why anything was lost
                       (default: importlog.txt beside the program, or in
                       %LOCALAPPDATA%\qb5to7\ when the program's folder
                       cannot be written, as in Program Files)
      --codepage NAME  the ANSI code page of the version-5 texts (default: the
                       system's), for example 1251, SHIFT_JIS or 65001
)";

// Starts without a line break because it continues the option list begun by the platform's block.
// Descriptions keep the same column as there; "--find [FOLDER...]" is too long for that, so its
// description starts on the next line. The text serves both platforms and therefore names the
// Windows search places beside the others.
constexpr const char* kCommonOptions =
    R"(      --verify         read the written export back with an XML parser and check
                       it holds what was written (exit 1 when it does not)
      --find [FOLDER...]
                       search for version-5 stores (default: the home folder,
                       the documents, the Wine prefixes; on Windows the profile
                       and the fixed drives), list each with its collections,
                       clips, size and last change, and exit
      --list           list the collections a run of DATA_DIR would read, each
                       with its title, clips, clip data and image files and
                       size, then the totals; write nothing, and exit
  -v, --verbose        print the whole progress log, as the window shows it
  -q, --quiet          print nothing on standard output
  -h, --help           print this help and exit
  -V, --version        print the version and exit

Standard output shows each collection, the results of the reading and a
closing summary; on a terminal, standard error shows a progress line with the
rate and the time left.  What was lost goes to standard error.
)";

constexpr const char* kPosixExamples = R"(
Examples:
  qb5to7 ~/.wine/drive_c/Quillbox5/Data
  qb5to7 -o clips.xml /media/backup/Quillbox5/Data
  qb5to7 -v /media/backup/Quillbox5/Data > progress.txt
)";

// Paths are quoted, and none ends in a backslash before the closing mark, in keeping with the
// advice in the DATA_DIR paragraph.
constexpr const char* kWindowsExamples = R"(
Examples:
  qb5to7 "C:\Quillbox5\Data"
  qb5to7 -o clips.xml "D:\Backup\Quillbox 5\Data"
  qb5to7 -v "D:\Backup\Quillbox 5\Data" > progress.txt
)";

// The numbers are typed in, not taken from the kExit constants, so a change to those must be
// repeated here. The block ends with a single line break so that the signal lines continue the
// same list.
constexpr const char* kStatuses = R"(
Exit status:
  0      the export file was written and nothing was lost (--find, --list:
         the listing was printed)
  1      an error ended the run (its message is on standard error), or
         --verify found the export other than written
  2      nothing was converted: bad usage, an unknown code page, a missing or
         refused path, or a data directory without collection files (also
         for --list); --find: no store was found
  3      the export file was written, but clips, items or collection files
         were lost (the import log tells which)
)";

// Each status is 128 plus the signal's number: SIGINT is 2, giving 130, SIGTERM 15, giving 143,
// and SIGPIPE 13, giving 141.
constexpr const char* kPosixSignals =
    "  128+N  signal N stopped the run: 130 Ctrl-C, 143 SIGTERM, 141 closed pipe\n";

constexpr const char* kWindowsSignals =
    R"(  128+N  the run was stopped: 130 Ctrl+C, 149 Ctrl+Break, 129 the console
         window closed, 141 the output's pipe closed
)";

}  // namespace

std::string HelpText(bool forWindows) {
  std::string text = kUsage;
  text += forWindows ? kWindowsDataDir : kPosixDataDir;
  text += forWindows ? kWindowsOptions : kPosixOptions;
  // Must directly follow the platform's options, since it has no heading of its own.
  text += kCommonOptions;
  text += forWindows ? kWindowsExamples : kPosixExamples;
  text += kStatuses;
  text += forWindows ? kWindowsSignals : kPosixSignals;
  return text;
}

}  // namespace qb::cli
