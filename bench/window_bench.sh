# Shared by the window benchmarks (sourced): checks that the app is built
# and the tools are there, makes a work folder, and starts a private Xvfb of
# WIDTH x HEIGHT that is stopped, with APP_PID if set, when the script ends.
#   start_window_bench WIDTH HEIGHT TOOL...
start_window_bench() {
  local width=$1 height=$2
  shift 2
  app=${BUILD_DIR:-build}/app/multiplos
  [ -x "$app" ] || { echo "missing $app: build first" >&2; exit 1; }
  for tool in Xvfb "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
  done
  work=$(mktemp -d)
  Xvfb ":$((200 + RANDOM % 500))" -screen 0 "${width}x${height}x24" -nolisten tcp -displayfd 3 3>"$work/display" \
    >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill ${app_pid:-} $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  while [ ! -s "$work/display" ]; do sleep 0.05; done
  export DISPLAY=:$(cat "$work/display") SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
}
