// What duxel-plot reads: the control file of a generating run and the pairs
// that run wrote to its data file.
#pragma once

#include <string>
#include <vector>

#include "driver/driver_state.h"

namespace duxel::plot {

/// The run's settings, its pairs and the name of the picture to write.
struct PlotInput {
  RunSettings Settings;
  std::vector<double> X, Y;
  std::string PictureFileName;
  /// From the run's report, when it holds one summary of exactly these pairs:
  /// its r as printed, and for SGE the controller its search found.
  std::string ReportedR, FoundController;
  /// Draw the ranks' panel even where no tail hides the bulk.
  bool Ranks = false;
};

/// The names of a root as duxel forms them: the control file keeps a leading
/// "+" and drops a "!", the data file and the picture drop both.
struct PlotFileNames {
  std::string Control, Data, Report, Picture;
};
PlotFileNames FileNamesOf(const std::string& root);

/// Reads root's control file, the pairs of its data file and what its report
/// says of them (nothing when it is missing). A control file of a mode that
/// writes no pairs, a data file that is missing, holds an odd number of
/// values, or none, ends the run with a message naming the file.
PlotInput ReadPlotInput(const std::string& root);

}  // namespace duxel::plot
