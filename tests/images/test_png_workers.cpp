// The PNG workers kept through a run: each worker its own state, a job on as many as asked for,
// errors handed to the caller, and the same PNG bytes image after image as threads of its own give.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

#include "image/images.h"
#include "image/png_encode.h"
#include "image/png_worker_state.h"
#include "image/png_workers.h"
#include "images/bmp_builder.h"
#include "images/png_bytes.h"

namespace qb::image {
namespace {

// Every check after Run relies on Run returning only when the job has ended on all its workers,
// since the job writes to locals of the loop body by reference.
TEST(PngWorkers, EachJobRunsOnceOnEachOfTheWorkersAskedFor) {
  PngWorkers workers(4);
  EXPECT_EQ(workers.Threads(), 4u);
  // count, workers that run: at least one (the caller's), at most Threads().
  const std::pair<std::size_t, std::size_t> cases[] = {{1, 1}, {3, 3}, {4, 4},
                                                       {9, 4}, {0, 1}, {2, 2}};
  // State addresses gathered over all six jobs. The job of 4 alone fills the set, so a state made
  // anew at another address for a later job would push it past 4.
  std::set<const png::WorkerState*> everSeen;
  for (const auto& [count, want] : cases) {
    // Guards both sets, which several workers fill at once; the call count is atomic and is raised
    // outside the lock.
    std::mutex lock;
    std::set<const png::WorkerState*> seen;
    std::set<std::thread::id> threads;
    std::atomic<int> calls{0};
    const std::thread::id caller = std::this_thread::get_id();
    bool callerWorked = false;
    workers.Run(count, [&](png::WorkerState& state) {
      ++calls;
      const std::lock_guard<std::mutex> hold(lock);
      seen.insert(&state);
      threads.insert(std::this_thread::get_id());
      if (std::this_thread::get_id() == caller) callerWorked = true;
    });
    // The three counts together rule out a worker taking two turns: three calls on two threads
    // would pass here but leave threads.size() at 2. A count of 9 is cut to 4 and 0 is raised to
    // 1.
    EXPECT_EQ(calls.load(), static_cast<int>(want)) << count;
    EXPECT_EQ(seen.size(), want) << count;
    EXPECT_EQ(threads.size(), want) << count;
    EXPECT_TRUE(callerWorked) << count;
    everSeen.insert(seen.begin(), seen.end());
  }
  EXPECT_EQ(everSeen.size(), 4u) << "the same four states from job to job";
  // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
  EXPECT_EQ(PngWorkers(0).Threads(), std::max(1u, std::thread::hardware_concurrency()));
}

TEST(PngWorkers, AnErrorOfAnyWorkerGoesToTheCallerAndTheWorkersGoOn) {
  PngWorkers workers(3);
  const std::thread::id caller = std::this_thread::get_id();
  // With true only the calling thread throws; with false both other workers do, and the caller
  // must still get a single runtime_error.
  for (const bool inCaller : {true, false}) {
    std::atomic<int> calls{0};
    EXPECT_THROW(workers.Run(3,
                             [&](png::WorkerState&) {
                               ++calls;
                               if ((std::this_thread::get_id() == caller) == inCaller)
                                 throw std::runtime_error("worker");
                             }),
                 std::runtime_error)
        << inCaller;
    EXPECT_EQ(calls.load(), 3) << "every worker ran before Run returned";
  }
  // The same workers after two failed jobs: an error kept from either would be thrown here.
  std::atomic<int> calls{0};
  workers.Run(3, [&](png::WorkerState&) { ++calls; });
  EXPECT_EQ(calls.load(), 3);
}

// Bitmaps of several sizes, depths and contents, so that the workers' buffers and compressors
// carry over from images of other kinds.
std::vector<Bitmap> MixedBitmaps() {
  std::vector<Bitmap> out;
  const std::tuple<int, std::int32_t, std::int32_t> shapes[] = {
      {24, 1500, 700}, {8, 1200, 500}, {1, 3000, 400}, {24, 33, 7}, {4, 2100, 600}, {32, 900, 800}};
  // A fixed seed gives the same bitmaps on every call; it runs on from one bitmap to the next, so
  // their noise differs.
  std::uint32_t seed = 7;
  for (const auto& [bpp, width, height] : shapes) {
    test::BmpSpec s;
    s.bitsPerPixel = static_cast<std::uint16_t>(bpp);
    s.width = width;
    s.height = height;
    if (bpp <= 8) s.palette = test::TestPalette(std::size_t{1} << bpp);
    // Rows are padded to whole 4-byte units: 33 pixels of 24 bits are 792 bits, (792 + 31) / 32 =
    // 25 units, so 100 bytes for 99 of pixels.
    const std::size_t stride =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(bpp) + 31) / 32 * 4;
    s.pixelData.resize(stride * static_cast<std::size_t>(height));
    // Flat bands, text-like runs and noise, by rows.
    for (std::size_t i = 0; i < s.pixelData.size(); ++i) {
      const std::size_t row = i / stride;
      // Unsigned arithmetic wraps by definition, and the top byte is used because the low bits of
      // such a generator repeat soon.
      seed = seed * 1103515245u + 12345u;
      const auto noise = static_cast<std::uint8_t>(seed >> 24);
      // Bands of 30 rows repeat every 90, counted in stored order; the bitmap of 7 rows is
      // therefore all 0xFF.
      s.pixelData[i] = row % 90 < 30   ? 0xFF
                       : row % 90 < 60 ? static_cast<std::uint8_t>((i % 17) < 3 ? 0 : 0xEE)
                                       : noise;
    }
    const std::vector<std::uint8_t> file = test::BuildBmp(s);
    out.push_back(LoadBitmapFromMemory(file.data(), file.size()));
  }
  return out;
}

TEST(PngWorkers, KeptWorkersGiveTheSameBytesImageAfterImageForAnyNumberOfThreads) {
  const std::vector<Bitmap> bitmaps = MixedBitmaps();
  for (const auto backend : {deflate::Backend::Fastest, deflate::Backend::Zlib}) {
    std::vector<std::vector<std::uint8_t>> want;
    want.reserve(bitmaps.size());
    for (const Bitmap& b : bitmaps) want.push_back(test::PngBytes(b, 1, backend));
    for (unsigned threads : {1u, 2u, 3u, 8u}) {
      PngWorkers workers(threads);
      // Forth and back, so that every image follows images of other kinds.
      for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = 0; k < bitmaps.size(); ++k) {
          // The second pass starts with the image that ended the first, so that one is also
          // encoded twice in a row.
          const std::size_t i = pass == 0 ? k : bitmaps.size() - 1 - k;
          EXPECT_EQ(test::PngBytes(bitmaps[i], workers, backend), want[i])
              << "image " << i << ", " << threads << " threads, pass " << pass
              << (backend == deflate::Backend::Zlib ? ", zlib" : ", fastest");
        }
      }
    }
  }
}

TEST(PngWorkers, CallersSharingTheWorkersGetTheirOwnImagesBytes) {
  const std::vector<Bitmap> bitmaps = MixedBitmaps();
  std::vector<std::vector<std::uint8_t>> want;
  want.reserve(bitmaps.size());
  for (const Bitmap& b : bitmaps) want.push_back(test::PngBytes(b, 1));
  PngWorkers workers(3);
  // Sized before the threads start: each writes its own element, and the vector never reallocates
  // under them.
  std::vector<std::vector<std::uint8_t>> got(bitmaps.size());
  {
    // The jthreads join when this scope closes, so got is complete before it is compared.
    std::vector<std::jthread> callers;
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
      // The index is captured by value, as the loop goes on changing its own while the threads
      // run.
      callers.emplace_back([&, i] { got[i] = test::PngBytes(bitmaps[i], workers); });
    }
  }
  for (std::size_t i = 0; i < bitmaps.size(); ++i) EXPECT_EQ(got[i], want[i]) << i;
}

}  // namespace
}  // namespace qb::image
