/*
 * Puts an Xlib error handler in front of the one in place, dropping one kind of error and handing
 * on the others.
 */
#include "app/window/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace window {

namespace {

XErrorHandler earlier = nullptr;

int passLateWakeups(Display* d, XErrorEvent* e) {
    if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
    return earlier ? earlier(d, e) : 0;
}

}  // namespace

void tolerateLateWakeups() {
    XErrorHandler previous = XSetErrorHandler(passLateWakeups);
    // When called twice in a row, previous is passLateWakeups itself; kept as earlier, it would
    // call itself without end.
    if (previous != passLateWakeups) earlier = previous;
}

}  // namespace window
