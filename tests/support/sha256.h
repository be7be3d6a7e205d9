// SHA-256 of a byte string, to compare output files with digests taken by
// `sha256sum`.
#pragma once

#include <string>
#include <string_view>

namespace quorv::testing {

/// The digest as 64 lowercase hexadecimal digits (FIPS 180-4).
std::string Sha256Hex(std::string_view bytes);

}  // namespace quorv::testing
