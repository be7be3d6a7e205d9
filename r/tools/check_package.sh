#!/usr/bin/env bash
# Builds the R package's source tarball from r/ and runs R CMD check on it,
# which installs it and runs its examples and testthat tests. Fails on an
# error or a warning of the check; prints its summary with every note.
set -euo pipefail
package_dir="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# configure copies the library's sources into r/src, and the tarball takes them.
(cd "$package_dir" && ./configure)
cd "$work"
R CMD build --no-manual "$package_dir" >build.log 2>&1 || { cat build.log; exit 1; }

# Without debug information the library compiles in about half the time; the
# check installs it once, with a job per core. No repository is asked about
# the dependencies, which are all installed.
printf 'CXX20FLAGS = -O2\n' >Makevars.user
printf 'options(repos = character())\n' >Rprofile.user
status=0
MAKEFLAGS="-j$(nproc)" R_MAKEVARS_USER="$work/Makevars.user" R_PROFILE_USER="$work/Rprofile.user" \
  R CMD check --no-manual quorv_*.tar.gz >check.log 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -q '^Status:.*\(ERROR\|WARNING\)' check.log; then
  cat check.log
  exit 1
fi
# Each note with its lines, then the status.
awk '/^\* .*NOTE$/ {note = 1; print; next} /^\* / {note = 0} note' check.log
grep '^Status:' check.log
