// Test helper: asks an X11 window to close, as a window manager's close box does.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Exit codes: 2 for wrong arguments, 1 when there is no display or the send fails, 0 once the
// event is sent.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: send_close WINDOW_ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "send_close: cannot open display\n");
    return 1;
  }
  // Base 0 accepts the window id in decimal or as 0x hex.
  const Window window = Window(std::strtoul(argv[1], nullptr, 0));
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // The close request follows the WM_PROTOCOLS convention, with WM_DELETE_WINDOW in the first data
  // word and the time in the second.
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  // A nonzero status only means the event was sent, not that the window closed.
  return sent != 0 ? 0 : 1;
}
