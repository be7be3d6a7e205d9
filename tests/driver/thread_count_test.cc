// The workers a run uses: the option, else DUXEL_THREADS, else the cores.
#include "driver/thread_count.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace duxel {
namespace {

TEST(ThreadCountTest, TheOptionThenTheVariableThenTheCores) {
  struct Case {
    const char* what;
    std::optional<uint32_t> option;
    const char* environment;
    unsigned cores, workers;
  };
  // The core count 15 matches no option or variable value in the table, so the workers returned
  // show which source was used. Zero cores, which the standard library reports when it cannot
  // tell, must still give one worker.
  const Case cases[] = {
      {"the option wins over the variable", 3u, "5", 15, 3},
      {"the variable wins over the cores", std::nullopt, "5", 15, 5},
      {"the cores without either", std::nullopt, nullptr, 15, 15},
      {"an empty variable counts as unset", std::nullopt, "", 15, 15},
      {"an unknown core count is one", std::nullopt, nullptr, 0, 1},
      {"the largest count", std::nullopt, "1024", 15, 1024},
      {"the option hides a bad variable", 2u, "many", 15, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ThreadCount got = ChooseThreadCount(c.option, c.environment, c.cores);
    // Checked for each row: with option 2 given, the text "many" must not even raise an error.
    EXPECT_EQ(got.error, "");
    EXPECT_EQ(got.workers, c.workers);
  }
}

TEST(ThreadCountTest, AVariableThatIsNoCountIsRefusedWithItsText) {
  // 0 and 1025 lie just outside the range; "+2", "4 " and "2.5" would pass a parser that takes a
  // sign or stops at the first non-digit.
  for (const char* text : {"0", "1025", "-2", "+2", "4 ", "four", "2.5"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ChooseThreadCount(std::nullopt, text, 15).error,
              std::string("DUXEL_THREADS needs a whole number from 1 to 1024, found \"") + text + "\".");
  }
}

}  // namespace
}  // namespace duxel
