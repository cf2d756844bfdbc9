#!/usr/bin/env bash
# Installs the build into a fresh prefix, as a package build does, and checks
# what lands there: exactly the expected files, and a desktop entry and an
# AppStream description that their validators accept.
# install_test.sh <build folder> <application id>
set -euo pipefail

build=$1
id=$2
skip=77

for validator in desktop-file-validate appstreamcli; do
  if ! command -v "$validator" >/dev/null; then
    echo "$validator is missing (scripts/setup-deps installs it)"
    exit $skip
  fi
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

expected="bin/kavel
share/applications/$id.desktop
share/doc/kavel/changelog.gz
share/doc/kavel/copyright
share/doc/kavel/kavel.html
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/man/man1/kavel.1.gz
share/metainfo/$id.metainfo.xml"
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [[ "$actual" != "$expected" ]]; then
  echo "installed files differ from the expected ones:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi

test -x "$prefix/bin/kavel"
file_type=$(head -c 8 "$prefix/share/icons/hicolor/128x128/apps/$id.png" | od -An -tx1 | tr -d ' \n')
[[ "$file_type" == "89504e470d0a1a0a" ]] || { echo "the PNG icon is no PNG"; exit 1; }

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
