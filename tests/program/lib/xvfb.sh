# A private Xvfb server for a test's real window. start_xvfb DIR WxH starts one on a free display
# number (-displayfd writes it once the server is ready), sets `xvfb` to its pid for the test's
# cleanup and `xvfb_display` to its display, and returns 1 if it does not come up (its output is
# in DIR/xvfb.err).
start_xvfb() {
    local dir=$1 size=$2
    exec 3>"$dir/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >"$dir/xvfb.err" 2>&1 &
    xvfb=$!
    for _ in $(seq 1 100); do
        [ -s "$dir/display" ] && break
        sleep 0.05
    done
    [ -s "$dir/display" ] || return 1
    xvfb_display=":$(tr -d '\n' <"$dir/display")"
}
