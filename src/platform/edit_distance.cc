/*
 * Measures how many edits separate two words and picks the candidates closest to a given one.
 * EditDistance fills a table of prefix distances row by row; NearestWords runs it on each
 * candidate and keeps those tied for the smallest distance; OrList joins words into a readable
 * choice.
 */
#include "platform/edit_distance.h"

#include <algorithm>
#include <cctype>

namespace quorv {

int EditDistance(std::string_view a, std::string_view b, bool ignoreCase) {
  auto same = [&](char x, char y) {
    if (!ignoreCase) return x == y;
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  };
  const size_t n = a.size(), m = b.size();
  // d[i][j]: the distance between the first i characters of a and the first j of b.
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1, 0));
  for (size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      const int cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // A swap costs one edit on top of the prefixes before both characters: "ab" against "ba"
      // gives d[0][0] + 1 = 1, where substitutions alone give 2.
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1])) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

std::vector<std::string> NearestWords(std::string_view word, const std::vector<std::string>& candidates, int most) {
  std::vector<std::string> nearest;
  int best = most + 1;
  for (const std::string& candidate : candidates) {
    const int distance = EditDistance(word, candidate, true);
    if (distance < best) {
      best = distance;
      nearest.clear();
    }
    // A candidate at distance most + 1 equals the initial best, so the first test is what keeps it
    // out.
    if (distance <= most && distance == best) nearest.push_back(candidate);
  }
  return nearest;
}

std::string OrList(const std::vector<std::string>& words) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

}  // namespace quorv
