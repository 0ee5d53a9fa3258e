// Watches a program's window from outside, through X events only: the
// damage that drawing causes tells when a frame reached the screen.
//
//   xprobe launch PROGRAM [ARG...]  starts PROGRAM and prints, once its first
//                                    frame shows the line at page row 430:
//                                    "<ms from exec to that frame> <window> <pid>"
//   xprobe frames WINDOW SCALE FILE  writes WINDOW's picture, and the one a
//                                    Right key then shows, to FILE (a frame
//                                    file, bench/window/frame_file.h, each
//                                    SCALE x SCALE block of the window one
//                                    pixel); types Left after it
//   xprobe keys WINDOW N             types N arrow keys (Right, Left, ...) into
//                                    WINDOW and prints the ms from each key
//                                    event to the first drawing it causes,
//                                    one per line
//   xprobe pair WINDOW_A WINDOW_B N  puts the two windows side by side and
//                                    types N arrow keys into each, in turn,
//                                    which goes first turning every two keys
//                                    (so each direction comes in both orders);
//                                    prints "<A ms> <B ms>" per turn
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "frame_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

Display* display;
int damageEvent;

struct Rect {
    int x, y, w, h;
};

Rect windowRect(Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(display, w, &a);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

bool overlaps(const XRectangle& a, const Rect& r) {
    return a.x < r.x + r.w && r.x < a.x + a.width && a.y < r.y + r.h && r.y < a.y + a.height;
}

// Damage to the whole screen, so drawing is seen from the very first frame
// on, before the window is even known.
void watchScreen() {
    int error;
    if (!XDamageQueryExtension(display, &damageEvent, &error)) {
        std::fprintf(stderr, "xprobe: the X server has no DAMAGE extension\n");
        std::exit(1);
    }
    XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
}

// The next drawing that touches r.
void awaitDamage(const Rect& r) {
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == damageEvent + XDamageNotify && overlaps(reinterpret_cast<XDamageNotifyEvent&>(e).area, r)) return;
    }
}

// True when the grey separator line of the first page is on the window:
// somewhere down its middle column, wherever the page is placed and however
// it is scaled.
bool showsSeparator(Window w, const Rect& r) {
    XImage* image = XGetImage(display, w, r.w / 2, 0, 1, r.h, AllPlanes, ZPixmap);
    if (!image) return false;
    bool grey = false;
    for (int y = 0; y < r.h && !grey; ++y) grey = (XGetPixel(image, 0, y) & 0xFFFFFF) == 0xAAAAAA;
    XDestroyImage(image);
    return grey;
}

// Windows may vanish between an event and the query about it (SDL replaces
// the window it first mapped when its renderer needs another visual).
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

int launch(char** command) {
    watchScreen();
    XSetErrorHandler(ignoreErrors);
    Clock::time_point start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execvp(command[0], command);
        _exit(127);
    }
    Window window = 0;
    Rect r{0, 0, 0, 0};
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == MapNotify && e.xmap.event == DefaultRootWindow(display)) {
            window = e.xmap.window;
            r = windowRect(window);
        } else if (e.type == UnmapNotify && e.xunmap.window == window) {
            window = 0;
        } else if (window && e.type == damageEvent + XDamageNotify &&
                   overlaps(reinterpret_cast<XDamageNotifyEvent&>(e).area, r)) {
            double ms = msSince(start);
            if (showsSeparator(window, r)) {
                std::printf("%.1f %lu %d\n", ms, window, pid);
                return 0;
            }
        }
    }
}

void drainEvents() {
    XSync(display, False);
    while (XPending(display)) {
        XEvent e;
        XNextEvent(display, &e);
    }
}

// The window's picture appended to f, its colours added to f's in the order
// they first appear; false when it is not made of SCALE x SCALE blocks of at
// most 16 colours in all.
bool addPicture(Window window, FrameFile& f, int& colours) {
    const Rect r = windowRect(window);
    if (r.w % f.scale || r.h % f.scale) return false;
    if (f.count == 0) {
        f.width = r.w / f.scale;
        f.height = r.h / f.scale;
    } else if (f.width != r.w / f.scale || f.height != r.h / f.scale) {
        return false;
    }
    XImage* image = XGetImage(display, window, 0, 0, r.w, r.h, AllPlanes, ZPixmap);
    if (!image) return false;
    bool ok = true;
    for (int y = 0; y < f.height && ok; ++y)
        for (int x = 0; x < f.width && ok; ++x) {
            const std::uint32_t rgb = XGetPixel(image, x * f.scale, y * f.scale) & 0xFFFFFF;
            for (int i = 0; i < f.scale * f.scale && ok; ++i)
                ok = (XGetPixel(image, x * f.scale + i % f.scale, y * f.scale + i / f.scale) & 0xFFFFFF) == rgb;
            int c = 0;
            while (c < colours && f.colour[c] != rgb) ++c;
            if (c == colours && (ok = colours < 16)) f.colour[colours++] = rgb;
            f.frames.push_back(static_cast<std::uint8_t>(c));
        }
    XDestroyImage(image);
    ++f.count;
    return ok;
}

// Types key and waits until what it draws has settled.
void typeAndSettle(Window window, KeySym key) {
    drainEvents();
    KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
    awaitDamage(windowRect(window));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    drainEvents();
}

int frames(Window window, int scale, const char* path) {
    watchScreen();
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    FrameFile f;
    f.scale = scale;
    int colours = 0;
    bool ok = addPicture(window, f, colours);
    typeAndSettle(window, XK_Right);
    ok = addPicture(window, f, colours) && ok;
    typeAndSettle(window, XK_Left);
    if (!ok) std::fprintf(stderr, "xprobe: the window is not %d x %d blocks of 16 colours at most\n", scale, scale);
    return ok && writeFrameFile(path, f) ? 0 : 1;
}

int keys(Window window, int count) {
    watchScreen();
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    Rect r = windowRect(window);
    KeyCode right = XKeysymToKeycode(display, XK_Right), left = XKeysymToKeycode(display, XK_Left);
    for (int i = 0; i < count; ++i) {
        KeyCode key = i % 2 ? left : right;
        drainEvents();
        Clock::time_point start = Clock::now();
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XFlush(display);
        awaitDamage(r);
        std::printf("%.3f\n", msSince(start));
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// Key event to the first drawing it causes in a window whose rectangle is r.
double timeKey(Window window, const Rect& r, KeyCode key) {
    // Focus first, and long enough before the key that its events are handled.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    drainEvents();
    Clock::time_point start = Clock::now();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XFlush(display);
    awaitDamage(r);
    const double ms = msSince(start);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ms;
}

// Both programs wait side by side, so that their keys take turns within the
// same moments of a busy machine.
int pair(Window a, Window b, int count) {
    watchScreen();
    XSetErrorHandler(ignoreErrors);
    XMoveWindow(display, a, 0, 0);
    XMoveWindow(display, b, windowRect(a).w, 0);
    // The pointer below both, so that neither shows what is under it.
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 0, DisplayHeight(display, DefaultScreen(display)) - 1);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    drainEvents();
    const Rect ra = windowRect(a), rb = windowRect(b);
    if (ra.x + ra.w > rb.x) {
        std::fprintf(stderr, "xprobe: the screen is too narrow for both windows side by side\n");
        return 1;
    }
    KeyCode right = XKeysymToKeycode(display, XK_Right), left = XKeysymToKeycode(display, XK_Left);
    for (int i = 0; i < count; ++i) {
        const KeyCode key = i % 2 ? left : right;
        double msA, msB;
        if (i % 4 < 2) {
            msA = timeKey(a, ra, key);
            msB = timeKey(b, rb, key);
        } else {
            msB = timeKey(b, rb, key);
            msA = timeKey(a, ra, key);
        }
        std::printf("%.3f %.3f\n", msA, msB);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xprobe: cannot open the display\n");
        return 1;
    }
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "launch" && argc > 2) return launch(argv + 2);
    if (mode == "frames" && argc == 5) return frames(std::stoul(argv[2]), std::atoi(argv[3]), argv[4]);
    if (mode == "keys" && argc == 4) return keys(std::stoul(argv[2]), std::atoi(argv[3]));
    if (mode == "pair" && argc == 5) return pair(std::stoul(argv[2]), std::stoul(argv[3]), std::atoi(argv[4]));
    std::fprintf(stderr, "usage: xprobe launch PROGRAM [ARG...] | xprobe frames WINDOW SCALE FILE | xprobe keys WINDOW N |\n"
                         "       xprobe pair WINDOW_A WINDOW_B N\n");
    return 2;
}
