# Sourced by the desktop checks that look at a real screen.

# window_on_screen SHOT.png COMMAND...: takes screenshots with COMMAND (which writes SHOT.png) until
# the quiz window's sky blue, (166, 202, 240), covers a good part of the screen, for about twenty
# seconds at most: its first paint decodes the pictures, which takes a moment on a slow machine.
window_on_screen() {
    shot=$1
    shift
    share=0
    for _ in $(seq 40); do
        rm -f "$shot"
        "$@" && [ -s "$shot" ] || break
        share=$(convert "$shot" -alpha off -fill black +opaque "rgb(166,202,240)" -fill white \
            -opaque "rgb(166,202,240)" -format "%[fx:mean]" info:)
        awk -v s="$share" 'BEGIN {exit !(s > 0.05)}' && break
        sleep 0.5
    done
    echo "sky-blue share of the screen: $share"
    awk -v s="$share" 'BEGIN {exit !(s > 0.05)}'
}

# xvfb_start DIR: an Xvfb of this machine's, which picks a free display number itself and writes
# it to DIR/display once it is ready; sets $display and $xvfb (its process), or ends the check.
# Without -noreset the server resets when its last client leaves, and a program started at that
# moment finds no display.
xvfb_start() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$1/display" >"$1/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 300); do [ -s "$1/display" ] && break; sleep 0.1; done
    display=:$(cat "$1/display")
    [ "$display" != : ] || { cat "$1/xvfb.log"; echo "FAIL Xvfb did not start"; exit 1; }
}
