#!/usr/bin/env bash
# Makes the Debian package of the build with CPack (the build itself is not
# redone), checks its files, its computed dependencies and lintian's verdict,
# then unpacks it into a throw-away root and starts kavel there from its
# desktop entry, offscreen, as a user whose home is a temporary folder: the
# book must be made, kept and saved in that user's data folder, and nothing
# written into the installation.
# package_test.sh <build folder> <application id>
set -euo pipefail

build=$1
id=$2
skip=77

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (scripts/setup-deps installs it)"
    exit $skip
  fi
done

work=$(mktemp -d)
kavel_pid=
cleanup() {
  [[ -z "$kavel_pid" ]] || kill -KILL "$kavel_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
debs=("$work"/out/kavel_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || { echo "no single package in ${debs[*]}"; exit 1; }
deb=${debs[0]}

expected="./usr/bin/kavel
./usr/share/applications/$id.desktop
./usr/share/doc/kavel/changelog.gz
./usr/share/doc/kavel/copyright
./usr/share/doc/kavel/kavel.html
./usr/share/icons/hicolor/128x128/apps/$id.png
./usr/share/icons/hicolor/scalable/apps/$id.svg
./usr/share/man/man1/kavel.1.gz
./usr/share/metainfo/$id.metainfo.xml"
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | LC_ALL=C sort)
if [[ "$actual" != "$expected" ]]; then
  echo "packaged files differ from the expected ones:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi

# Dependencies come from the libraries the program links, with versions.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libqt6dbus6 libstdc++6; do
  [[ ", $depends" == *", $library (>= "* ]] || { echo "Depends lacks $library: $depends"; exit 1; }
done

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || {
  echo "lintian finds errors:"
  cat "$work/lintian.log"
  exit 1
}

root="$work/root"
dpkg-deb -x "$deb" "$root"
chmod a-w "$root/usr/bin"

home="$work/home"
data="$home/.local/share/kavel"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop")
read -r -a command <<<"$exec_line"

# Starts the desktop entry's command as the user, waits for the window to
# make its folders in the data folder (the book has none: they are made
# anew), and ends it with SIGTERM, which saves the book.
start_and_end() {
  rm -rf "$data/data"
  env -u XDG_DATA_HOME HOME="$home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    PATH="$root/usr/bin:$PATH" "${command[@]}" >"$work/kavel.log" 2>&1 &
  kavel_pid=$!
  for _ in $(seq 200); do
    [[ -d "$data/data/user" ]] && break
    sleep 0.1
  done
  [[ -d "$data/data/user" ]] || { echo "no data folder at $data"; cat "$work/kavel.log"; exit 1; }
  kill -TERM "$kavel_pid"
  status=0
  wait "$kavel_pid" || status=$?
  kavel_pid=
  [[ $status -eq 0 ]] || { echo "kavel ended with $status"; cat "$work/kavel.log"; exit 1; }
}

# A first start makes the data folder and its settings.
start_and_end
grep -q '^\[window\]' "$data/kavel.ini" || { echo "kavel.ini was not saved"; exit 1; }

# A book put there is read and saved back: a save ends the last line
# without CR LF.
printf '"p1","Taro","","1","","","","","Tokyo","","","",\r\n' >"$data/kavel.dat"
start_and_end
[[ "$(cat "$data/kavel.dat")" == '"p1","Taro","","1","","","","","Tokyo","","","",' ]] || {
  echo "kavel.dat was not saved:"
  od -c "$data/kavel.dat" | head
  exit 1
}

written=$(find "$root" -newer "$deb" -not -type d)
[[ -z "$written" ]] || { echo "written into the installation: $written"; exit 1; }
