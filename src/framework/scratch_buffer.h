// Working arrays that an operation fills and uses within one call.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace quorv {

/// A working array an object lends to each call that needs one: the object
/// keeps one array for reuse, so a single thread never allocates after
/// Init, and a call that finds it lent (another thread has it) gets an array
/// of its own for the call. Each call fills what it reads.
template <typename T>
class ScratchBuffer {
 public:
  /// The array of one call, handed back when it goes out of scope.
  class Lease {
   public:
    Lease(ScratchBuffer& owner, std::unique_ptr<std::vector<T>> array)
        : owner_(owner), array_(std::move(array)) {}
    ~Lease() { owner_.GiveBack(std::move(array_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    std::vector<T>& operator*() { return *array_; }
    T& operator[](size_t i) { return (*array_)[i]; }

   private:
    ScratchBuffer& owner_;
    std::unique_ptr<std::vector<T>> array_;
  };

  ScratchBuffer() = default;
  ScratchBuffer(const ScratchBuffer&) = delete;
  ScratchBuffer& operator=(const ScratchBuffer&) = delete;
  ~ScratchBuffer() { delete spare_.load(std::memory_order_relaxed); }

  /// Sets the size of the arrays lent from now on, the kept one holding
  /// `count` copies of `value` (as std::vector::assign). Init calls it, when
  /// no other thread uses the object.
  void assign(size_t count, const T& value) {
    size_ = count;
    delete spare_.exchange(new std::vector<T>(count, value), std::memory_order_relaxed);
  }

  /// An array of the size set by assign, with whatever an earlier call left.
  Lease Borrow() {
    std::unique_ptr<std::vector<T>> array(spare_.exchange(nullptr, std::memory_order_acquire));
    if (!array) array = std::make_unique<std::vector<T>>(size_);
    return Lease(*this, std::move(array));
  }

 private:
  void GiveBack(std::unique_ptr<std::vector<T>> array) {
    std::vector<T>* expected = nullptr;
    // Kept unless another call has handed one back meanwhile; then freed.
    if (array->size() == size_ && spare_.compare_exchange_strong(expected, array.get(), std::memory_order_release,
                                                                 std::memory_order_relaxed)) {
      array.release();
    }
  }

  size_t size_ = 0;
  std::atomic<std::vector<T>*> spare_ = nullptr;
};

}  // namespace quorv
