#include "framework/active_random_source.h"

#include "framework/quorv_state.h"

namespace quorv {
namespace {

// Per thread, so that threads drawing from their own sources never meet.
thread_local RandomSource* tActiveSource = nullptr;

}  // namespace

RandomSource& ActiveRandomSource() { return tActiveSource != nullptr ? *tActiveSource : Quorv().Random; }

ActiveSourceScope::ActiveSourceScope(RandomSource& source) : previous_(tActiveSource) { tActiveSource = &source; }

ActiveSourceScope::~ActiveSourceScope() { tActiveSource = previous_; }

}  // namespace quorv
