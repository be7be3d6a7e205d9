#include "driver/progress.h"

#include <cmath>
#include <utility>

#include "framework/number_string.h"
#include "platform/status_line.h"

namespace duxel {
namespace {

using namespace std::chrono_literals;

/// How long a run goes on before its progress is shown: a short run stays as it was.
constexpr auto kQuietStart = 500ms;
/// The shortest time between two updates of the line.
constexpr auto kUpdateInterval = 250ms;
/// The clock is read about this often, whatever a step costs.
constexpr auto kLookInterval = 5ms;

/// "12 s" or "3 min"; whole seconds, rounded up.
std::string DurationText(double seconds) {
  const double whole = std::ceil(seconds);
  if (whole < 120) return quorv::IntegerString(static_cast<int64_t>(whole)) + " s";
  return quorv::IntegerString(static_cast<int64_t>(std::ceil(whole / 60))) + " min";
}

}  // namespace

Progress::Progress(std::string what, std::string unit, int64_t total, Clock::time_point runStarted)
    : what_(std::move(what)), unit_(std::move(unit)), total_(total), runStarted_(runStarted) {
  if (total_ < 1 || !quorv::console::StatusLineAllowed()) return;
  started_ = Clock::now();
  lastLook_ = started_;
  // The first line waits one interval into the loop, so that its rate means something.
  lastShown_ = started_;
  nextLook_ = 1;
}

Progress::~Progress() { quorv::console::EraseStatusLine(); }

void Progress::Look() {
  const Clock::time_point now = Clock::now();
  // Double or halve the stride so that the clock is read about every kLookInterval.
  if (now - lastLook_ < kLookInterval) {
    stride_ *= 2;
  } else if (stride_ > 1 && now - lastLook_ > 4 * kLookInterval) {
    stride_ /= 2;
  }
  lastLook_ = now;
  nextLook_ = done_ + stride_;
  if (now - runStarted_ < kQuietStart || now - lastShown_ < kUpdateInterval || done_ >= total_) return;
  lastShown_ = now;
  quorv::console::ShowStatusLine(Text(std::chrono::duration<double>(now - started_).count()));
}

std::string Progress::Text(double seconds) const {
  const double fraction = static_cast<double>(done_) / static_cast<double>(total_);
  const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0;
  std::string text = what_ + ": " + quorv::IntegerString(static_cast<int64_t>(100 * fraction)) + "% of " +
                     quorv::IntegerString(total_) + " " + unit_;
  if (rate > 0) {
    text += ", " + quorv::NumberString(rate < 10 ? rate : std::floor(rate)) + " " + unit_ + "/s, " +
            DurationText(static_cast<double>(total_ - done_) / rate) + " left";
  }
  return text;
}

}  // namespace duxel
