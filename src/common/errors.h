// The kinds of error that travel through the reader and the writers.
#pragma once
#include <stdexcept>
#include <string>

namespace qb {

// A text that should be a number is not (a clip-data tag's version digits).
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value outside the range its field allows (a negative payload length).
class RangeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The operating system failed to read a file it had opened (EIO and the like).
class InOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be opened, created or written: names the path and the system's reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Image data that is not a valid bitmap or metafile.
class InvalidImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Memory for a block or buffer could not be had.
class OutOfMemoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An item's data could not be converted for the export (an image that cannot be read or made a
// PNG, memory that runs out) after its ClipData was begun: the item stays as its FORMATNAME and an
// empty DATA, the clip goes on. The message is the cause's.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace qb
