#!/bin/sh
# with-window-manager.sh <program> [arguments...]: runs the program on the X server of DISPLAY
# under a window manager (openbox), which is started for it, waited for until it manages the
# screen, and ended with it. When the program fails, what openbox said is shown after it.
# The server must not reset when its last client leaves (with-xvfb.sh starts it so): each probe
# below is such a client, and a reset drops openbox when it is still connecting.
log=$(mktemp)
openbox --sm-disable >"$log" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -f "$log"' EXIT

# Openbox announces itself on the root window first and loads its theme and sets up its lists of
# windows after that: the program starts once the last of these is there.
ready() {
    props=$(xprop -root _OB_THEME _NET_CLIENT_LIST_STACKING 2>/dev/null) || return 1
    printf '%s\n' "$props" | grep -q '^_OB_THEME(' && ! printf '%s\n' "$props" | grep -q 'not found'
}
tries=0
until ready; do
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ] || ! kill -0 $wm 2>/dev/null; then
        echo "with-window-manager.sh: openbox did not start" >&2
        cat "$log" >&2
        exit 1
    fi
    sleep 0.1
done

"$@"
status=$?
if [ "$status" -ne 0 ]; then
    if kill -0 $wm 2>/dev/null; then
        echo "with-window-manager.sh: openbox was still running; it said:" >&2
    else
        echo "with-window-manager.sh: openbox had ended; it said:" >&2
    fi
    cat "$log" >&2
fi
exit "$status"
