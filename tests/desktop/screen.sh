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
