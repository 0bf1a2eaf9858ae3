#include "image/png_workers.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "image/png_worker_state.h"

namespace qb::image {

struct PngWorkers::Impl {
  unsigned threads = 1;
  std::vector<png::WorkerState> states;  // one per worker; the first is the caller's

  std::mutex jobLock;  // held by the caller of Run for the whole image

  // The job the helpers are given: helper i (from 1) works while i < count.
  std::mutex lock;
  std::condition_variable wake, finished;
  const std::function<void(png::WorkerState&)>* work = nullptr;
  std::size_t count = 0;
  std::uint64_t generation = 0;  // grows with each job
  std::size_t running = 0;       // helpers still at the current job
  bool ending = false;
  std::exception_ptr failure;
  std::vector<std::jthread> helpers;

  void Helper(std::size_t index) {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      wake.wait(hold, [&] { return ending || generation != seen; });
      if (ending) return;
      seen = generation;
      if (index >= count) continue;
      const auto* job = work;
      hold.unlock();
      std::exception_ptr thrown;
      try {
        (*job)(states[index]);
      } catch (...) {
        thrown = std::current_exception();
      }
      hold.lock();
      if (thrown && !failure) failure = thrown;
      if (--running == 0) finished.notify_all();
    }
  }
};

PngWorkers::PngWorkers(unsigned threads) : impl_(std::make_unique<Impl>()) {
  if (threads == 0) threads = std::thread::hardware_concurrency();
  impl_->threads = std::max(1u, threads);
  impl_->states.resize(impl_->threads);
}

PngWorkers::~PngWorkers() {
  {
    const std::lock_guard<std::mutex> hold(impl_->lock);
    impl_->ending = true;
  }
  impl_->wake.notify_all();
  impl_->helpers.clear();  // joins them
}

unsigned PngWorkers::Threads() const { return impl_->threads; }

void PngWorkers::Run(std::size_t count, const std::function<void(png::WorkerState&)>& work) {
  Impl& m = *impl_;
  const std::lock_guard<std::mutex> job(m.jobLock);
  count = std::clamp<std::size_t>(count, 1, m.threads);
  {
    const std::lock_guard<std::mutex> hold(m.lock);
    // Helpers start as the first job that needs them comes, and stay.
    for (std::size_t i = m.helpers.size() + 1; i < count; ++i)
      m.helpers.emplace_back([&m, i] { m.Helper(i); });
    m.work = &work;
    m.count = count;
    m.running = count - 1;
    m.failure = nullptr;
    ++m.generation;
  }
  m.wake.notify_all();
  std::exception_ptr thrown;
  try {
    work(m.states[0]);
  } catch (...) {
    thrown = std::current_exception();
  }
  std::unique_lock<std::mutex> hold(m.lock);
  m.finished.wait(hold, [&] { return m.running == 0; });
  m.work = nullptr;
  if (!thrown) thrown = m.failure;
  m.failure = nullptr;
  hold.unlock();
  if (thrown) std::rethrow_exception(thrown);
}

}  // namespace qb::image
