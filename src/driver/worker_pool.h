// A fixed set of worker threads that run the independent evaluations of one
// loop (a grid's rows, a block of pairs) while the caller waits, so that the
// loop's results can then be taken in their single-threaded order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/messages.h"

namespace duxel {

/// Runs the tasks of one job at a time on `workers` threads: the caller's and
/// workers - 1 of its own, started once and kept until the pool goes. Jobs
/// are posted by one thread, the one that owns the pool.
class WorkerPool {
 public:
  /// The task of one index; tasks of one job must not depend on each other.
  using Task = std::function<void(size_t)>;

  /// `workers` is at least 1; a pool of 1 runs every task on the caller's thread.
  explicit WorkerPool(unsigned workers = 1);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned Workers() const { return workers_; }

  /// Calls task(i) for every i in [0, count) and returns when all are done.
  /// When tasks throw, the indices above the lowest that threw are not
  /// started (a loop in order would not have reached them) and that lowest
  /// one's exception is rethrown here. A call from inside a task runs its
  /// own tasks in order on that thread.
  /// What a task writes through the library's message sink is held on its
  /// thread and written here in index order once the job is done, so the
  /// lines come out as a loop in order writes them. When a task throws
  /// (a halt among them), the lines of the tasks up to it are written, its
  /// own included, and those of tasks above it are dropped: what one thread
  /// would have written before it stopped.
  /// The library's count of unconverged integrations is kept a thread; what
  /// the workers' tasks add to theirs is added to the caller's, as if the
  /// caller had run them.
  void ForEach(size_t count, const Task& task);

 private:
  void WorkerLoop();
  /// Takes indices of the current job until none is left; `onWorker` for the pool's own threads.
  void TakeTasks(bool onWorker);
  void RunOne(size_t index, bool onWorker);

  unsigned workers_;
  std::vector<std::jthread> threads_;
  std::mutex mutex_;
  std::condition_variable jobPosted_, jobDone_;
  // The current job, guarded by mutex_.
  const Task* task_ = nullptr;
  std::vector<quorv::CapturedMessages>* messages_ = nullptr;  // a task's lines, by index
  size_t count_ = 0;
  size_t next_ = 0;
  size_t running_ = 0;  // tasks started and not yet returned
  unsigned long long generation_ = 0;
  bool stopping_ = false;
  size_t failedIndex_ = 0;
  std::exception_ptr failure_;
  long long workersUnconverged_ = 0;  // added by the workers' tasks of the current job
};

/// Where piece k of [0, count) cut into `pieces` begins (k = pieces: count).
inline size_t PieceStart(size_t count, size_t pieces, size_t k) { return count * k / pieces; }

/// Splits [0, count) into at most `pieces` runs of consecutive indices of
/// nearly equal length and calls part(begin, end) for each on the pool.
void ForEachRange(WorkerPool& pool, size_t count, size_t pieces, const std::function<void(size_t, size_t)>& part);

}  // namespace duxel
