#!/usr/bin/env bash
# Builds the fuzz targets (the `fuzz` preset) and runs each one for a while, one after another.
#
#   scripts/fuzz.sh                 every target for 60 s
#   scripts/fuzz.sh 300 image audio two targets for 5 minutes each
#
# Each target starts from fuzz/seeds/<target>/ plus the packaged assets that fit it, and keeps
# what it learns in build/fuzz/corpus/<target>/ for the next run. Inputs that crash, leak or hang
# land in build/fuzz/findings/<target>/; turn each into a regression test, then delete it.
# The table at the end gives executions and findings per target.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
all=(prefs safe_path settings catalogue localization audio image video model)
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=("${all[@]}")

scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# Packaged files each target also starts from, out of the packaged tree the build merged (the
# shared assets/ and every game's data/ folder).
assets_for() {
  local data=$out/data
  case $1 in
    audio) find "$data/Audio" -type f \( -name '*.wav' -o -name '*.ogg' \) 2>/dev/null | sort ;;
    localization) ls "$data"/Localization/*.json 2>/dev/null ;;
    catalogue) ls "$data"/catalogue.json 2>/dev/null ;;
    video) ls "$data"/StreamingAssets/GameVideos/*.mp4 2>/dev/null ;;
    model) ls "$data"/Models/*.glb 2>/dev/null ;;
    *) ;;
  esac
}

out=build/fuzz
summary=()
for t in "${targets[@]}"; do
  bin=$out/fuzz/${t}_fuzz
  [[ -x $bin ]] || { echo "fuzz.sh: no target '$t' (have: ${all[*]})" >&2; exit 2; }
  corpus=$out/corpus/$t
  findings=$out/findings/$t
  mkdir -p "$corpus" "$findings"
  cp -n fuzz/seeds/"$t"/* "$corpus"/ 2>/dev/null || true
  for f in $(assets_for "$t"); do cp -n "$f" "$corpus"/; done
  log=$out/$t.log
  echo "== $t: ${seconds} s"
  before=$(ls "$findings" | wc -l)
  # A run stops at its first finding; the next run starts from the corpus it grew.
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_funcs=0 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" >"$log" 2>&1 || true
  total=$(grep -o 'number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  found=$(( $(ls "$findings" | wc -l) - before ))
  summary+=("$(printf '%-14s %12s executions %4s new findings   (%s)' "$t" "${total:-?}" "$found" "$log")")
done

echo
echo "target         executions            findings"
printf '%s\n' "${summary[@]}"
echo "findings: $out/findings/<target>/ (a finding reproduces with: $out/fuzz/<target>_fuzz FILE)"
