// Which of Qt's platforms shows the program's window, and the one line that says so when
// none can: the parts that depend only on the environment.
#pragma once

#include <string>
#include <string_view>

namespace rt::qt {

// The environment variables that pick a display; empty where unset.
struct DisplayEnvironment {
  std::string platform;        // QT_QPA_PLATFORM
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string runtimeDir;      // XDG_RUNTIME_DIR

  static DisplayEnvironment ofThisProcess();
};

// The platform to ask Qt for when the user has not named one: X11 wherever an X server is
// named (on a Wayland session that is XWayland), since only there does the window stand
// where it is meant to; Wayland where only a compositor is named. Empty: Qt's own choice.
std::string preferredPlatform(const DisplayEnvironment& env);

// The Wayland display that the wayland platform would connect to, and its socket.
std::string waylandDisplayName(const DisplayEnvironment& env);
std::string waylandSocketPath(const DisplayEnvironment& env);

enum class PluginTrouble { Missing, CouldNotConnect };

// One line, without its line end: why no display could be opened, naming the display or
// the missing plugin. `plugin` is the platform that Qt tried.
std::string noDisplayLine(std::string_view program, const DisplayEnvironment& env,
                          std::string_view plugin, PluginTrouble trouble);

}  // namespace rt::qt
