/* x11-watch: prints, one line each and at once, what happens to the top-level windows that
 * are made from now on, and to their children:
 *     create WINDOW HEIGHT        map WINDOW        configure WINDOW HEIGHT
 * An event may be told twice, through the window and through its parent.
 * WINDOW in decimal, as xdotool prints it. Runs until it is ended. Exit status 1:
 * no display. */
#include <X11/Xlib.h>
#include <stdio.h>

static int ignoreErrors(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;  /* a window gone before it could be watched */
  return 0;
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "x11-watch: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignoreErrors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case CreateNotify:
        /* Its own events from now on, and its children's, which a window manager's frame
         * has: whichever selection comes too late to see the map, the other sees it. */
        XSelectInput(display, event.xcreatewindow.window,
                     StructureNotifyMask | SubstructureNotifyMask);
        printf("create %lu %d\n", event.xcreatewindow.window, event.xcreatewindow.height);
        break;
      case MapNotify:
        printf("map %lu\n", event.xmap.window);
        break;
      case ConfigureNotify:
        printf("configure %lu %d\n", event.xconfigure.window, event.xconfigure.height);
        break;
      default:
        break;
    }
    fflush(stdout);
  }
}
