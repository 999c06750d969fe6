#!/usr/bin/env bash
# The .deb as a user gets it. Makes the package from an already built tree with
# cpack, checks its control fields and Debian's rules (lintian), unpacks it into
# a temporary root (nothing is installed on the machine) and tries it there: the
# files it holds, the programs run from the root against each other, the desktop
# entry, the .Qdx file type, the metainfo, the icons, the manual pages and the
# bash completion.
#   check_deb.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build=$1
source=$2
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# "ok: ..." for a group of checks that added no failure since `mark`.
mark=0
checkpoint() { mark=$failures; }
pass() { [ "$failures" -eq "$mark" ] && echo "ok: $*"; checkpoint; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qdx-deb.XXXXXX")
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# --- the package -------------------------------------------------------------
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack could not make the package" >&2
  exit 1
fi
deb="$work/out/qdxtool_${version}_${arch}.deb"
if [ ! -f "$deb" ]; then
  ls "$work/out" >&2
  echo "FAIL: no package named qdxtool_${version}_${arch}.deb" >&2
  exit 1
fi
pass "cpack made $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = qdxtool ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = electronics ] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
[ "$(field Description | wc -l)" -ge 3 ] || fail "the Description has no long text"
depends=$(field Depends)
# Computed from the binaries, plus the platform plugins the window loads.
for needed in libc6 libqt6core6 libqt6widgets6 libqt6serialport6 qt6-qpa-plugins; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# Every package named is one this machine, which built and runs the programs, has.
while read -r name; do
  [ -n "$name" ] || continue
  dpkg-query -W "$name" >/dev/null 2>&1 || fail "Depends names $name, which is no installed package"
done < <(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/|.*//; s/ //g')
pass "control fields: $depends"

# Debian's own rules for a binary package.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'running with root privileges' "$work/lintian.log")"
pass "lintian finds no error or warning"

# --- what it holds -----------------------------------------------------------
root="$work/root"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x" >&2; exit 1; }
mapfile -t desktops < <(find "$root/usr/share/applications" -name '*.desktop' 2>/dev/null)
[ ${#desktops[@]} -eq 1 ] || fail "${#desktops[@]} desktop entries, not one"
desktop=${desktops[0]:-}
app_id=$(basename "${desktop:-none}" .desktop)
expected=(
  usr/bin/qdxtool usr/bin/qdxctl usr/bin/qdxsim usr/libexec/qdxtool/qdxctl-monitor
  "usr/share/metainfo/$app_id.metainfo.xml"
  "usr/share/mime/packages/$app_id.xml"
  usr/share/icons/hicolor/scalable/apps/qdxtool.svg
  usr/share/man/man1/qdxtool.1.gz usr/share/man/man1/qdxctl.1.gz usr/share/man/man1/qdxsim.1.gz
  usr/share/bash-completion/completions/qdxctl
  usr/share/doc/qdxtool/copyright usr/share/doc/qdxtool/changelog.gz
  usr/share/doc/qdxtool/fleet.md
  lib/systemd/system/qdxtool-monitor@.service
  usr/share/qdxtool/monitoring/qdxtool-alerts.yml usr/share/qdxtool/monitoring/qdxtool-alerts.test.yml
  usr/share/qdxtool/monitoring/qdxtool-dashboard.json
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/qdxtool.png")
done
for f in "${expected[@]}"; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
# Nothing else lands in bin, and nothing outside /usr/bin and /usr/share but
# the monitor that qdxctl hands over to and the fleet monitor's unit.
others=$(cd "$root" && find . -type f | sed 's|^\./||' |
  grep -Ev '^(usr/(bin/(qdxtool|qdxctl|qdxsim)$|libexec/qdxtool/qdxctl-monitor$|share/)|lib/systemd/system/qdxtool-monitor@\.service$)')
# The unit as systemd reads it.
if command -v systemd-analyze >/dev/null; then
  unit_log=$(SYSTEMD_LOG_LEVEL=warning systemd-analyze verify --man=no \
    "$root/lib/systemd/system/qdxtool-monitor@.service" 2>&1 | grep -v 'Command /usr/bin/qdxctl is not executable' || true)
  [ -z "$unit_log" ] || fail "systemd-analyze verify: $unit_log"
fi
[ -z "$others" ] || fail "unexpected files: $others"
for p in bin/qdxtool bin/qdxctl bin/qdxsim libexec/qdxtool/qdxctl-monitor; do
  file "$root/usr/$p" | grep -q ', stripped' || fail "/usr/$p is not stripped"
done
for size in 16 22 24 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/qdxtool.png"
  [ -f "$png" ] && ! file "$png" | grep -q "PNG image data, $size x $size," && fail "$png: $(file -b "$png")"
done
pass "files: ${#expected[@]} expected ones present, nothing else"

# --- the programs, run from the unpacked root ----------------------------------
# A user without QDXTOOL_HOME: the program folder must be the per-user data
# folder, never the (read-only, when installed) folder of the programs.
home="$work/home"
mkdir -p "$home"
run_env=(env -u QDXTOOL_HOME -u QDXTOOL_PORTS -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home"
         QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8)
bin="$root/usr/bin"
# A program that hangs (a window waiting for its user) is ended after half a minute.
run() { timeout -k 5 30 "${run_env[@]}" "$@"; }

# The window caption's version, major.minor, is the one every program tells.
for p in qdxctl qdxtool qdxsim; do
  out=$(run "$bin/$p" --version 2>&1) || fail "$p --version ended with $?"
  [[ $out == *"${version%.*}"* ]] || fail "$p --version says '$out', not ${version%.*}"
done
out=$(run "$bin/qdxsim" --help 2>&1) || fail "qdxsim --help ended with $?"
[[ $out == *--model* && $out == *--link* ]] || fail "qdxsim --help: $out"
# qdxctl finds the monitor it hands over to where the package puts it.
out=$(run "$bin/qdxctl" monitor --help 2>&1) || fail "qdxctl monitor --help ended with $?: $out"
[[ $out == *--fleet* ]] || fail "qdxctl monitor --help: $out"
pass "--version of every program, qdxsim --help, qdxctl monitor --help"

# The unpacked simulator and qdxctl together: read a configuration, then show it.
timeout -k 5 300 "${run_env[@]}" "$bin/qdxsim" --link "$work/controller" --quiet </dev/null >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do [ -e "$work/controller" ] && break; sleep 0.05; done
if [ ! -e "$work/controller" ]; then
  fail "the unpacked qdxsim did not start: $(cat "$work/sim.log")"
else
  # A fresh program folder has an empty pw.dat: the empty password opens level 3.
  if ! printf '\n' | run "$bin/qdxctl" read --port "$work/controller" --model K \
      --out "$work/site.Qdx" --password-stdin >"$work/read.out" 2>&1; then
    fail "qdxctl read from the unpacked qdxsim: $(cat "$work/read.out")"
  fi
  if ! run "$bin/qdxctl" show "$work/site.Qdx" >"$work/show.out" 2>&1; then
    fail "qdxctl show: $(cat "$work/show.out")"
  elif [ "$(grep -c . "$work/show.out")" -lt 154 ]; then
    fail "qdxctl show printed $(grep -c . "$work/show.out") lines for 154 parameters"
  fi
  [ -f "$home/.local/share/qdxtool/pw.dat" ] ||
    fail "the program folder is not the per-user data folder: no $home/.local/share/qdxtool/pw.dat"
  [ ! -e "$bin/pw.dat" ] || fail "qdxctl made pw.dat beside the installed programs"
fi
pass "qdxctl read and show against the unpacked qdxsim; program folder ~/.local/share/qdxtool"

# --- desktop entry, metainfo, icons --------------------------------------------
if [ -n "$desktop" ]; then
  out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
  grep -q '^Name\[zh_CN\]=' "$desktop" || fail "the desktop entry has no Chinese name"
  grep -q '^Exec=qdxtool %f$' "$desktop" || fail "the desktop entry does not start qdxtool with the file opened"
  grep -q '^Icon=qdxtool$' "$desktop" || fail "the desktop entry's icon is not qdxtool"
fi
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
if [ -f "$metainfo" ]; then
  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
  # The tree as installed: the metainfo's launchable names the desktop entry,
  # whose icon the tree holds.
  out=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree: $out"
fi
pass "desktop entry and metainfo validate"

# --- the .Qdx file type ----------------------------------------------------------
# The package's shared-mime-info file, compiled as the system's trigger would
# compile it, but into a copy: the type it declares is the one the desktop entry
# opens, and a .Qdx file (by its name or, without one, by its "QDX7200" header)
# is of that type.
mime="$root/usr/share/mime/packages/$app_id.xml"
if [ -f "$mime" ]; then
  out=$(xmllint --noout "$mime" 2>&1) || fail "xmllint $mime: $out"
  type=$(xmllint --xpath 'string(//*[local-name()="mime-type"]/@type)' "$mime" 2>/dev/null)
  [ -n "$type" ] || fail "$mime declares no mime-type"
  mkdir -p "$work/data/mime/packages"
  cp "$mime" "$work/data/mime/packages/"
  out=$(XDG_DATA_DIRS="$work/data:/usr/share" update-mime-database "$work/data/mime" 2>&1) || fail "update-mime-database: $out"
  [ -z "$out" ] || fail "update-mime-database: $out"
  grep -qx "$type:\*\.qdx" "$work/data/mime/globs" || fail "no *.qdx glob for $type: $(cat "$work/data/mime/globs" 2>/dev/null)"
  if [ -n "$desktop" ]; then
    grep -Eq "^MimeType=(.*;)?$type;" "$desktop" || fail "the desktop entry does not open $type: $(grep MimeType "$desktop")"
  fi
  printf 'QDX7200K00%0780d\r\n' 0 >"$work/site.Qdx"
  cp "$work/site.Qdx" "$work/site-without-extension"
  for file in "$work/site.Qdx" "$work/site-without-extension"; do
    found=$(XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$work/data:/usr/share" \
            gio info -a standard::content-type "$file" 2>&1 | sed -n 's/^ *standard::content-type: //p')
    [ "$found" = "$type" ] || fail "$(basename "$file") is '$found', not $type"
  done
fi
pass "the .Qdx file type: $type, opened by the desktop entry"

# --- manual pages --------------------------------------------------------------
for page in qdxtool qdxctl qdxsim; do
  gz="$root/usr/share/man/man1/$page.1.gz"
  [ -f "$gz" ] || continue
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man --warnings $page.1: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$gz" 2>/dev/null)
  [[ $text == *NAME*"$page"*SYNOPSIS* ]] || fail "man -l $page.1 shows no NAME and SYNOPSIS"
done
pass "manual pages render without warnings"

# --- bash completion -------------------------------------------------------------
if [ -f /usr/share/bash-completion/bash_completion ]; then
  complete_line() { # the words offered for the command line "$1", completing its last word
    PATH="$bin:$PATH" HOME="$home" bash -c '
      source /usr/share/bash-completion/bash_completion
      source "$1"
      read -ra COMP_WORDS <<<"$2"
      [[ $2 == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      COMP_LINE=$2
      COMP_POINT=${#COMP_LINE}
      _qdxctl
      printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$root/usr/share/bash-completion/completions/qdxctl" "$1"
  }
  [ "$(complete_line 'qdxctl re' | tr '\n' ' ')" = "read registers " ] ||
    fail "completion of 'qdxctl re': $(complete_line 'qdxctl re' | tr '\n' ' ')"
  [ "$(complete_line 'qdxctl read --p' | tr '\n' ' ')" = "--password-stdin --port " ] ||
    fail "completion of 'qdxctl read --p': $(complete_line 'qdxctl read --p' | tr '\n' ' ')"
  [ "$(complete_line 'qdxctl probe --model ' | tr '\n' ' ')" = "K UE " ] ||
    fail "completion of 'qdxctl probe --model ': $(complete_line 'qdxctl probe --model ' | tr '\n' ' ')"
  [ "$(complete_line 'qdxctl monitor --format ' | tr '\n' ' ')" = "csv influx json none text " ] ||
    fail "completion of 'qdxctl monitor --format ': $(complete_line 'qdxctl monitor --format ' | tr '\n' ' ')"
  [ "$(complete_line 'qdxctl calibrate --group ' | tr '\n' ' ')" = "engine gens load mains " ] ||
    fail "completion of 'qdxctl calibrate --group ': $(complete_line 'qdxctl calibrate --group ' | tr '\n' ' ')"
else
  fail "bash-completion is not installed (scripts/install-deps installs it)"
fi
pass "bash completion offers commands, options and values"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the package failed" >&2
  exit 1
fi
echo "the package passed every check"
