// Starts a program and prints the milliseconds from its start until the X server maps a
// top-level window of it whose title holds a given text; then ends the program.
//   vz_map_timer [--title TEXT] [--timeout SECONDS] -- PROGRAM [ARGUMENTS...]
// Meant for a display without a window manager (Xvfb), where a program's windows are
// children of the root window and are mapped by the program itself.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }  // a window gone before it was asked

std::string titleOf(Display* display, Window window) {
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &items,
                         &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), items);
    XFree(data);
  }
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
      title = name;
      XFree(name);
    }
  }
  return title;
}

int usage(const char* self) {
  std::fprintf(stderr, "usage: %s [--title TEXT] [--timeout SECONDS] -- PROGRAM [ARGUMENTS...]\n",
               self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string wanted;
  double timeoutMs = 30000;
  int i = 1;
  for (; i < argc; ++i) {
    if (std::strcmp(argv[i], "--title") == 0 && i + 1 < argc) {
      wanted = argv[++i];
    } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      timeoutMs = std::atof(argv[++i]) * 1000;
    } else if (std::strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    } else {
      return usage(argv[0]);
    }
  }
  if (i >= argc) return usage(argv[0]);

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "vz_map_timer: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(ignoreErrors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const double start = nowMs();
  const pid_t child = fork();
  if (child == 0) {
    close(ConnectionNumber(display));
    execvp(argv[i], argv + i);
    _exit(127);
  }
  if (child < 0) {
    std::perror("fork");
    return 2;
  }

  double mapped = -1;
  const int fd = ConnectionNumber(display);
  while (mapped < 0) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify || event.xmap.override_redirect) continue;
      if (wanted.empty() || titleOf(display, event.xmap.window).find(wanted) != std::string::npos) {
        mapped = nowMs();
        break;
      }
    }
    if (mapped >= 0) break;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "vz_map_timer: %s ended before its window was mapped\n", argv[i]);
      return 1;
    }
    const double left = start + timeoutMs - nowMs();
    if (left <= 0) {
      std::fprintf(stderr, "vz_map_timer: no window of %s mapped in time\n", argv[i]);
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      return 1;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval wait{0, 20000};  // wakes now and then to see whether the program ended
    select(fd + 1, &readable, nullptr, nullptr, &wait);
  }
  std::printf("%.3f\n", mapped - start);
  std::fflush(stdout);
  kill(child, SIGTERM);
  int status = 0;
  for (int tries = 0; tries < 200 && waitpid(child, &status, WNOHANG) == 0; ++tries) usleep(10000);
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  XCloseDisplay(display);
  return 0;
}
