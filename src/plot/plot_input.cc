#include "plot/plot_input.h"

#include <fstream>
#include <string>

#include "driver/control_file.h"
#include "driver/halt.h"
#include "platform/text_reader.h"

namespace duxel::plot {
namespace {

/// Every pair of the data file, in file order (an appended file holds several runs).
void ReadPairs(const std::string& name, PlotInput& input) {
  quorv::TextReader reader;
  if (!reader.Open(name)) HaltRun("Data file " + name + " not found.");
  for (;;) {
    double x = 0, y = 0;
    if (!reader.ReadReal(x)) {
      // A file may end here, before an X; an end where a Y is due halts instead, which keeps the
      // two vectors equally long.
      if (reader.AtFileEnd()) break;
      HaltRun(reader.Error());
    }
    if (!reader.ReadReal(y)) HaltRun(reader.Error());
    input.X.push_back(x);
    input.Y.push_back(y);
  }
  if (input.X.empty()) HaltRun("Data file " + name + " holds no pairs.");
}

/// Text after `prefix` at the start of `line`, its blanks trimmed; empty when the line does not start so.
std::string After(const std::string& line, const std::string& prefix) {
  if (!line.starts_with(prefix)) return "";
  const size_t from = line.find_first_not_of(' ', prefix.size());
  const size_t to = line.find_last_not_of(" \r");
  return from == std::string::npos ? "" : line.substr(from, to - from + 1);
}

/// What the run's report says of the pairs: kept only when it holds a single
/// summary of as many pairs as were read (an appended report describes only
/// its last run, while the data file holds all of them).
void ReadReport(const std::string& name, PlotInput& input) {
  std::ifstream in(name, std::ios::binary);
  int summaries = 0;
  std::string sampleSize, r, controller;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("! Summary of random numbers generated:")) ++summaries;
    if (std::string v = After(line, "! SampleSize = "); !v.empty()) sampleSize = v;
    if (std::string v = After(line, "! r(XY) = "); !v.empty()) r = v;
    if (std::string v = After(line, "Search result: RhoController, ComputedRho = "); !v.empty()) {
      controller = v.substr(0, v.find(' '));
    }
  }
  if (summaries != 1 || sampleSize != std::to_string(input.X.size())) return;
  input.ReportedR = r;
  input.FoundController = controller;
}

}  // namespace

PlotFileNames FileNamesOf(const std::string& root) {
  PlotFileNames names;
  names.Control = root.starts_with('!') ? root.substr(1) + ".In" : root + ".In";
  std::string plain = root;
  if (plain.starts_with('+')) plain.erase(0, 1);
  if (plain.starts_with('!')) plain.erase(0, 1);
  names.Data = plain + ".Dat";
  names.Report = plain + ".Dux";
  names.Picture = plain + ".svg";
  return names;
}

PlotInput ReadPlotInput(const std::string& root) {
  const PlotFileNames names = FileNamesOf(root);
  PlotInput input;
  const char* argv[] = {"duxel-plot", root.c_str()};
  ReadControlFile(2, argv, input.Settings);
  const RunMode mode = input.Settings.Mode;
  if (mode != RunMode::GEN && mode != RunMode::SGE) {
    HaltRun(names.Control + " is not a GEN or SGE run, so it writes no pairs to draw.");
  }
  ReadPairs(names.Data, input);
  ReadReport(names.Report, input);
  input.PictureFileName = names.Picture;
  return input;
}

}  // namespace duxel::plot
