# Sourced by scripts/fuzz and scripts/fuzz-campaign: builds the harnesses
# (preset "fuzz"), gives the runs a scratch folder in memory where there is
# one, and sets the sanitizers' options. Defines fuzz_harnesses (the names
# of the harnesses, one for each folder of fuzz/corpus/) and
# fuzz_run HARNESS CORPUS SECONDS LOG ARTIFACTS [libFuzzer options...], which
# runs one harness over CORPUS and fails when it finds a problem.

cmake --preset fuzz >/dev/null
# Only the harnesses and what they link: the window and the tools are built
# and tested by the other presets.
cmake --build --preset fuzz -j 2 --target tevix_fuzzers

# The file harnesses write a few files per input, and the INI writer syncs
# each to disk: a memory-backed folder keeps that cheap where there is one.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  fuzz_scratch=$(mktemp -d /dev/shm/tevix-fuzz.XXXXXX)
else
  mkdir -p build
  fuzz_scratch=$(mktemp -d "$PWD/build/fuzz-scratch.XXXXXX")
fi
trap 'rm -rf "$fuzz_scratch"' EXIT
export TMPDIR="$fuzz_scratch"
# A small quarantine for freed memory: the default 256 MB made every run of
# the text harnesses touch fresh pages (a page fault each, the largest single
# cost), while use-after-free is still caught for the last 16 MB freed, far
# more than one run of a harness frees.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:quarantine_size_mb=16"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

fuzz_harnesses=()
for seeds in fuzz/corpus/*/; do fuzz_harnesses+=("$(basename "$seeds")"); done

fuzz_run() {
  local harness=$1 corpus=$2 seconds=$3 log=$4 artifacts=$5
  shift 5
  local binary=build/fuzz/fuzz/fuzz_$harness
  if [ ! -x "$binary" ]; then
    echo "no harness built at $binary" >"$log"
    return 1
  fi
  local dictionary=()
  if [ -f "fuzz/$harness.dict" ]; then dictionary=(-dict="fuzz/$harness.dict"); fi
  mkdir -p "$corpus" "$artifacts"
  "$binary" "$corpus" "${dictionary[@]}" "$@" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=25 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1
}

# The inputs run and their rate, from a harness's log.
fuzz_figures() {
  grep -E '^stat::peak_rss_mb' "$1" || true
  # "Done 123456 runs in 15 second(s)"
  awk '/^Done [0-9]+ runs in [0-9]+ second/ { printf "   %d inputs, %d inputs/s\n", $2, $2 / ($5 > 0 ? $5 : 1) }' "$1"
}
