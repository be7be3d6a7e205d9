// The progress of a long loop, shown at a terminal on one line of standard
// error: what is being done, the fraction done, the rate and the time left.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

namespace duxel {

/// Counts the steps of one loop; a run that goes on for more than a moment
/// shows them, a few times a second, and the line is erased when the loop
/// ends. Off a terminal (or with TERM=dumb) it writes nothing at all.
class Progress {
 public:
  /// `what` names the loop ("Generating pairs"), `unit` its steps ("pairs");
  /// the quiet start counts from `runStarted`, so that the short loops of a
  /// long search show their progress too.
  Progress(std::string what, std::string unit, int64_t total, std::chrono::steady_clock::time_point runStarted);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  /// One step (or `steps`) done. Cheap: the clock is read only now and then.
  void Advance(int64_t steps = 1) {
    done_ += steps;
    if (done_ >= nextLook_) Look();
  }

 private:
  using Clock = std::chrono::steady_clock;

  /// Reads the clock, shows the line when it is due, and sets the next look.
  void Look();
  std::string Text(double seconds) const;

  std::string what_, unit_;
  int64_t total_;
  int64_t done_ = 0;
  int64_t nextLook_ = std::numeric_limits<int64_t>::max();
  int64_t stride_ = 1;  // steps between two looks at the clock
  Clock::time_point runStarted_, started_, lastLook_, lastShown_;
};

}  // namespace duxel
