# shellcheck shell=bash
# Wine as the tests and the benchmarks run it. Sourced by the scripts that run Wine.
#   vz_wine_environment       quiet Wine, no offers to install Mono or Gecko
#   vz_wine_prefix PREFIX     makes PREFIX a fresh Wine prefix, copied from a prepared one
#                             (preparing takes seconds; it is done once and kept in
#                             $VZ_WINE_TEMPLATE); drive D: is left unmapped
vz_wine_environment() {
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  unset WINEARCH WINESERVER
}

# The prepared prefix: booted once, with Wine's own fonts among the system's fonts (Wine
# does not find them by itself here; Marlett draws the title bar's buttons), and with Wine
# managing and framing the windows itself: the tests run without a window manager, which
# Wine would otherwise wait for whenever a window is hidden.
_vz_prepare_wine_template() {
  local template=$1 fresh="$1.new.$$" font setting
  rm -rf "$fresh"
  WINEPREFIX="$fresh" wineboot -i >/dev/null 2>&1
  if [ -d /usr/share/wine/fonts ]; then
    for font in /usr/share/wine/fonts/*; do
      [ -e "$fresh/drive_c/windows/Fonts/${font##*/}" ] || ln -s "$font" "$fresh/drive_c/windows/Fonts/"
    done
  fi
  for setting in Decorated Managed; do
    WINEPREFIX="$fresh" wine reg add 'HKCU\Software\Wine\X11 Driver' /v "$setting" /d N /f \
      >/dev/null 2>&1
  done
  WINEPREFIX="$fresh" wineserver -w
  rm -f "$fresh/dosdevices/d:"
  touch "$fresh/.vavize-ready"
  mv "$fresh" "$template"
}

vz_wine_prefix() {
  local prefix=$1 wine_version template
  # Named after Wine's version and after the way it is prepared (raise the 2 when changing
  # _vz_prepare_wine_template), so that no stale one is taken.
  wine_version=$(wine --version 2>/dev/null || echo unknown)
  template=${VZ_WINE_TEMPLATE:-${TMPDIR:-/tmp}/vavize-wine-prefix-2-$(id -u)-${wine_version//[^A-Za-z0-9.]/_}}
  if [ ! -e "$template/.vavize-ready" ]; then
    mkdir -p "$(dirname "$template")"
    (
      flock 9
      [ -e "$template/.vavize-ready" ] || { rm -rf "$template"; _vz_prepare_wine_template "$template"; }
    ) 9>"$template.lock"
  fi

  # The prepared prefix holds half a gigabyte of system files that nothing writes: those are
  # shared by hard links; the registry and every other file are copies of its own.
  cp -al "$template" "$prefix"
  find "$prefix" -type f ! -path "$prefix/drive_c/windows/system32/*" \
    ! -path "$prefix/drive_c/windows/syswow64/*" ! -path "$prefix/drive_c/windows/winsxs/*" \
    -print0 |
    while IFS= read -r -d '' file; do
      cp --remove-destination "$template/${file#"$prefix"/}" "$file"
    done
}
