#include "driver/control_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/library_test.h"

namespace duxel {
namespace {

using quorv::testing::ExitCodeOf;

/// Runs each case in a fresh directory of its own, as the program runs in its working directory.
class ControlFileTest : public ::testing::Test {
 protected:
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before the
  // reader opens the file. Opening it truncates an existing file, so no text of an earlier case
  // remains.
  static void WriteFile(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

  /// Reads the control file for the one argument `root`; returns the exit code (-1 when accepted).
  static int Read(const std::string& root, RunSettings& settings, std::string* err) {
    // The count of 2 passed below includes the program name, as in main.
    const char* argv[] = {"duxel", root.c_str()};
    return ExitCodeOf([&] { ReadControlFile(2, argv, settings); }, err);
  }

 private:
  // The fixture is built once per test, so all cases of a table share one directory and can see
  // files that earlier cases left there.
  testing::InTemporaryDirectory dir_;
};

/// Every field of the settings on one line, so a case states them all at once.
std::string Describe(const RunSettings& s) {
  // Both arrays are indexed by the enum's numeric value, so their order must follow the enum
  // declarations. A new enumerator without an entry here would read past the end.
  const char* structures[] = {"NOR", "MIX", "BAN"};
  const char* modes[] = {"GEN", "COM", "LIM", "SEA", "SGE"};
  std::ostringstream text;
  // Reals print with the stream's default six significant digits, so a smaller difference in a
  // setting does not show.
  text << s.ControlFileName << ' ' << s.DataFileName << ' ' << s.ReportFileName << " | " << s.XSpec << " | " << s.YSpec
       << " | " << structures[static_cast<int>(s.Structure)] << ' ' << modes[static_cast<int>(s.Mode)] << " | rho "
       << s.RhoController << " n " << s.SampleSize << " steps " << s.ApproxSteps << " d " << s.DesiredCorrelation
       << " tol " << s.Tolerance << " | " << (s.FreeFormat ? "free" : "fixed") << ' ' << s.XIntDigits << ' '
       << s.XDecimals << ' ' << s.YIntDigits << ' ' << s.YDecimals << " widths " << s.XWidth << ' ' << s.YWidth;
  return text.str();
}

/// A control file that is read, and every field it must give.
struct AcceptedCase {
  const char* what;
  std::string root;
  // Kept apart from the root because the two can differ: root "!run" reads run.In, while root
  // "+run" reads +run.In.
  std::string controlFile;  // written under the name the root gives
  std::string text;
  // Also states the fields the mode does not read, which must still be 0.
  std::string want;  // as Describe writes it
};

// A width is digits + decimals + 1: the format 3 4 2 1 gives 3+4+1 = 8 for X and 2+1+1 = 4 for Y.
// Free format keeps the four integers at 0, so both widths are 1, whereas modes that generate
// nothing leave the widths at 0. What follows SampleSize decides the format: "100" and a line end
// means free, "10" and a blank means that four integers are read, even from the next line.
const std::vector<AcceptedCase> kAcceptedCases = {
    {"comment lines before X are skipped", "run", "run.In",
     "* first comment\n*second\nNormal(0,1)\nUniform(0,1)\nNOR\nGEN\n0.5 100\n",
     "run.In run.Dat run.Dux | Normal(0,1) | Uniform(0,1) | NOR GEN | rho 0.5 n 100 steps 0 d 0 tol 0 | free 0 0 0 0 "
     "widths 1 1"},
    {"a star line after X is the Y specification", "run", "run.In", "Normal(0,1)\n*Uniform(0,1)\nMIX\nLIM\n40\n",
     "run.In run.Dat run.Dux | Normal(0,1) | *Uniform(0,1) | MIX LIM | rho 0 n 0 steps 40 d 0 tol 0 | fixed 0 0 0 0 "
     "widths 0 0"},
    {"lower-case and longer keywords", "run", "run.In",
     "Normal(0,1)\nNormal(2,3)\nbands of equal width\ncompute it\n3.5 20 ignored words\n",
     "run.In run.Dat run.Dux | Normal(0,1) | Normal(2,3) | BAN COM | rho 3.5 n 0 steps 20 d 0 tol 0 | fixed 0 0 0 0 "
     "widths 0 0"},
    {"a blank after SampleSize means four format integers follow", "run", "run.In",
     "Normal(0,1)\nUniform(0,1)\nNor\nGen\n-0.25 10 \n3 4 2 1 rest of line\n",
     "run.In run.Dat run.Dux | Normal(0,1) | Uniform(0,1) | NOR GEN | rho -0.25 n 10 steps 0 d 0 tol 0 | fixed 3 4 2 1 "
     "widths 8 4"},
    {"numbers on lines of their own; the file ends right after SampleSize", "run", "run.In",
     "Normal(0,1)\nUniform(0,1)\nNOR\nGEN\n0.5\n\n  7",
     "run.In run.Dat run.Dux | Normal(0,1) | Uniform(0,1) | NOR GEN | rho 0.5 n 7 steps 0 d 0 tol 0 | free 0 0 0 0 "
     "widths 1 1"},
    {"DOS line ends", "run", "run.In", "* note\r\nNormal(0,1)\r\nUniform(0,1)\r\nnor\r\ngen\r\n0.5 9\r\n",
     "run.In run.Dat run.Dux | Normal(0,1) | Uniform(0,1) | NOR GEN | rho 0.5 n 9 steps 0 d 0 tol 0 | free 0 0 0 0 "
     "widths 1 1"},
    {"a search with its tolerance", "run", "run.In", "Normal(0,1)\nUniform(0,1)\nMIX\nsearch\n0.4 30 0.001 x\n",
     "run.In run.Dat run.Dux | Normal(0,1) | Uniform(0,1) | MIX SEA | rho 0 n 0 steps 30 d 0.4 tol 0.001 | fixed 0 0 0 "
     "0 "
     "widths 0 0"},
    {"a search, then a generation with a fixed format", "run", "run.In",
     "Normal(0,1)\nUniform(0,1)\nBAN\nSGE\n0.4 30 0.001 200 2 3 1 0\n",
     "run.In run.Dat run.Dux | Normal(0,1) | Uniform(0,1) | BAN SGE | rho 0 n 200 steps 30 d 0.4 tol 0.001 | fixed 2 3 "
     "1 0 "
     "widths 6 2"},
    {"a leading ! is dropped from the control-file name only", "!run", "run.In",
     "Normal(0,1)\nUniform(0,1)\nNOR\nLIM\n10\n",
     "run.In !run.Dat !run.Dux | Normal(0,1) | Uniform(0,1) | NOR LIM | rho 0 n 0 steps 10 d 0 tol 0 | fixed 0 0 0 0 "
     "widths 0 0"},
    {"a leading + stays in every name", "+run", "+run.In", "Normal(0,1)\nUniform(0,1)\nNOR\nLIM\n10\n",
     "+run.In +run.Dat +run.Dux | Normal(0,1) | Uniform(0,1) | NOR LIM | rho 0 n 0 steps 10 d 0 tol 0 | fixed 0 0 0 0 "
     "widths 0 0"},
};

TEST_F(ControlFileTest, ReadsEveryFieldTheModeNeeds) {
  for (const AcceptedCase& c : kAcceptedCases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.controlFile, c.text);
    // Fresh settings for each case, so a value left by the previous file cannot hide a field the
    // reader failed to set.
    RunSettings got;
    std::string err;
    // A refused file ends the test here, since its settings would not be worth comparing; the halt
    // text is shown instead.
    ASSERT_EQ(Read(c.root, got, &err), -1) << err;
    EXPECT_EQ(Describe(got), c.want);
    // Without this, a reader that wrongly dropped the + of "+run" would find the run.In of an
    // earlier case instead of halting.
    std::filesystem::remove(c.controlFile);
  }
}

/// A control file that halts the run, and the reason shown.
struct RefusedCase {
  const char* what;
  std::string text;  // written as run.In
  // Only the part that varies; the test adds the leading words and the usage line.
  std::string reason;
};

const std::vector<RefusedCase> kRefusedCases = {
    {"empty file", "", "run.In, line 1: expected the X specification line, found the end of the file"},
    {"only comments", "* a\n* b\n", "run.In, line 3: expected the X specification line, found the end of the file"},
    {"no Y line", "Normal(0,1)\n", "run.In, line 2: expected the Y specification line, found the end of the file"},
    {"no structure line", "Normal(0,1)\nNormal(0,1)\n",
     "run.In, line 3: expected the bivariate structure line, found the end of the file"},
    {"no mode line", "Normal(0,1)\nNormal(0,1)\nNOR\n",
     "run.In, line 4: expected the run mode line, found the end of the file"},
    {"empty structure line", "N(0,1)\nN(0,1)\n\nGEN\n", "Unrecognized bivariate structure = . run.In, line 3: expected the bivariate structure NOR, MIX or BAN."},
    {"short structure line", "N(0,1)\nN(0,1)\nno\nGEN\n", "Unrecognized bivariate structure = NO. run.In, line 3: expected the bivariate structure NOR, MIX or BAN."},
    {"unknown structure", "N(0,1)\nN(0,1)\nuniform\nGEN\n", "Unrecognized bivariate structure = UNIform. run.In, line 3: expected the bivariate structure NOR, MIX or BAN."},
    {"keyword not at the start", "N(0,1)\nN(0,1)\n NOR\nGEN\n", "Unrecognized bivariate structure =  NOR. run.In, line 3: expected the bivariate structure NOR, MIX or BAN. "
     "The keyword must begin the line: remove the blanks before it."},
    {"short mode line", "N(0,1)\nN(0,1)\nNOR\nge\n", "Unrecognized run mode = GE. run.In, line 4: expected the run mode GEN, COM, LIM, SEA or SGE."},
    {"unknown mode", "N(0,1)\nN(0,1)\nNOR\nrun it\n", "Unrecognized run mode = RUN it. run.In, line 4: expected the run mode GEN, COM, LIM, SEA or SGE."},
    {"unreadable integer", "N(0,1)\nN(0,1)\nNOR\nGEN\n0.5 x\n", "run.In, line 5: expected an integer, found \"x\""},
    {"unreadable real", "N(0,1)\nN(0,1)\nNOR\nCOM\nabc 20\n", "run.In, line 5: expected a number, found \"abc\""},
    {"a real where an integer belongs", "N(0,1)\nN(0,1)\nNOR\nGEN\n0.5 2.5\n",
     "run.In, line 5: expected an integer, found \"2.5\""},
    {"missing numbers", "N(0,1)\nN(0,1)\nNOR\nLIM\n", "run.In, line 5: expected an integer, found the end of the file"},
    {"blank after SampleSize but no format", "N(0,1)\nN(0,1)\nNOR\nGEN\n0.5 100 \n",
     "run.In, line 5: a blank or tab follows SampleSize, so the line has not ended there and the four format "
     "integers XIntDigits XDecimals YIntDigits YDecimals were expected. End the line right after SampleSize for "
     "compact pairs, or give the four integers."},
    {"SampleSize beyond 32 bits", "N(0,1)\nN(0,1)\nNOR\nGEN\n0.5 3000000000\n",
     "run.In, line 5: SampleSize is out of range -2147483648..2147483647, found 3000000000"},
    {"ApproxSteps beyond 32 bits", "N(0,1)\nN(0,1)\nNOR\nLIM\n-2147483649\n",
     "run.In, line 5: ApproxSteps is out of range -2147483648..2147483647, found -2147483649"},
    {"a format integer beyond 16 bits", "N(0,1)\nN(0,1)\nNOR\nGEN\n0.5 10 3 40000 2 2\n",
     "run.In, line 5: XDecimals is out of range -32768..32767, found 40000"},
    {"a width beyond 16 bits", "N(0,1)\nN(0,1)\nNOR\nGEN\n0.5 10 2 2 32767 1\n",
     "run.In: YWidth (digits + decimals + 1) is out of range, found 32769"},
    {"SampleSize below 1", "N(0,1)\nN(0,1)\nNOR\nGEN\n0.5 0\n", "SampleSize must be at least 1, found 0."},
    {"SampleSize below 1 in SGE", "N(0,1)\nN(0,1)\nNOR\nSGE\n0.5 10 0.01 -3\n",
     "SampleSize must be at least 1, found -3."},
};

TEST_F(ControlFileTest, HaltsWithTheReasonAndTheUsageLine) {
  for (const RefusedCase& c : kRefusedCases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file, so none has to be removed.
    WriteFile("run.In", c.text);
    RunSettings got;
    std::string err;
    EXPECT_EQ(Read("run", got, &err), 1);
    // Comparing the whole output also shows that nothing else is printed before or after the
    // reason.
    EXPECT_EQ(err, "Halting because: " + c.reason + "\nInvoke with:  Duxel  RootFileName\n");
  }
}

TEST_F(ControlFileTest, CommandLineAndMissingFile) {
  RunSettings got;
  std::string err;
  // The program name alone counts as 1, so this is a call without arguments; the array of three
  // below is one argument too many.
  const char* none[] = {"duxel"};
  EXPECT_EQ(ExitCodeOf([&] { ReadControlFile(1, none, got); }, &err), 1);
  EXPECT_EQ(err, "Halting because: Illegal number of parameters.\nInvoke with:  Duxel  RootFileName\n");
  const char* two[] = {"duxel", "a", "b"};
  EXPECT_EQ(ExitCodeOf([&] { ReadControlFile(3, two, got); }, &err), 1);
  EXPECT_EQ(err, "Halting because: Illegal number of parameters.\nInvoke with:  Duxel  RootFileName\n");
  // The message names absent.In, so the ! is already gone when the file is looked up.
  EXPECT_EQ(Read("!absent", got, &err), 1);
  EXPECT_EQ(err, "Halting because: Input file absent.In not found.\nInvoke with:  Duxel  RootFileName\n");
}

}  // namespace
}  // namespace duxel
