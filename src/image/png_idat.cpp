#include "image/png_idat.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "image/checksums.h"
#include "image/png_content.h"
#include "image/png_worker_state.h"
#include "image/stored_rows.h"

namespace qb::image::png {
namespace {

struct Segment {
  std::size_t firstRow = 0, rows = 0;
  std::uint32_t adler = 1;  // of the segment's scanlines
  StreamPiece piece;
};

// Rows in the form of Bitmap::pixels, from row firstRow of the image on.
struct RowsAt {
  const std::uint8_t* data = nullptr;
  std::size_t firstRow = 0;
};

// The rows of the segment with the row above the first where there is one: the bitmap's pixels,
// or those rows decoded from its file into the worker's buffers.
RowsAt SegmentRows(const Bitmap& bitmap, const Segment& s, WorkerState& w) {
  if (!bitmap.storedRows) return {bitmap.pixels.data(), 0};
  const StoredRows& stored = *bitmap.storedRows;
  const std::size_t from = s.firstRow == 0 ? 0 : s.firstRow - 1;
  w.decoded.resize((s.firstRow + s.rows - from) * stored.DecodedRowBytes());
  stored.Decode(from, s.firstRow + s.rows - from, w.stored, w.decoded.data());
  return {w.decoded.data(), from};
}

void CompressSegment(const Bitmap& bitmap, const RowFormat& format, bool first, bool last,
                     deflate::SegmentCompressor& compressor, WorkerState& w, Segment& s) {
  const std::size_t lineBytes = format.rowBytes + 1;
  const auto width = static_cast<std::size_t>(bitmap.width);
  const std::size_t rowBytes = format.indexed ? width : width * 3;
  const RowsAt rows = SegmentRows(bitmap, s, w);
  const std::uint8_t* top = rows.data + (s.firstRow - rows.firstRow) * rowBytes;
  const SegmentPlan plan =
      PlanFor(format, SegmentContent(format, width, top, s.firstRow == 0 ? nullptr : top - rowBytes,
                                     s.rows, w.sample));
  std::vector<std::uint8_t>& scanlines = w.scanlines;
  scanlines.resize(s.rows * lineBytes);
  for (std::size_t r = 0; r < s.rows; ++r) {
    const std::size_t y = s.firstRow + r;
    const std::uint8_t* row = top + r * rowBytes;
    WriteScanline(format, width, row, y == 0 ? nullptr : row - rowBytes, plan.filter,
                  scanlines.data() + r * lineBytes);
  }
  s.adler = checksum::Adler32(1, scanlines.data(), scanlines.size());
  if (first) s.piece.bytes.assign(std::begin(deflate::kZlibHeader), std::end(deflate::kZlibHeader));
  if (plan.runs) {
    w.runs.Compress(scanlines.data(), scanlines.size(), last, s.piece.bytes);
  } else {
    compressor.Compress(scanlines.data(), scanlines.size(), plan.search, last, s.piece.bytes);
  }
  s.piece.crc = checksum::Crc32(0, s.piece.bytes.data(), s.piece.bytes.size());
}

}  // namespace

std::vector<SegmentSpan> SegmentCut(std::size_t height, std::size_t lineBytes) {
  const std::size_t full = std::max<std::size_t>(1, kSegmentBytes / lineBytes);
  const std::size_t fine = std::max<std::size_t>(1, full / kFineTailSplit);
  const std::size_t tail = height >= kFineTailFrom * full ? kFineTailSegments * full : 0;
  std::vector<SegmentSpan> cut;
  cut.reserve((height - tail + full - 1) / full + (tail + fine - 1) / fine);
  for (std::size_t first = 0; first < height - tail; first += full)
    cut.push_back({first, std::min(full, height - tail - first)});
  for (std::size_t first = height - tail; first < height; first += fine)
    cut.push_back({first, std::min(fine, height - first)});
  return cut;
}

void CompressImageData(const Bitmap& bitmap, const RowFormat& format, PngWorkers& pool,
                       deflate::Backend backend, const PieceConsumer& consume) {
  const auto height = static_cast<std::size_t>(bitmap.height);
  const std::size_t lineBytes = format.rowBytes + 1;
  const std::vector<SegmentSpan> cut = SegmentCut(height, lineBytes);
  std::vector<Segment> segments(cut.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    segments[i].firstRow = cut[i].firstRow;
    segments[i].rows = cut[i].rows;
  }

  // The pieces leave in order: whoever finishes the segment the stream waits for hands it on,
  // with every later one that is done already, while the others go on with their segments (one
  // worker hands on at a time, outside the lock). The stream ends with the Adler-32 of all
  // scanlines, most significant byte first.
  std::mutex orderLock;
  std::condition_variable handedOn;
  std::vector<char> done(segments.size(), 0);
  std::size_t nextOut = 0;
  bool handing = false;  // a worker is handing pieces on
  bool stopped = false;  // a worker failed: nothing more is handed on
  std::uint32_t adler = 1;
  const std::size_t workers = std::min<std::size_t>(pool.Threads(), segments.size());
  // A worker starts a segment only this far ahead of the one the stream waits for, so that the
  // pieces done but not yet handed on stay few even when one segment is slow.
  const std::size_t window = 2 * workers + 2;
  const auto mayStart = [&](std::size_t i) {
    std::unique_lock<std::mutex> hold(orderLock);
    handedOn.wait(hold, [&] { return stopped || i < nextOut + window; });
    return !stopped;
  };
  const auto stop = [&] {
    const std::lock_guard<std::mutex> hold(orderLock);
    stopped = true;
    handedOn.notify_all();
  };
  const auto handOn = [&](std::size_t finished) {
    std::unique_lock<std::mutex> hold(orderLock);
    done[finished] = 1;
    if (handing) return;
    handing = true;
    while (!stopped && nextOut < segments.size() && done[nextOut] != 0) {
      Segment& s = segments[nextOut];
      hold.unlock();
      adler = nextOut == 0 ? s.adler : checksum::Adler32Combine(adler, s.adler, s.rows * lineBytes);
      if (nextOut + 1 == segments.size()) {
        const std::uint8_t trailer[4] = {
            static_cast<std::uint8_t>(adler >> 24), static_cast<std::uint8_t>(adler >> 16),
            static_cast<std::uint8_t>(adler >> 8), static_cast<std::uint8_t>(adler)};
        s.piece.bytes.insert(s.piece.bytes.end(), std::begin(trailer), std::end(trailer));
        s.piece.crc = checksum::Crc32(s.piece.crc, trailer, 4);
      }
      try {
        consume(s.piece);
      } catch (...) {
        hold.lock();
        stopped = true;
        handing = false;
        handedOn.notify_all();
        throw;
      }
      std::vector<std::uint8_t>().swap(s.piece.bytes);
      hold.lock();
      ++nextOut;
      handedOn.notify_all();
    }
    handing = false;
  };

  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  const auto work = [&](WorkerState& state) {
    try {
      deflate::SegmentCompressor& compressor = state.Compressor(backend);
      for (std::size_t i = next++; i < segments.size() && mayStart(i); i = next++) {
        CompressSegment(bitmap, format, i == 0, i + 1 == segments.size(), compressor, state,
                        segments[i]);
        handOn(i);
      }
    } catch (...) {
      {
        const std::lock_guard<std::mutex> hold(failureLock);
        if (!failure) failure = std::current_exception();
        next = segments.size();
      }
      stop();
    }
  };
  pool.Run(workers, work);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace qb::image::png
