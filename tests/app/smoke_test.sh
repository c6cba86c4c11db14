#!/usr/bin/env bash
# Starts the real program on an X server (run it under xvfb-run), sees the Data Window, the Figure
# window and the splash window come up and the splash close by itself, then quits through
# File > Quit and expects exit code 0.
set -uo pipefail
binary=$1
export QT_QPA_PLATFORM=xcb

fail() {
    echo "smoke test: $*" >&2
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exit 1
}

"$binary" &
pid=$!

data=$(timeout 30 xdotool search --sync --onlyvisible --name '^Data Window$' | head -1)
[ -n "$data" ] || fail "no Data Window"
figure=$(timeout 10 xdotool search --sync --onlyvisible --name '^Figure$' | head -1)
[ -n "$figure" ] || fail "no Figure window"
splash=$(timeout 10 xdotool search --sync --onlyvisible --name '^Velmor$' | head -1)
[ -n "$splash" ] || fail "no splash window"
echo "Data Window $data, Figure $figure, splash $splash"

# The splash closes by itself after 3 seconds.
for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name '^Velmor$' >/dev/null || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Velmor$' >/dev/null && fail "the splash window stays open"
echo "splash closed by itself"

# File is the first menu on the bar; its third item is Quit (after the Open and Save submenus).
visibleWindows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
before=$(visibleWindows)
xdotool mousemove --window "$data" 18 9 click 1
# Wait for the menu to show (a slow machine may take a while), then choose Quit.
for _ in $(seq 1 100); do
    [ "$(visibleWindows)" -gt "$before" ] && break
    sleep 0.1
done
[ "$(visibleWindows)" -gt "$before" ] || fail "the File menu did not open"
sleep 0.2
xdotool key Down Down Down Return

for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running after File > Quit"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
echo "quit through File > Quit with exit code 0"
