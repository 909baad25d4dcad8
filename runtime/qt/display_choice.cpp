/*
 * Takes one snapshot of the display variables; the other functions work out the platform, the
 * Wayland socket and the error line from it and their arguments, without reading the environment
 * again.
 */
#include "qt/display_choice.h"

#include <cstdlib>

namespace rt::qt {
namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  // getenv gives null for an unset variable, from which no std::string may be built; unset and
  // empty look alike to callers.
  return value ? value : "";
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

DisplayEnvironment DisplayEnvironment::ofThisProcess() {
  return {variable("QT_QPA_PLATFORM"), variable("DISPLAY"), variable("WAYLAND_DISPLAY"),
          variable("XDG_RUNTIME_DIR")};
}

std::string preferredPlatform(const DisplayEnvironment& env) {
  if (!env.platform.empty()) return env.platform;
  if (!env.display.empty()) return "xcb";
  if (!env.waylandDisplay.empty()) return "wayland";
  return "";
}

std::string waylandDisplayName(const DisplayEnvironment& env) {
  return env.waylandDisplay.empty() ? "wayland-0" : env.waylandDisplay;
}

std::string waylandSocketPath(const DisplayEnvironment& env) {
  const std::string name = waylandDisplayName(env);
  // The wayland-0 default keeps the name from being empty, so front() is valid. An absolute name
  // is already the path; otherwise "/run/user/1000" and "wayland-1" give
  // "/run/user/1000/wayland-1".
  if (name.front() == '/' || env.runtimeDir.empty()) return name;
  return env.runtimeDir + "/" + name;
}

std::string noDisplayLine(std::string_view program, const DisplayEnvironment& env,
                          std::string_view plugin, PluginTrouble trouble) {
  std::string line = std::string(program) + ": no se pudo abrir la pantalla";
  // Tested before the display names, since a missing plugin is the trouble whatever they hold.
  if (trouble == PluginTrouble::Missing)
    return line + ": falta el complemento de plataforma " + quoted(plugin) + " de Qt";
  if (plugin == "xcb")
    return env.display.empty() ? line + ": la variable DISPLAY no está definida"
                               : line + " " + quoted(env.display);
  if (plugin.starts_with("wayland")) return line + " Wayland " + quoted(waylandDisplayName(env));
  return line + " del complemento de plataforma " + quoted(plugin) + " de Qt";
}

}  // namespace rt::qt
