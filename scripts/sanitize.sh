#!/usr/bin/env bash
# sanitize.sh asan|tsan [ctest options...]: builds the program and its tests with sanitizers and
# runs the tests (by default all of them; ctest options such as -R <pattern> choose others).
#   asan: AddressSanitizer and UndefinedBehaviorSanitizer, in build/asan.
#   tsan: ThreadSanitizer, in build/tsan; the download manager's stress test then runs again
#         TQ_STRESS_RUNS times (20 by default).
# Reports about Qt's own code are suppressed (tests/support/*.supp). Any other report fails the
# test in whose run it came, from whatever process of that run (the program a test starts, the
# tools the program runs): see tests/support/fail-on-sanitizer-reports.sh. Ends with the sanitizer
# reports of each test, also kept in build/<mode>/sanitizer-reports.txt beside the whole output
# of this run's tests (sanitizer-tests.log, and sanitizer-stress.log for the repeated stress
# test): read from there, never from ctest's own LastTest.log, which any other ctest call in the
# build folder rewrites. Run by hand; not part of CI. TQ_JOBS sets the
# parallel jobs of the build and of the tests (all cores by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}
case "$mode" in
  asan) option=-DTQ_SANITIZE=ON ;;
  tsan) option=-DTQ_SANITIZE_THREAD=ON ;;
  *) echo "usage: $0 asan|tsan [ctest options...]" >&2; exit 2 ;;
esac
shift
build="$top/build/$mode"
jobs=${TQ_JOBS:-$(nproc)}

"$top/scripts/install-deps.sh" --test
TQ_JOBS=$jobs "$top/scripts/configure-build.sh" "$build" RelWithDebInfo "$option" -DTQ_BUILD_BENCH=OFF

# A program that a sanitizer reported in ends with this exit status, which no program here gives
# otherwise: the leak checker's own (1) is what an extractor gives for a warning, so that the
# program would take the bundled unrar's leak for one, and delete the volumes it read.
exit_code=86
# verify_asan_link_order: the clock variants preload libfaketime before the sanitizer's runtime.
# quarantine_size_mb: the tests that bound their own memory would otherwise count the
# quarantine of freed blocks too. Full stacks on allocation let the leak suppressions name
# the library a block was allocated in. Each of the three reads exitcode for itself.
export ASAN_OPTIONS="verify_asan_link_order=0:quarantine_size_mb=16:fast_unwind_on_malloc=0:detect_leaks=1:exitcode=$exit_code"
export LSAN_OPTIONS="suppressions=$top/tests/support/lsan-qt.supp:print_suppressions=0:exitcode=$exit_code"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=$exit_code"
# ignore_noninstrumented_modules: Qt is not built with the sanitizer. Measured with gcc 12, it
# also hides every lock-order inversion among pthread mutexes (std::mutex too), and every race in
# what code without the sanitizer's instrumentation runs through an intercepted call: the whole
# body of a thread made by QThread::create, which Qt runs through std::call_once. The program's
# QMutex locks are told to the sanitizer by tests/support/TsanQtMutex.cpp, and their order is
# checked; a new lock that must be checked for its order is a QMutex. A test runs its own
# threads as tests/support/TestThread (a QThread subclass, whose body the sanitizer sees), or
# std::thread, never through QThread::create.
export TSAN_OPTIONS="ignore_noninstrumented_modules=1 second_deadlock_stack=1 print_suppressions=0 suppressions=$top/tests/support/tsan-qt.supp exitcode=$exit_code"

# Runs ctest verbosely with the whole output of this run in a log of its own ($1), each line
# a test printed prefixed by the test's number ("12: ..."), whatever other ctest calls write
# into the build folder meanwhile. The console shows each test's result and the totals.
run_tests() {
  local log=$1 status=0
  shift
  ctest --verbose "$@" 2>&1 | tee "$log" | awk '
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { print }
    /tests passed, / { totals = 1 }
    totals && !/LastTest\.log|--rerun-failed/ { print }' || status=$?
  echo "The whole output of these tests: $log"
  return "$status"
}

# Each test's sanitizer headlines, once each, from a log of run_tests, named after the test
# (with $2 after the name).
sanitizer_headlines() {
  awk -v suffix="${2:-}" '
    match($0, /^ *Start +[0-9]+: /) { split(substr($0, RSTART, RLENGTH), start, /[: ]+/); name[start[3]] = substr($0, RLENGTH + 1) }
    /(ERROR|WARNING): [A-Za-z]*Sanitizer|runtime error:|SUMMARY: [A-Za-z]*Sanitizer/ {
      test = "?"
      if (match($0, /^[0-9]+: /)) test = name[substr($0, 1, RLENGTH - 2)]
      line = $0; sub(/^[0-9]+: /, "", line); sub(/==[0-9]+==/, "", line); sub(/\(pid=[0-9]+\)/, "", line)
      if (!seen[test SUBSEP line]++) print test suffix ": " line
    }' "$1"
}

status=0
cd "$build"
log="$build/sanitizer-tests.log"
summary="$build/sanitizer-reports.txt"
run_tests "$log" --parallel "$jobs" "$@" || status=$?
sanitizer_headlines "$log" >"$summary"

if [ "$mode" = tsan ] && [ $# -eq 0 ]; then
  stress_log="$build/sanitizer-stress.log"
  run_tests "$stress_log" --repeat "until-fail:${TQ_STRESS_RUNS:-20}" -R '^tst_DownloadNzbManagerStress$' || status=$?
  sanitizer_headlines "$stress_log" " (repeated)" >>"$summary"
fi

echo
if [ -s "$summary" ]; then
  echo "Sanitizer reports (also in $summary):"
  cat "$summary"
else
  echo "No sanitizer report."
fi
exit "$status"
