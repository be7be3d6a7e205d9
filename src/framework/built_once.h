// A table that an object fills on its first use and then only reads.
#pragma once

#include <atomic>
#include <mutex>
#include <utility>

namespace quorv {

/// A value built by the first call that needs it, when many threads may
/// need it at once: one of them builds it, the others wait for it, and all
/// read the same value afterwards. Reset belongs to Init, when no other
/// thread uses the object. The build must not ask for the same value again.
template <typename T>
class BuiltOnce {
 public:
  BuiltOnce() = default;
  BuiltOnce(const BuiltOnce&) = delete;
  BuiltOnce& operator=(const BuiltOnce&) = delete;

  /// The value, built by `build()` (which returns a T) if it is not yet.
  template <typename Build>
  const T& Get(Build&& build) {
    if (!ready_.load(std::memory_order_acquire)) {
      std::lock_guard<std::mutex> lock(building_);
      if (!ready_.load(std::memory_order_relaxed)) {
        value_ = std::forward<Build>(build)();
        ready_.store(true, std::memory_order_release);
      }
    }
    return value_;
  }

  /// Forgets the value; the next Get builds it again.
  void Reset() {
    ready_.store(false, std::memory_order_relaxed);
    value_ = T{};
  }

 private:
  std::atomic<bool> ready_ = false;
  std::mutex building_;
  T value_{};
};

}  // namespace quorv
