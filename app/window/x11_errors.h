#pragma once

namespace window {

// On X11: SDL wakes its waiting event loop by sending an event to the window
// over a second connection. One still on its way when the window is
// destroyed at the end comes back as an error that Xlib's handling would turn
// into exit status 1 after a clean quit; such errors are let pass. Called
// again before SDL quits, as SDL puts back handlers of its own on the way.
void tolerateLateWakeups();

}  // namespace window
