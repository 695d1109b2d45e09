#!/bin/sh
# fail-on-sanitizer-reports.sh <program> [arguments...]: how a sanitizer build runs each of its
# tests (TQ_TEST_LAUNCHER in tests/CMakeLists.txt). Whatever the sanitizers say in any process of
# the test (the test itself, the program it starts, the tools that program runs, a tool the test
# runs on its own) goes into a file of a report folder of the test's run, one per process
# ("report.<executable>.<process id>"), instead of that process's standard error, which its starter
# may keep to itself, and whose exit status it may not read. Once the program has ended, every
# file is shown on the standard error, and the test fails when one of them holds a sanitizer's
# report, whatever the program's own exit status. ProgramRunner reads the same folder
# (TQ_SANITIZER_REPORTS) to fail the test function that ran a program that reported.
reports=$(mktemp -d "${TMPDIR:-/tmp}/tq-sanitizer-reports.XXXXXX") || exit 1
trap 'rm -rf "$reports"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
to_files="log_path=$reports/report:log_exe_name=1"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}$to_files"
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}$to_files"
UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}$to_files"
TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}$to_files"
TQ_SANITIZER_REPORTS=$reports
export ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS TQ_SANITIZER_REPORTS

"$@"
status=$?

# The headlines of a sanitizer's report (src/platform/SanitizerReports.h reads them the same way).
headline='(ERROR|WARNING): [A-Za-z]*Sanitizer|runtime error:'
reported=
for report in "$reports"/report.*; do
    [ -f "$report" ] || continue
    echo "What the sanitizer said in ${report##*/}:" >&2
    cat "$report" >&2
    grep -Eq "$headline" "$report" && reported="$reported ${report##*/}"
done
if [ -n "$reported" ]; then
    echo "The test fails: a sanitizer reported in$reported (above)." >&2
    [ "$status" -eq 0 ] && status=1
fi
exit "$status"
