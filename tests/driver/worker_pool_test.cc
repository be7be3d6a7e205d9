// The pool runs each task of a job once, whatever the number of workers, and
// a failing task ends the job as a loop in order would have ended.
#include "driver/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/messages.h"
#include "framework/quorv_state.h"
#include "platform/run_end.h"

namespace duxel {
namespace {

TEST(WorkerPoolTest, EveryIndexRunsOnceJobAfterJob) {
  for (unsigned workers : {1u, 2u, 8u}) {
    SCOPED_TRACE(workers);
    WorkerPool pool(workers);
    EXPECT_EQ(pool.Workers(), workers);
    // Several jobs on one pool: its workers wait between them.
    for (size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{1000}}) {
      std::vector<std::atomic<int>> runs(count);
      pool.ForEach(count, [&](size_t i) { ++runs[i]; });
      for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
    }
  }
}

TEST(WorkerPoolTest, RangesCoverTheIndicesInOrderWithoutOverlap) {
  WorkerPool pool(4);
  for (size_t count : {size_t{1}, size_t{5}, size_t{64}, size_t{1001}}) {
    for (size_t pieces : {size_t{1}, size_t{3}, size_t{64}, size_t{5000}}) {
      std::vector<std::atomic<int>> runs(count);
      ForEachRange(pool, count, pieces, [&](size_t begin, size_t end) {
        EXPECT_LT(begin, end);
        for (size_t i = begin; i < end; ++i) ++runs[i];
      });
      for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << count << " " << pieces << " " << i;
    }
  }
}

TEST(WorkerPoolTest, TheLowestFailingIndexIsRethrownOnceAllBelowItRan) {
  for (unsigned workers : {1u, 8u}) {
    SCOPED_TRACE(workers);
    WorkerPool pool(workers);
    std::vector<std::atomic<int>> runs(400);
    try {
      pool.ForEach(runs.size(), [&](size_t i) {
        ++runs[i];
        if (i == 150 || i == 300) throw std::runtime_error("task " + std::to_string(i));
      });
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "task 150");
    }
    // A worker may have started an index above 150 before 150 failed, but
    // every index below it has run.
    for (size_t i = 0; i <= 150; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
    // The pool takes the next job as usual.
    std::atomic<int> after{0};
    pool.ForEach(100, [&](size_t) { ++after; });
    EXPECT_EQ(after.load(), 100);
  }
}

TEST(WorkerPoolTest, UnconvergedIntegrationsOnTheWorkersCountForTheCaller) {
  // A run's exit code and its "(did not converge)" marks read the caller's count.
  WorkerPool pool(8);
  int64_t& count = quorv::ThreadUnconvergedResults();
  const int64_t before = count;
  pool.ForEach(200, [](size_t i) { quorv::ThreadUnconvergedResults() += i % 2 == 0 ? 1 : 0; });
  EXPECT_EQ(count - before, 100);
}

TEST(WorkerPoolTest, AJobStartedInsideATaskRunsOnThatThread) {
  WorkerPool pool(4);
  std::atomic<int> inner{0};
  // Were the inner jobs posted to the pool, its busy workers could never take them.
  pool.ForEach(8, [&](size_t) { pool.ForEach(10, [&](size_t) { ++inner; }); });
  EXPECT_EQ(inner.load(), 80);
}

/// Every line the library sends to the sink while it lives, in arrival order.
class SinkRecord {
 public:
  SinkRecord() {
    quorv::SetMessageSink([this](quorv::MessageKind, const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~SinkRecord() { quorv::SetMessageSink({}); }
  SinkRecord(const SinkRecord&) = delete;
  SinkRecord& operator=(const SinkRecord&) = delete;

  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

/// What task i writes: a warning and a diagnostic line.
void WriteLinesOf(size_t i) {
  quorv::Warn(quorv::WarningLevel::kUndefinedMeasure, "task " + std::to_string(i));
  quorv::WriteDiagnosticLine("after task " + std::to_string(i));
}

/// The lines of WriteLinesOf for tasks [0, tasks), as the sink receives them.
std::vector<std::string> LinesInOrder(size_t tasks) {
  SinkRecord record;
  for (size_t i = 0; i < tasks; ++i) WriteLinesOf(i);
  return record.Lines();
}

TEST(WorkerPoolTest, TasksLinesReachTheSinkInIndexOrderWhateverOrderTheyFinishIn) {
  // As many tasks as workers, each waiting for the one above it to finish:
  // they finish from the highest down. Task `halting` (if any) halts after its lines.
  constexpr size_t kTasks = 8;
  for (size_t halting : {kTasks, size_t{5}}) {
    SCOPED_TRACE(halting);
    WorkerPool pool(kTasks);
    std::vector<std::atomic<bool>> finished(kTasks + 1);
    finished[kTasks] = true;
    std::vector<std::string> lines;
    bool halted = false;
    {
      SinkRecord record;
      try {
        pool.ForEach(kTasks, [&](size_t i) {
          while (!finished[i + 1]) std::this_thread::yield();
          WriteLinesOf(i);
          finished[i] = true;
          if (i == halting) quorv::HaltBecause("stop at " + std::to_string(i));
        });
      } catch (const quorv::RunEnded&) {
        halted = true;
      }
      lines = record.Lines();
    }
    // One thread would have written the lines of the tasks up to the halt, the halt's, and no more.
    std::vector<std::string> expected = LinesInOrder(std::min(halting + 1, kTasks));
    if (halting < kTasks) {
      expected.push_back("Halting with error-code 1, because:");
      expected.push_back("stop at " + std::to_string(halting));
    }
    EXPECT_EQ(halted, halting < kTasks);
    EXPECT_EQ(lines, expected);
  }
}

}  // namespace
}  // namespace duxel
