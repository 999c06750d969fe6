#!/usr/bin/env bash
# In a Makefile build every target carries its own copy of the rules of the
# custom commands whose outputs it lists, and two targets without an order
# between them run such a rule side by side in a parallel build: two lrelease
# writing one .qm at the same time. This holds each generated translation to a
# single target that makes it. (Ninja refuses such a build by itself.)
#   check_generated_once.sh BUILD_DIR
set -uo pipefail

build=$1
if [ ! -f "$build/Makefile" ]; then
  echo "not a Makefile build: nothing to check"
  exit 0
fi

# Every build.make that has a rule making a .qm file ("path/x_zh_CN.qm: ...").
makers=$(find "$build" -name build.make -print0 |
  xargs -0 grep -H -E '^[^#[:space:]]+\.qm:' |
  sed -E 's|^(.*)/build\.make:([^:]+\.qm):.*|\2 \1|' | sort -u)
if [ -z "$makers" ]; then
  echo "FAIL: no rule makes a .qm file; has the translation set-up moved?" >&2
  exit 1
fi
twice=$(awk '{ n[$1]++; t[$1] = t[$1] " " $2 } END { for (f in n) if (n[f] > 1) print f ":" t[f] }' <<<"$makers")
if [ -n "$twice" ]; then
  echo "FAIL: these translations are made by more than one target:" >&2
  echo "$twice" >&2
  exit 1
fi
echo "ok: $(wc -l <<<"$makers") translations, each made by one target"
