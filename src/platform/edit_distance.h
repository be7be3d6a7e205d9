// How far apart two words are, for suggesting the word a user meant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorv {

/// The optimal-string-alignment distance (Damerau's variant of Levenshtein's):
/// insertions, deletions, substitutions and swaps of two neighbouring
/// characters each count 1. Case counts unless `ignoreCase`.
int EditDistance(std::string_view a, std::string_view b, bool ignoreCase = false);

/// The candidates nearest `word`, in their given order, when the nearest lie
/// within `most` edits (case ignored); otherwise none.
std::vector<std::string> NearestWords(std::string_view word, const std::vector<std::string>& candidates, int most);

/// "A", "A or B", "A, B or C".
std::string OrList(const std::vector<std::string>& words);

}  // namespace quorv
