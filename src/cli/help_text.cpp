#include "cli/help_text.h"

namespace qb::cli {

std::string HelpText(const std::string& importLogPlace) {
  // The path goes on a line of its own when it would pass the 80th column beside "(default: ".
  const std::string indent(23, ' ');
  const std::string logDefault = indent.size() + 10 + importLogPlace.size() + 1 <= 80
                                     ? "(default: " + importLogPlace + ")"
                                     : "(default:\n" + indent + importLogPlace + ")";
  return R"(Usage: qb5to7 [OPTIONS] [DATA_DIR]

Converts a version-5 data directory into one XML export file for version 7.1
or later.  The data directory is only read, never written.

DATA_DIR is the folder that holds one folder per collection (each with its
_COLL.QB4).  Without it, the one the old program saved is used: on Windows the
registry's, elsewhere the one in a Wine prefix's user.reg, else in our own
settings file (~/.config/qb5to7/settings.reg).

Options:
  -o, --output FILE    the export file, replaced when it exists; a name without
                       a folder is in the current folder (default: in
                       Documents/Quillbox_Export/ when it exists, else in
                       Documents/, Quillbox_5-7-Convert_<computer>_<time>.XML,
                       with _2, _3, ... added so no earlier export is replaced)
      --log FILE       the import log, which tells why anything was lost
                       )" +
         logDefault + R"(
      --codepage NAME  the ANSI code page of the version-5 texts (default: the
                       system's on Windows, WINDOWS-1252 elsewhere)
  -v, --verbose        print the whole progress log, as the window shows it
  -q, --quiet          print nothing on standard output
  -h, --help           print this help and exit
  -V, --version        print the version and exit

Standard output shows each collection, the results of the reading and a
closing summary; on a terminal, standard error shows a progress line with the
rate and the time left.  What was lost goes to standard error.

Examples:
  qb5to7 ~/.wine/drive_c/Quillbox5/Data
  qb5to7 -o clips.xml /media/backup/Quillbox5/Data
  qb5to7 -v /media/backup/Quillbox5/Data > progress.txt

Exit status:
  0      the export file was written and nothing was lost
  1      an error ended the run (its message is on standard error)
  2      nothing was converted: bad usage, an unknown code page, a missing or
         refused path, or a data directory without collection files
  3      the export file was written, but clips, items or collection files
         were lost (the import log tells which)
  128+N  signal N stopped the run: 130 Ctrl-C, 143 SIGTERM, 141 closed pipe
)";
}

}  // namespace qb::cli
