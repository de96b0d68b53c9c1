#!/usr/bin/env bash
# Runs scripts/package as on a fresh clone: the tree (the files git tracks
# and new ones it does not ignore) is copied into a scratch folder with no
# build in it, the package is built there, and its files are listed against
# what the package must hold. Takes a full optimised build: run it by hand
# (or with the CMake option TEVIX_TEST_PACKAGE_FROM_SCRATCH) after touching
# the install rules, the package's settings or scripts/package.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tevix-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

cd "$source_dir"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do
    if [ -e "$file" ]; then printf '%s\0' "$file"; fi
  done | xargs -0 cp --parents -t "$work"

cd "$work"
if ! scripts/package >package.log 2>&1; then
  echo "scripts/package failed in a fresh copy; the end of its output:" >&2
  tail -n 40 package.log >&2
  exit 1
fi
deb=$(tail -n 1 package.log)
listing=$(dpkg-deb --contents "$deb")
for path in usr/bin/tevix3d usr/bin/tevix3d-cli usr/share/man/man1/tevix3d.1.gz usr/share/man/man1/tevix3d-cli.1.gz \
            usr/share/applications/ usr/share/icons/hicolor/256x256/apps/ usr/share/doc/tevix3d/copyright; do
  if ! grep -q "\./$path" <<<"$listing"; then
    echo "the package built from a fresh copy has no $path" >&2
    exit 1
  fi
done
echo "package from a fresh copy: $(basename "$deb")"
