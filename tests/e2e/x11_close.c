/* x11-close WINDOW: asks a top-level window to close the way a window manager does when
 * the user clicks its close box: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
 * WINDOW is an X window id, decimal or 0x hexadecimal (as xdotool and xwininfo print it).
 * Exit status: 0 sent, 1 bad use or no display, 2 the window does not take
 * WM_DELETE_WINDOW, 3 the window does not exist. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int windowMissing = 0;

static int onError(Display* display, XErrorEvent* error) {
  (void)display;
  if (error->error_code == BadWindow) windowMissing = 1;
  return 0;
}

static int takesDelete(Display* display, Window window, Atom deleteWindow) {
  Atom* protocols = NULL;
  int count = 0;
  int found = 0;
  if (!XGetWMProtocols(display, window, &protocols, &count)) return 0;
  for (int i = 0; i < count; ++i)
    if (protocols[i] == deleteWindow) found = 1;
  XFree(protocols);
  return found;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s WINDOW\n", argv[0]);
    return 1;
  }
  char* end = NULL;
  const unsigned long id = strtoul(argv[1], &end, 0);
  if (end == argv[1] || *end != '\0' || id == 0) {
    fprintf(stderr, "%s: not a window id: %s\n", argv[0], argv[1]);
    return 1;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "%s: cannot open display\n", argv[0]);
    return 1;
  }
  XSetErrorHandler(onError);
  const Window window = (Window)id;
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

  const int takes = takesDelete(display, window, deleteWindow);
  XSync(display, False);
  if (windowMissing) {
    fprintf(stderr, "%s: no window %s\n", argv[0], argv[1]);
    XCloseDisplay(display);
    return 3;
  }
  if (!takes) {
    fprintf(stderr, "%s: window %s does not take WM_DELETE_WINDOW\n", argv[0], argv[1]);
    XCloseDisplay(display);
    return 2;
  }

  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)deleteWindow;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  const int status = windowMissing ? 3 : 0;
  if (windowMissing) fprintf(stderr, "%s: no window %s\n", argv[0], argv[1]);
  XCloseDisplay(display);
  return status;
}
