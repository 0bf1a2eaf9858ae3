// The threads that encode PNG images, with what each keeps from image to image (its deflate
// compressors and row buffers), made once and kept through a run, so that an image starts no
// threads, makes no compressor and takes no fresh pages of memory.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>

namespace qb::image {

namespace png {
struct WorkerState;
}

class PngWorkers {
 public:
  // threads: how many may work on one image, the caller's own thread among them (0: the
  // machine's cores). The other threads start with the first image that needs them.
  explicit PngWorkers(unsigned threads);
  ~PngWorkers();
  PngWorkers(const PngWorkers&) = delete;
  PngWorkers& operator=(const PngWorkers&) = delete;

  unsigned Threads() const;

  // Runs work once on each of count workers (at most Threads()), the calling thread being the
  // first, and returns when all have returned; each worker passes its own state. An exception
  // of work goes out to the caller (the first, when several throw). One image at a time: a
  // second caller waits until the first is done.
  void Run(std::size_t count, const std::function<void(png::WorkerState&)>& work);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb::image
