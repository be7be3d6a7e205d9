// The quorv module: distributions in scipy.stats' manner, generators the
// caller owns, and the engine's correlated pairs and matrices.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "distribution.h"
#include "driver/engine_api.h"
#include "elementwise.h"
#include "errors.h"
#include "generator.h"
#include "library_call.h"

namespace py = pybind11;
using quorv::python::Distribution;
using quorv::python::DoubleArray;
using quorv::python::Generator;
using quorv::python::LibraryCall;
using quorv::GenericRV;

namespace {

std::string UpperCased(std::string text) {
  // The lambda takes unsigned char because toupper is undefined for negative values, which a plain
  // char may hold for non-ASCII text.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Names match in any case, so "nor" and "Nor" both select NOR. An unknown name is refused with the
// caller's own spelling, before any library call starts.
duxel::BivariateStructure StructureOf(const std::string& name) {
  const std::string upper = UpperCased(name);
  if (upper == "NOR") return duxel::BivariateStructure::NOR;
  if (upper == "MIX") return duxel::BivariateStructure::MIX;
  if (upper == "BAN") return duxel::BivariateStructure::BAN;
  throw py::value_error("structure must be \"NOR\", \"MIX\" or \"BAN\", not \"" + name + "\"");
}

duxel::CorrelationMeasure MeasureOf(const std::string& name) {
  const std::string upper = UpperCased(name);
  if (upper == "PEARSON") return duxel::CorrelationMeasure::Pearson;
  if (upper == "SPEARMAN") return duxel::CorrelationMeasure::Spearman;
  if (upper == "KENDALL") return duxel::CorrelationMeasure::Kendall;
  throw py::value_error("kind must be \"pearson\", \"spearman\" or \"kendall\", not \"" + name + "\"");
}

/// A marginal given as its specification or as a quorv.dist.
std::string SpecOf(const py::object& marginal) {
  // A quorv.dist is reduced to its specification text, so the engine gets a string in both cases
  // and never holds on to the Python object.
  if (py::isinstance<Distribution>(marginal)) return marginal.cast<Distribution&>().Spec();
  if (py::isinstance<py::str>(marginal)) return marginal.cast<std::string>();
  throw py::type_error("a marginal is a specification (str) or a quorv.dist");
}

// Must run with the GIL held, as it reads Python objects. The model it returns holds plain values,
// which the engine call can then use after the GIL is released.
duxel::PairModel PairOf(const py::object& x, const py::object& y, const std::string& structure, int32_t steps) {
  return {SpecOf(x), SpecOf(y), StructureOf(structure), steps};
}

// An omitted generator and an explicit None both give a null pointer. Otherwise the pointer is
// borrowed from the Python object, which the running call's arguments keep alive.
quorv::RandomSource* SourceOf(std::optional<Generator*> rng) { return rng && *rng ? &(*rng)->Source() : nullptr; }

/// The status of an engine call's result, or the status it is.
const duxel::EngineStatus& StatusOf(const duxel::EngineStatus& status) { return status; }
// Chosen for result structs that carry a Status member; for a bare EngineStatus the overload above
// is the better match, so Engine can treat both kinds alike.
template <typename Result>
const duxel::EngineStatus& StatusOf(const Result& result) {
  return result.Status;
}

/// Runs an engine call with the GIL released, on the caller's generator, and
/// raises its messages and its problem. `closest` gives a stopped search's
/// closest evaluation from the call's result.
template <typename Call, typename Closest>
auto Engine(quorv::RandomSource* source, Call call, Closest closest) {
  // Value-initialised and declared outside the block: when the run ends inside `call`, the
  // assignment never happens, and the status and closest evaluation are still read from this
  // default result.
  decltype(call()) result{};
  quorv::python::CallOutcome outcome;
  {
    // The GIL goes first, then LibraryCall waits for the module's lock. In the opposite order a
    // thread waiting for the lock would keep the GIL and stall every other Python thread until the
    // running engine call ended.
    py::gil_scoped_release released;
    LibraryCall library(quorv::python::CallKind::kExclusive, source);
    library.Run([&] { result = call(); });
    // Finish releases the module's lock before the block's end takes the GIL back, so no thread
    // waits for the GIL while it holds the lock.
    outcome = library.Finish();
  }
  // Runs after the block because raising needs the GIL. It throws on any nonzero exit code, so a
  // result is returned only from a call that ended normally.
  quorv::python::RaiseOutcome(outcome, &StatusOf(result), closest(result));
  return result;
}

template <typename Call>
auto Engine(quorv::RandomSource* source, Call call) {
  return Engine(source, call, [](const auto&) { return quorv::python::Closest{}; });
}

/// scipy's `size`: none for one value, an int or a tuple for an array.
std::optional<std::vector<py::ssize_t>> ShapeOf(const py::object& size) {
  // The shape of the draws: None gives no shape, 5 gives {5} and (2, 3) gives {2, 3}. A value that
  // is no sequence of integers fails in the last cast.
  if (size.is_none()) return std::nullopt;
  if (py::isinstance<py::int_>(size)) return std::vector<py::ssize_t>{size.cast<py::ssize_t>()};
  return size.cast<std::vector<py::ssize_t>>();
}

/// A raw moment's order, which must be a whole number.
int OrderOf(double k) {
  // Written as a negated condition so that NaN, which fails every comparison, is refused along
  // with 2.5 and -1. Infinity equals its own floor but fails the upper bound, so the cast below
  // always fits an int.
  if (!(k == std::floor(k) && k >= 0 && k <= 1000)) throw py::value_error("a moment's order is a whole number 0..1000");
  return static_cast<int>(k);
}

/// A scalar method: its value under one library call.
template <typename F>
double Scalar(Distribution& d, F f) {
  // The 0 is never returned for a run that ended early, since RaiseOutcome throws first.
  double value = 0;
  quorv::python::CallOutcome outcome;
  {
    py::gil_scoped_release released;
    // An evaluation takes no lock, so several threads can be here at once. It passes no generator,
    // so `f` must not draw random numbers.
    LibraryCall call(quorv::python::CallKind::kEvaluation);
    call.Run([&] { value = f(d.Rv()); });
    outcome = call.Finish();
  }
  quorv::python::RaiseOutcome(outcome);
  return value;
}

void BindGenerator(py::module_& m) {
  py::class_<Generator>(m, "Generator", "A random stream of the caller's own.")
      .def(py::init([](int64_t seed, int64_t stream) {
             // The ranges of the CLI's --seed and --stream.
             if (seed < 0 || seed > 4294967295) throw py::value_error("seed must be a whole number from 0 to 4294967295");
             // The arguments arrive as 64-bit integers so that the checks see the value the caller
             // gave. Narrowed first, a seed of 4294967296 would wrap to 0 and pass.
             if (stream < 0 || stream > quorv::python::kLastStream) {
               throw py::value_error("stream must be a whole number from 0 to 2147483647");
             }
             return Generator(static_cast<uint32_t>(seed), static_cast<uint32_t>(stream));
           }),
           py::arg("seed"), py::arg("stream") = 0,
           "The stream the CLI draws from with --seed seed --stream stream.")
      .def("spawn", &Generator::Spawn, py::arg("n"), "n independent child generators.")
      .def_property_readonly("seed", &Generator::Seed)
      .def_property_readonly("stream", &Generator::Stream)
      .def_property_readonly("spawn_key", &Generator::SpawnKey)
      .def("__repr__", [](const Generator& g) {
        // The spawn key is not shown; a spawned child prints the stream number hashed from its
        // path.
        return "Generator(seed=" + std::to_string(g.Seed()) + ", stream=" + std::to_string(g.Stream()) + ")";
      });
}

void BindDistribution(py::module_& m) {
  py::class_<Distribution>(m, "dist", "A distribution of the specification language.")
      .def(py::init<const std::string&>(), py::arg("spec"))
      .def_property_readonly("spec", &Distribution::Spec)
      .def_property_readonly("name", [](Distribution& d) { return d.Rv().Name; })
      .def("pdf", [](Distribution& d, const py::object& x) {
             GenericRV* rv = &d.Rv();
             return quorv::python::Elementwise(x, [rv](double v) { return static_cast<double>(rv->PDF(v)); });
           }, py::arg("x"))
      .def("cdf", [](Distribution& d, const py::object& x) {
             GenericRV* rv = &d.Rv();
             return quorv::python::Elementwise(x, [rv](double v) { return rv->CDF(v); });
           }, py::arg("x"))
      .def("sf", [](Distribution& d, const py::object& x) {
             GenericRV* rv = &d.Rv();
             // The same expression as in tests/reference_values.cc, whose output the Python tests
             // compare bit for bit; another form of the upper tail could round differently.
             return quorv::python::Elementwise(x, [rv](double v) { return 1 - rv->CDF(v); });
           }, py::arg("x"))
      .def("ppf", [](Distribution& d, const py::object& q) {
             GenericRV* rv = &d.Rv();
             return quorv::python::Elementwise(q, [rv](double p) { return rv->InverseCDF(p); });
           }, py::arg("q"))
      .def("moment", [](Distribution& d, const py::object& order) {
             GenericRV* rv = &d.Rv();
             DoubleArray k = DoubleArray::ensure(order);
             // ensure clears the Python error of a failed conversion and returns an empty handle,
             // so the exception has to be raised here.
             if (!k) throw py::type_error("expected whole numbers or an array of them");
             // Checks every order before the first moment is computed, so [1, 2, 2.5] raises
             // without evaluating anything, and the cast to int in the next statement loses
             // nothing.
             for (py::ssize_t i = 0; i < k.size(); ++i) OrderOf(k.data()[i]);
             return quorv::python::Elementwise(order, [rv](double v) { return rv->RawMoment(static_cast<int>(v)); });
           }, py::arg("order"))
      .def("mean", [](Distribution& d) { return Scalar(d, [](GenericRV& rv) { return rv.Mean(); }); })
      .def("var", [](Distribution& d) { return Scalar(d, [](GenericRV& rv) { return rv.Variance(); }); })
      .def("std", [](Distribution& d) { return Scalar(d, [](GenericRV& rv) { return rv.SD(); }); })
      .def("median", [](Distribution& d) { return Scalar(d, [](GenericRV& rv) { return rv.Median(); }); })
      .def("support", [](Distribution& d) { return py::make_tuple(d.Rv().Min, d.Rv().Max); })
      .def("rvs", [](Distribution& d, const py::object& size, std::optional<Generator*> rng) -> py::object {
             GenericRV* rv = &d.Rv();
             const auto shape = ShapeOf(size);
             // With no size the shape is empty, which in numpy's terms is an array of one element
             // and no dimensions, not an array of none.
             DoubleArray out = quorv::python::Draws(shape.value_or(std::vector<py::ssize_t>{}), SourceOf(rng),
                                                    [rv] { return rv->Random(); });
             return quorv::python::Unwrapped(out);
           }, py::arg("size") = py::none(), py::arg("rng") = py::none())
      .def("__repr__", [](const Distribution& d) { return "quorv.dist(\"" + d.Spec() + "\")"; });
}

// The functions here share one path: read the Python arguments into a model, run the engine call
// through Engine, then build the Python result. The lambdas may capture by reference because
// Engine has finished with them when it returns.
void BindEngine(py::module_& m) {
  m.def("correlation", [](const py::object& x, const py::object& y, double rho, const std::string& structure, int32_t steps) {
        const duxel::PairModel model = PairOf(x, y, structure, steps);
        const auto result = Engine(nullptr, [&] { return duxel::PairCorrelation(model, rho); });
        return result.Correlation;
      }, py::arg("x"), py::arg("y"), py::arg("rho"), py::arg("structure") = "NOR", py::arg("steps") = 0,
      "The correlation of the pairs the structure generates at controller rho (exact for steps 0).");
  m.def("limits", [](const py::object& x, const py::object& y, const std::string& structure, int32_t steps) {
        const duxel::PairModel model = PairOf(x, y, structure, steps);
        const auto result = Engine(nullptr, [&] { return duxel::PairLimits(model); });
        return py::make_tuple(result.Minimum, result.Maximum);
      }, py::arg("x"), py::arg("y"), py::arg("structure") = "NOR", py::arg("steps") = 0,
      "The smallest and largest correlation of the pair: (minimum, maximum).");
  m.def("find_controller", [](const py::object& x, const py::object& y, double target, const std::string& structure,
                              int32_t steps, double tolerance) {
        const duxel::PairModel model = PairOf(x, y, structure, steps);
        const auto result = Engine(nullptr, [&] { return duxel::FindController(model, target, tolerance); },
                                   [](const duxel::ControllerResult& r) {
                                     // Evaluated after each call, successful or not, but it
                                     // reaches Python only on the exception of a search that
                                     // stopped.
                                     return quorv::python::Closest{r.Controller, r.Correlation};
                                   });
        return result.Controller;
      }, py::arg("x"), py::arg("y"), py::arg("target"), py::arg("structure") = "NOR", py::arg("steps") = 0,
      py::arg("tolerance") = 1e-4, "The controller whose correlation lies within tolerance of target.");
  m.def("sample", [](const py::object& x, const py::object& y, double controller, int32_t n, const std::string& structure,
                     std::optional<Generator*> rng) {
        const duxel::PairModel model = PairOf(x, y, structure, 0);
        std::vector<double> values;
        // The returned status is dropped because Engine has already raised any problem in it; the
        // draws come back through `values`.
        Engine(SourceOf(rng), [&] { return duxel::SamplePairs(model, controller, n, values); });
        // Allocated only after the engine call has succeeded. Row i takes values 2i and 2i + 1, so
        // for n = 3 the last pair comes from positions 4 and 5.
        DoubleArray out(std::vector<py::ssize_t>{n, 2});
        std::copy(values.begin(), values.end(), out.mutable_data());
        return out;
      }, py::arg("x"), py::arg("y"), py::arg("controller"), py::arg("n"), py::arg("structure") = "NOR",
      py::arg("rng") = py::none(), "n pairs at the controller, as an (n, 2) array.");
  m.def("sample_matrix", [](const std::vector<py::object>& specs, const DoubleArray& target, int32_t n,
                            const std::string& kind, std::optional<Generator*> rng, double tolerance,
                            std::optional<double> maxRepair) {
        duxel::MatrixModel model;
        for (const py::object& spec : specs) model.Specs.push_back(SpecOf(spec));
        model.Measure = MeasureOf(kind);
        model.Tolerance = tolerance;
        // Without the argument, the model keeps its own default.
        if (maxRepair) model.MaxRepair = *maxRepair;
        // The number of dimensions is tested first, since asking a one-dimensional array for
        // shape(1) would raise an index error instead of this message. The copy below relies on k
        // being the length of both sides.
        if (target.ndim() != 2 || target.shape(0) != target.shape(1)) throw py::value_error("target_matrix must be square");
        const auto k = static_cast<size_t>(target.shape(0));
        model.Target = quorv::SquareMatrix(k);
        for (size_t i = 0; i < k; ++i) {
          // The array is read row by row: with k = 3, element (1, 2) is at offset 1 * 3 + 2 = 5.
          for (size_t j = 0; j < k; ++j) model.Target(i, j) = target.data()[i * k + j];
        }
        std::vector<double> values;
        Engine(SourceOf(rng), [&] { return duxel::SampleMatrix(model, n, values); });
        // One column per specification: 4 rows of 3 variables take 12 values, copied row after
        // row.
        DoubleArray out(std::vector<py::ssize_t>{n, static_cast<py::ssize_t>(model.Specs.size())});
        std::copy(values.begin(), values.end(), out.mutable_data());
        return out;
      }, py::arg("specs"), py::arg("target_matrix"), py::arg("n"), py::arg("kind") = "pearson",
      py::arg("rng") = py::none(), py::arg("tolerance") = 1e-4, py::arg("max_repair") = py::none(),
      "n rows of the variables whose correlations (in kind) are the target matrix, as an (n, k) array.");
}

}  // namespace

PYBIND11_MODULE(quorv, m) {
  m.doc() = "Distributions of the specification language and correlated samples, with numpy arrays.";
  // Comes first so that the message sink is in place before anything else uses the library. The
  // error classes follow before any function is bound, because raising through a class not yet
  // created would fail.
  quorv::python::StartLibraryOnce();
  quorv::python::RegisterErrors(m);
  BindGenerator(m);
  BindDistribution(m);
  BindEngine(m);
}
