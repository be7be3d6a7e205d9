// Replacing the whole content of an existing file, such as the seed file,
// without losing it to a failed write where the system allows.
#pragma once

#include <optional>
#include <string>

namespace quorv {

/// Where a replacement failed and why.
struct ReplaceFailure {
  std::string file;         // the file that could not be created, written or renamed
  int error = 0;            // the system's error number
  bool unchanged = false;   // the replaced file still holds its old content
};

/// The file that `path` names once a chain of symbolic links is followed
/// (a link's relative target is taken from the link's folder); `path` itself
/// when it is not a link or the chain is a loop. The target need not exist.
std::string LinkTarget(const std::string& path);

/// Replaces the content of the file `path` names with `text`. A symbolic
/// link is followed: its target gets the content and the link stays. The
/// target is replaced atomically where its folder lets a temporary file be
/// created and renamed there, and rewritten in place otherwise.
std::optional<ReplaceFailure> ReplaceFileContent(const std::string& path, const std::string& text);

/// The atomic way alone: a temporary file beside `target`, with its
/// permissions, renamed over it. `folderRefused` is set when the folder did
/// not allow that; nothing is then changed and no failure is returned.
std::optional<ReplaceFailure> ReplaceAtomically(const std::string& target, const std::string& text,
                                                bool& folderRefused);

/// The in-place way alone: the existing `target` is overwritten and cut to
/// the length of `text`.
std::optional<ReplaceFailure> RewriteInPlace(const std::string& target, const std::string& text);

}  // namespace quorv
