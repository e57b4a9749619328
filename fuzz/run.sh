#!/usr/bin/env bash
# Runs every fuzz program of a fuzz build for a bounded time each, over seeds from the real assets
# (and the small text seeds in fuzz/seeds). Usage: fuzz/run.sh <build folder> [seconds per target]
set -euo pipefail
build=${1:?usage: fuzz/run.sh <build folder> [seconds]}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
assets=$build/assets

seed() { # target, files...
  local dir=$build/corpus/$1; shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$dir/" 2>/dev/null || true; done
}
seed fuzz_level_description "$root"/assets/levels/*.xml
seed fuzz_atlas $(find "$assets" -name '*.xml' -not -path '*/levels/*' 2>/dev/null | sort | head -40)
seed fuzz_wav_header $(find "$assets" -name '*.wav' 2>/dev/null | sort | head -20)
seed fuzz_resource_bundle $(find "$root/assets/bundles" "$assets/bundles" -name '*.json' 2>/dev/null | sort)
for dir in "$here"/seeds/*/; do seed "$(basename "$dir")" "$dir"*; done

status=0
for program in "$build"/fuzz/fuzz_*; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  mkdir -p "$build/corpus/$name" "$build/crashes/$name"
  echo "== $name: ${seconds}s"
  # Inputs stay small (files and replies are capped far below this); a slow input is a finding too.
  if ! "$program" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$build/crashes/$name/" "$build/corpus/$name" \
       > "$build/$name.log" 2>&1; then
    echo "!! $name found a fault; see $build/$name.log and $build/crashes/$name/"
    tail -40 "$build/$name.log"
    status=1
  else
    grep -E 'stat::number_of_executed_units|cov:' "$build/$name.log" | tail -2 || true
  fi
done
exit $status
