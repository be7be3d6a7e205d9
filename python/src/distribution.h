// quorv.dist: a distribution of the specification language with scipy.stats'
// methods, each evaluated elementwise over a numpy array in C++.
#pragma once

#include <memory>
#include <string>

#include "framework/generic_rv.h"

namespace quorv::python {

class Distribution {
 public:
  /// Builds the specification; a refused one raises ValueError with the library's text.
  explicit Distribution(const std::string& spec);

  const std::string& Spec() const { return spec_; }
  GenericRV& Rv() { return *rv_; }

 private:
  std::string spec_;
  std::unique_ptr<GenericRV> rv_;
};

}  // namespace quorv::python
