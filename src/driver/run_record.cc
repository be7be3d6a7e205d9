/*
 * Builds the JSON text that describes one run, from the driver's state and the inputs its caller
 * collected. RunRecordText opens the outer object and writes the members in a fixed order, and the
 * helpers add to whatever object is open at that point, so the order of calls shapes the result.
 * Which members appear depends on the mode, the options and how far the run got. The generator's
 * end state is read from the library's global state during the call, so the text has to be built
 * after the last draw.
 */
#include "driver/run_record.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <tuple>

#include "driver/banner.h"
#include "driver/generation.h"
#include "driver/replicates.h"
#include "framework/quorv_state.h"
#include "framework/seed_file.h"
#include "platform/json_writer.h"

namespace duxel {
namespace {

// Both tables are indexed by the enum's numeric value, so their order has to follow the
// declarations of the structures and modes.
constexpr const char* kStructureNames[] = {"NOR", "MIX", "BAN"};
constexpr const char* kModeNames[] = {"GEN", "COM", "LIM", "SEA", "SGE"};

// The three groups overlap: SGE belongs to all of them, so its record can hold search steps,
// evaluation settings and a sample together.
bool Generates(RunMode mode) { return mode == RunMode::GEN || mode == RunMode::SGE; }
bool Evaluates(RunMode mode) { return mode != RunMode::GEN; }
bool Searches(RunMode mode) { return mode == RunMode::SEA || mode == RunMode::SGE; }

// Writes a bare object as a value, so the caller has to write its key first. The mean and SD are
// passed in, while the name and range come from rv.
void WriteMarginal(quorv::JsonWriter& json, const quorv::GenericRV& rv, const std::string& spec, double mu,
                   double sigma) {
  json.BeginObject();
  json.Key("specification").String(spec);
  json.Key("name").String(rv.Name);
  json.Key("mean").Number(mu);
  json.Key("sd").Number(sigma);
  json.Key("minimum").Number(rv.Min);
  json.Key("maximum").Number(rv.Max);
  json.EndObject();
}

// Records where the random stream started and ended. The start is described by the first source
// that applies: a seed option, then a seed file, then the default seeds.
void WriteGenerator(quorv::JsonWriter& json, const RunRecordInputs& in) {
  json.Key("generator").BeginObject();
  json.Key("start").BeginObject();
  if (in.options->seed) {
    const uint32_t stream = in.options->stream.value_or(0);
    // Repeats the derivation made at start-up, with the same default stream 0, so the two seeds
    // listed are those the run began with.
    const quorv::StreamSeeds seeds = quorv::SeedsOfStream(*in.options->seed, stream);
    json.Key("source").String("seed");
    json.Key("seed").Integer(*in.options->seed);
    json.Key("stream").Integer(stream);
    json.Key("seeds").BeginArray().Integer(seeds.Seed1).Integer(seeds.Seed2).EndArray();
  } else if (!in.seedFilePath.empty()) {
    json.Key("source").String("seed file");
    json.Key("path").String(in.seedFilePath);
  } else {
    json.Key("source").String("default seeds");
    json.Key("seeds")
        .BeginArray()
        .Integer(quorv::RandomSource::kDefaultSeed1)
        .Integer(quorv::RandomSource::kDefaultSeed2)
        .EndArray();
  }
  json.Key("stateDigest").String(Fnv1a64(quorv::GeneratorStateText(in.startState)));
  json.EndObject();
  json.Key("end").BeginObject();
  // Taken from the live generator rather than from the inputs, so it reflects the draws made up to
  // this call. A digest equal to the one at the start suggests that the stream did not move.
  json.Key("stateDigest").String(Fnv1a64(quorv::GeneratorStateText(quorv::Quorv().Random)));
  json.EndObject();
  json.Key("digestOf").String("64-bit FNV-1a of the state's 190-line seed-file text");
  json.EndObject();
}

void WriteSample(quorv::JsonWriter& json, const DriverState& state) {
  const PairStatistics& s = state.Stats;
  json.Key("sample").BeginObject();
  json.Key("size").Integer(state.Settings.SampleSize);
  json.Key("meanX").Number(s.MeanX);
  json.Key("sdX").Number(s.SDX);
  json.Key("meanY").Number(s.MeanY);
  json.Key("sdY").Number(s.SDY);
  // The same test sets rDefined in a replicate's row. The key stays present with a null, so a
  // reader can tell an undefined r from a correlation of 0.
  if (s.SDX == 0 || s.SDY == 0) {
    json.Key("r").Null();
  } else {
    json.Key("r").Number(s.r);
  }
  json.Key("fit").BeginObject();
  for (const auto& [name, chi, df] : {std::tuple{"X", state.ChiX, state.DfX}, std::tuple{"Y", state.ChiY, state.DfY}}) {
    json.Key(name).BeginObject();
    json.Key("chiSquare").Number(chi);
    json.Key("df").Integer(df);
    // ReplicateRowOf makes the same call, so the last replicate's row and the sample carry the
    // same p values.
    json.Key("p").Number(FitPValue(chi, df));
    json.EndObject();
  }
  json.EndObject();
  json.EndObject();
}

/// Each replicate's figures and the spread of r across them; the sample above is the last replicate.
void WriteReplicates(quorv::JsonWriter& json, const DriverState& state) {
  json.Key("replicates").BeginArray();
  for (const ReplicateRow& row : state.Replicates) {
    json.BeginObject();
    json.Key("replicate").Integer(row.replicate);
    json.Key("meanX").Number(row.meanX).Key("sdX").Number(row.sdX);
    json.Key("meanY").Number(row.meanY).Key("sdY").Number(row.sdY);
    json.Key("r");
    if (row.rDefined) {
      json.Number(row.r);
    } else {
      json.Null();
    }
    json.Key("pX").Number(row.pX).Key("pY").Number(row.pY);
    json.EndObject();
  }
  json.EndArray();
  const Spread spread = SpreadOfR(state.Replicates);
  json.Key("rAcrossReplicates").BeginObject().Key("mean").Number(spread.mean).Key("sd").Number(spread.sd).EndObject();
}

}  // namespace

// Each byte is XORed in before the multiplication, which is the order that makes this FNV-1a and
// not FNV-1. The product wraps modulo 2^64, as unsigned arithmetic guarantees.
std::string Fnv1a64(const std::string& text) {
  uint64_t hash = 0xCBF29CE484222325u;  // the offset basis
  for (const char c : text) {
    // Without the cast a negative char would be sign-extended and flip the upper 56 bits, so the
    // digest would depend on whether char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3u;  // the FNV prime
  }
  // Sixteen hexadecimal digits and the terminating null; zero padding keeps the length fixed for
  // small hashes.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

std::string RunRecordText(const DriverState& state, const RunRecordInputs& in) {
  const RunSettings& settings = state.Settings;
  quorv::JsonWriter json;
  json.BeginObject();
  json.Key("version").String(kBannerVersionLine);
  json.Key("controlFile").BeginObject();
  json.Key("name").String(settings.ControlFileName);
  json.Key("contents").String(in.controlText);
  json.EndObject();
  json.Key("structure").String(kStructureNames[static_cast<int>(settings.Structure)]);
  json.Key("mode").String(kModeNames[static_cast<int>(settings.Mode)]);
  if (state.M.X && state.M.Y) {
    json.Key("X");
    WriteMarginal(json, *state.M.X, settings.XSpec, state.M.XMu, state.M.XSigma);
    json.Key("Y");
    WriteMarginal(json, *state.M.Y, settings.YSpec, state.M.YMu, state.M.YSigma);
  }
  json.Key("controller").BeginObject();
  json.Key("value").Number(settings.RhoController);
  // The label follows the mode alone, so it also reads "search" in a record written after a search
  // that stopped early.
  json.Key("foundBy").String(Searches(settings.Mode) ? "search" : "control file");
  if (Searches(settings.Mode)) {
    json.Key("desiredCorrelation").Number(settings.DesiredCorrelation);
    json.Key("tolerance").Number(settings.Tolerance);
    json.Key("steps").BeginArray();
    for (const auto& [controller, r] : state.SearchSteps) {
      json.BeginObject().Key("controller").Number(controller).Key("correlation").Number(r).EndObject();
    }
    json.EndArray();
  }
  json.EndObject();
  if (Evaluates(settings.Mode)) {
    json.Key("evaluation").BeginObject();
    json.Key("approxSteps").Integer(settings.ApproxSteps);
    // ApproxSteps of 0 selects the exact evaluation; the flag spares the reader that convention.
    json.Key("exact").Bool(settings.ApproxSteps == 0);
    json.EndObject();
  }
  // An SGE run can end in its search before anything is drawn, so the mode alone does not prove
  // that there is a sample.
  if (Generates(settings.Mode) && in.sampleDone) WriteSample(json, state);
  // Tested apart from sampleDone, so replicates already finished are still recorded when the run
  // ends early.
  if (!state.Replicates.empty()) WriteReplicates(json, state);
  json.Key("report").BeginArray();
  size_t start = 0;
  // Splits the report into one string a line, without the line ends. For "ab\nc\n" start goes 0,
  // 3, 5 and the loop stops at the size, so the final line end adds no empty entry; a last line
  // without one is still kept, and a blank line inside becomes an empty string.
  while (start < in.reportText.size()) {
    const size_t end = in.reportText.find('\n', start);
    const size_t stop = end == std::string::npos ? in.reportText.size() : end;
    json.String(std::string_view(in.reportText).substr(start, stop - start));
    start = stop + 1;
  }
  json.EndArray();
  if (in.options->csv) json.Key("dataFormat").String("csv");
  WriteGenerator(json, in);
  json.Key("exitStatus").Integer(in.exitStatus);
  json.EndObject();
  return json.Text();
}

}  // namespace duxel
