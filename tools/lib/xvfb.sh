# shellcheck shell=bash
# An X server of the script's own (Xvfb, no window manager), on a display number that Xvfb
# picks itself, so that runs side by side do not meet. Sourced by the scripts that need one.
#   vz_start_xvfb WORK_DIR [XVFB_ARGUMENTS...]   starts it and exports DISPLAY; WORK_DIR is a
#                                                folder of the caller's for the display number
#   vz_stop_xvfb                                 ends it, if one was started
vz_xvfb_pid=

vz_start_xvfb() {
  local work=$1 number
  shift
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset "$@" >/dev/null 2>&1 &
  vz_xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  if [ ! -s "$work/display" ]; then
    echo "${0##*/}: Xvfb did not start" >&2
    return 1
  fi
  number=$(head -n1 "$work/display")
  export DISPLAY=":$number"
}

vz_stop_xvfb() {
  [ -n "$vz_xvfb_pid" ] || return 0
  kill "$vz_xvfb_pid" 2>/dev/null || true
  wait "$vz_xvfb_pid" 2>/dev/null || true
  vz_xvfb_pid=
}
