#!/bin/sh
# with-window-manager.sh <program> [arguments...]: runs the program on the X server of DISPLAY
# under a window manager (openbox), which is started for it, waited for until it manages the
# screen, and ended with it.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ] || ! kill -0 $wm 2>/dev/null; then
        echo "with-window-manager.sh: openbox did not start" >&2
        exit 1
    fi
    sleep 0.1
done
"$@"
