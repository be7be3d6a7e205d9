/*
 * Runs the indices of one job on several threads and makes the outcome look like that of an
 * ordered loop. ForEach publishes the job under the mutex and wakes the workers, then takes
 * indices alongside them through TakeTasks. RunOne holds back each task's messages and exception,
 * and ForEach waits until no task is running before it replays and rethrows them.
 */
#include "driver/worker_pool.h"

#include <algorithm>
#include <cstdint>

#include "framework/quorv_state.h"

namespace duxel {
namespace {

/// Set on a thread while it runs a task: a job started there runs in order on it.
thread_local bool tInsideTask = false;

/// Marks the current thread as running a task for the guard's lifetime.
class InsideTask {
 public:
  InsideTask() : saved_(tInsideTask) { tInsideTask = true; }
  // Restores the saved value, not false, because a nested job can end while its outer task is
  // still running.
  ~InsideTask() { tInsideTask = saved_; }
  InsideTask(const InsideTask&) = delete;
  InsideTask& operator=(const InsideTask&) = delete;

 private:
  bool saved_;
};

}  // namespace

WorkerPool::WorkerPool(unsigned workers) : workers_(std::max(workers, 1u)) {
  threads_.reserve(workers_ - 1);
  for (unsigned i = 1; i < workers_; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  jobPosted_.notify_all();
  // Joining here matters: threads_ is declared before the mutex and conditions, so left to member
  // destruction it would go after them, while workers might still use them.
  threads_.clear();  // joins
}

void WorkerPool::ForEach(size_t count, const Task& task) {
  if (count == 0) return;
  // A nested job must not be posted, since it would overwrite the fields of the job still running.
  if (workers_ == 1 || count == 1 || tInsideTask) {
    InsideTask inside;
    for (size_t i = 0; i < count; ++i) task(i);
    return;
  }
  std::vector<quorv::CapturedMessages> messages(count);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = &task;
    messages_ = &messages;
    count_ = count;
    next_ = 0;
    running_ = 0;
    failure_ = nullptr;
    failedIndex_ = count;
    workersUnconverged_ = 0;
    ++generation_;
  }
  jobPosted_.notify_all();
  TakeTasks(false);
  std::exception_ptr failure;
  size_t written;  // tasks whose lines one thread would have written
  {
    std::unique_lock<std::mutex> lock(mutex_);
    jobDone_.wait(lock, [this] { return next_ >= count_ && running_ == 0; });
    // A worker that wakes late then finds a null task, not a pointer to the caller's finished
    // objects.
    task_ = nullptr;
    messages_ = nullptr;
    failure = failure_;
    failure_ = nullptr;
    written = failure ? failedIndex_ + 1 : count;
    quorv::ThreadUnconvergedResults() += workersUnconverged_;
  }
  for (size_t i = 0; i < written; ++i) quorv::ReplayMessages(messages[i]);
  if (failure) std::rethrow_exception(failure);
}

void WorkerPool::WorkerLoop() {
  unsigned long long seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      jobPosted_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    TakeTasks(true);
  }
}

void WorkerPool::TakeTasks(bool onWorker) {
  for (;;) {
    size_t index;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Nothing above a failed index starts.
      if (task_ == nullptr || next_ >= count_ || next_ > failedIndex_) {
        next_ = count_;
        return;
      }
      // Taken and counted under one lock, so the wait in ForEach can't see the last index gone
      // while running_ is still 0.
      index = next_++;
      ++running_;
    }
    RunOne(index, onWorker);
    bool last;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      last = --running_ == 0 && next_ >= count_;
    }
    if (last) jobDone_.notify_all();
  }
}

void WorkerPool::RunOne(size_t index, bool onWorker) {
  InsideTask inside;
  int64_t& unconverged = quorv::ThreadUnconvergedResults();
  const int64_t before = unconverged;
  std::exception_ptr failure;
  try {
    quorv::MessageCapture capture((*messages_)[index]);
    (*task_)(index);
  } catch (...) {
    failure = std::current_exception();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // The caller's own tasks counted on the caller's thread already.
  if (onWorker) workersUnconverged_ += unconverged - before;
  // Tasks finish in any order: if 5 fails first and 3 later, 3 replaces it.
  if (failure && index < failedIndex_) {
    failedIndex_ = index;
    failure_ = failure;
  }
}

void ForEachRange(WorkerPool& pool, size_t count, size_t pieces, const std::function<void(size_t, size_t)>& part) {
  if (count == 0) return;
  // The upper bound must not be below 1, which is why an empty range has already returned.
  pieces = std::clamp<size_t>(pieces, 1, count);
  pool.ForEach(pieces, [&](size_t k) { part(PieceStart(count, pieces, k), PieceStart(count, pieces, k + 1)); });
}

}  // namespace duxel
