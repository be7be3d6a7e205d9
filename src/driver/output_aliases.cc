#include "driver/output_aliases.h"

#include <sys/stat.h>

#include <filesystem>

#include "driver/halt.h"
#include "platform/file_replace.h"

namespace duxel {
namespace {

/// What tells two names of one file apart from two files: the device and
/// inode of a file that exists, and for one that does not yet (a dangling
/// link) the place its name leads to.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::filesystem::path place;
};

FileIdentity IdentityOf(const std::string& name) {
  FileIdentity identity;
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0) {
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
  }
  std::error_code ignored;
  const std::filesystem::path target = quorv::LinkTarget(name);
  identity.place = std::filesystem::weakly_canonical(std::filesystem::absolute(target, ignored), ignored);
  return identity;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
  return !a.place.empty() && a.place == b.place;
}

}  // namespace

void RefuseSharedOutputs(const std::vector<RunFile>& outputs, const std::vector<RunFile>& inputs) {
  std::vector<RunFile> before = inputs;
  for (const RunFile& output : outputs) {
    const FileIdentity identity = IdentityOf(output.name);
    for (const RunFile& other : before) {
      if (!SameFile(identity, IdentityOf(other.name))) continue;
      HaltRun("the " + output.role + " " + output.name + " is the same file as the " + other.role + " " +
              other.name + "; writing it would destroy that file. Give the output another name.");
    }
    before.push_back(output);
  }
}

}  // namespace duxel
