#!/bin/sh
# with-xvfb.sh <width>x<height>x<depth> <program> [arguments...]: runs the program on an X server
# of its own (Xvfb, one screen of that size), started for it and ended with it; the exit status is
# the program's.
#
# Not xvfb-run -a: it takes the first display number without a lock file and tries it, so servers
# started in the same moment try the same numbers, and after ten numbers lost so it runs the
# program anyway, on a display it never started (someone else's, or none). Here the server takes
# a free display itself (-displayfd) and tells its number once it accepts connections. -noreset:
# a server that resets when its last client leaves drops the clients still connecting in that
# moment (a window manager starting while a probe of the screen ends).
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX") || exit 1
server=
end() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap end EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# One cookie for any display number (family "wild", no number): the number is known only once the
# server runs, and the server reads its cookies when it starts.
touch "$dir/auth"
protocol=$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')
printf 'ffff 0000  0000  0012 %s 0010 %s\n' "$protocol" "$(mcookie)" | xauth -q -f "$dir/auth" nmerge - || exit 1

mkfifo "$dir/display" || exit 1
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -auth "$dir/auth" 3>"$dir/display" >"$dir/log" 2>&1 &
server=$!
# The server writes its number when it is ready; a server that ends first closes the pipe unsaid.
number=
read -r number <"$dir/display"
if [ -z "$number" ]; then
    echo "with-xvfb.sh: Xvfb did not start; it said:" >&2
    cat "$dir/log" >&2
    exit 1
fi

DISPLAY=:$number XAUTHORITY=$dir/auth "$@"
