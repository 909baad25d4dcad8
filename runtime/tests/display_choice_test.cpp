// The platform the program asks Qt for, and the line it prints when no display opens.
#include <gtest/gtest.h>

#include "qt/display_choice.h"

namespace {

using rt::qt::DisplayEnvironment;
using rt::qt::PluginTrouble;

// The rows fix the order of precedence: a platform the user names wins, then a DISPLAY gives xcb
// even beside a Wayland display, then a Wayland display alone gives wayland. With none of them the
// result is empty.
TEST(DisplayChoice, X11WhereAnXServerIsNamedAndTheUsersChoiceAlways) {
  const struct {
    DisplayEnvironment env;
    const char* chosen;
  } cases[] = {
      {{"", ":0", "wayland-0", "/run/user/1"}, "xcb"},  // a Wayland session with XWayland
      {{"", ":0", "", ""}, "xcb"},
      {{"", "", "wayland-0", "/run/user/1"}, "wayland"},
      {{"wayland", ":0", "wayland-0", "/run/user/1"}, "wayland"},
      {{"offscreen", "", "", ""}, "offscreen"},
      {{"", "", "", ""}, ""},  // Qt's own choice, which fails and says so
  };
  for (const auto& c : cases)
    EXPECT_EQ(rt::qt::preferredPlatform(c.env), c.chosen)
        << "DISPLAY=" << c.env.display << " WAYLAND_DISPLAY=" << c.env.waylandDisplay;
}

// A bare name is joined to the runtime folder, and an empty name counts as wayland-0. A name that
// is itself an absolute path is used as it stands, without the folder.
TEST(DisplayChoice, TheWaylandSocketIsInTheRuntimeFolderUnlessItsPathIsGiven) {
  EXPECT_EQ(rt::qt::waylandSocketPath({"", "", "wl-1", "/run/user/1"}), "/run/user/1/wl-1");
  EXPECT_EQ(rt::qt::waylandSocketPath({"", "", "", "/run/user/1"}), "/run/user/1/wayland-0");
  EXPECT_EQ(rt::qt::waylandSocketPath({"", "", "/tmp/wl", "/run/user/1"}), "/tmp/wl");
}

// A missing plugin is reported as such even when DISPLAY is set, as the "nada" row shows.
// Otherwise the plugin decides what is named: the X display for xcb, the Wayland display for
// wayland and wayland-egl, and the plugin itself for others such as eglfs.
TEST(DisplayChoice, OneLineNamesTheDisplayOrTheMissingPlugin) {
  const struct {
    DisplayEnvironment env;
    // Given apart from the environment, because the user may have named no platform: the second
    // row has an empty choice and still fails in xcb.
    const char* plugin;
    PluginTrouble trouble;
    const char* line;
  } cases[] = {
      {{"", ":99", "", ""}, "xcb", PluginTrouble::CouldNotConnect,
       "vavize: no se pudo abrir la pantalla \":99\""},
      {{"", "", "", ""}, "xcb", PluginTrouble::CouldNotConnect,
       "vavize: no se pudo abrir la pantalla: la variable DISPLAY no está definida"},
      {{"wayland", "", "wl-9", "/run/user/1"}, "wayland", PluginTrouble::CouldNotConnect,
       "vavize: no se pudo abrir la pantalla Wayland \"wl-9\""},
      {{"wayland-egl", "", "", ""}, "wayland-egl", PluginTrouble::CouldNotConnect,
       "vavize: no se pudo abrir la pantalla Wayland \"wayland-0\""},
      {{"nada", ":0", "", ""}, "nada", PluginTrouble::Missing,
       "vavize: no se pudo abrir la pantalla: falta el complemento de plataforma \"nada\" de Qt"},
      {{"eglfs", "", "", ""}, "eglfs", PluginTrouble::CouldNotConnect,
       "vavize: no se pudo abrir la pantalla del complemento de plataforma \"eglfs\" de Qt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rt::qt::noDisplayLine("vavize", c.env, c.plugin, c.trouble), c.line);
}

}  // namespace
