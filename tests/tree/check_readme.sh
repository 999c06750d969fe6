#!/usr/bin/env bash
# The README's examples as a user pastes them. Every ```sh block that follows a
# "<!-- tested: ... -->" line runs as it stands, line by line, stopping at the
# first line that fails, in a fresh folder of its own whose build/ is the build
# tree under test, with a home of its own, no program folder or port table from
# outside, and nothing on standard input (a line that asks for a password fails
# instead of waiting). Lines that build (cmake) are left out: the programs are
# built already, and a fixed TCP port ("port=4001") is replaced by a free one.
# A block must end within five minutes and leave no process behind.
#   check_readme.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build=$1
source=$2
readme="$source/README.md"
work=$(mktemp -d "${TMPDIR:-/tmp}/qdx-readme.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Each tested block into block-N.sh, with the README line it starts at.
awk -v dir="$work" '
  /^<!-- tested:/ { want = 1; next }
  want && /^```sh$/ { n++; file = sprintf("%s/block-%d.sh", dir, n); print NR + 1 > (dir "/line-" n); inside = 1; want = 0; next }
  inside && /^```$/ { inside = 0; close(file); next }
  inside { print > file; next }
  { want = 0 }
' "$readme"

blocks=$(find "$work" -maxdepth 1 -name 'block-*.sh' | wc -l)
if [ "$blocks" -eq 0 ]; then
  echo "FAIL: no tested block in $readme" >&2
  exit 1
fi

# A loopback TCP port nothing listens on, from the range above the usual ones.
free_port() {
  local p
  for _ in $(seq 200); do
    p=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
  echo "no free port found" >&2
  return 1
}

failures=0
for ((n = 1; n <= blocks; n++)); do
  line=$(cat "$work/line-$n")
  dir="$work/run-$n"
  mkdir -p "$dir/home"
  ln -s "$build" "$dir/build"
  # A block's TCP port ("port=4001") becomes one that is free here, so that runs
  # side by side do not meet.
  grep -v '^cmake ' "$work/block-$n.sh" | sed -E "s/(^|[[:space:]])port=[0-9]+/\1port=$(free_port)/" >"$dir/block.sh"
  # timeout makes itself the leader of a process group that holds everything the
  # block starts, so whatever the block leaves running can be ended with it.
  (cd "$dir" && exec env -u QDXTOOL_HOME -u QDXTOOL_PORTS HOME="$dir/home" QT_QPA_PLATFORM=offscreen \
     timeout -k 5 300 bash -eo pipefail -x block.sh) </dev/null >"$dir/out" 2>&1 &
  group=$!
  wait "$group"
  code=$?
  # A process the block stopped may take a moment to go.
  for _ in $(seq 50); do kill -0 -- -"$group" 2>/dev/null || break; sleep 0.1; done
  if kill -0 -- -"$group" 2>/dev/null; then
    kill -- -"$group" 2>/dev/null
    echo "FAIL: the block at README.md:$line left processes running" >&2
    failures=$((failures + 1))
  fi
  if [ "$code" -ne 0 ]; then
    echo "FAIL: the block at README.md:$line ended with status $code:" >&2
    tail -n 40 "$dir/out" >&2
    failures=$((failures + 1))
  else
    echo "ok: the block at README.md:$line ($(grep -c . "$dir/block.sh") lines)"
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "every tested block of the README ran"
