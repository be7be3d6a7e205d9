/*
 * Turns a root name into what the picture needs: the run's settings, its pairs and the output
 * name. The control file is read before the data file, because its mode decides whether there are
 * pairs to look for. Pairs are kept as two parallel vectors, so index i of X belongs with index i
 * of Y.
 */
#include "plot/plot_input.h"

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

}  // namespace

PlotFileNames FileNamesOf(const std::string& root) {
  PlotFileNames names;
  names.Control = root.starts_with('!') ? root.substr(1) + ".In" : root + ".In";
  std::string plain = root;
  // The order matters: "+!run" becomes "run", but "!+run" keeps its plus sign.
  if (plain.starts_with('+')) plain.erase(0, 1);
  if (plain.starts_with('!')) plain.erase(0, 1);
  names.Data = plain + ".Dat";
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
  input.PictureFileName = names.Picture;
  return input;
}

}  // namespace duxel::plot
