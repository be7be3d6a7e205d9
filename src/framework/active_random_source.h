// Which random source a draw takes: the one its caller passed for the draw
// under way on this thread, else the process default.
#pragma once

#include "framework/random_source.h"

namespace quorv {

/// The calling thread's active source: the innermost ActiveSourceScope's
/// source, or Quorv().Random when none is open on this thread. Every family
/// that draws uniforms takes them from here.
RandomSource& ActiveRandomSource();

/// Makes `source` the calling thread's active source while it lives and
/// restores the one before, so a draw from a derived object reaches its
/// bases' draws through the same source.
class ActiveSourceScope {
 public:
  explicit ActiveSourceScope(RandomSource& source);
  ~ActiveSourceScope();
  ActiveSourceScope(const ActiveSourceScope&) = delete;
  ActiveSourceScope& operator=(const ActiveSourceScope&) = delete;

 private:
  RandomSource* previous_;
};

}  // namespace quorv
