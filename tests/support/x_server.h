// An Xvfb server on a free display, and a client connection to it for acting
// as the user would on the launcher's window (only where the X11 client
// library is there: KRV_HAVE_X11).
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/started_program.h"

namespace test_support {

// Closing a window, typing into it; the server ends with the object.
class XServer {
  public:
    XServer()
        : server_("/usr/bin/Xvfb",
                  {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"}, -1, {}) {
        // The server picks a free display and writes its number on stdout
        // (on stderr it complains about each display that is taken).
        if (!server_.wait_for_out("\n", 30)) return;
        const std::string number = server_.out_so_far();
        name_ = ':' + number.substr(0, number.find('\n'));
        display_ = XOpenDisplay(name_.c_str());
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() {
        if (display_ != nullptr) XCloseDisplay(display_);
        server_.send(SIGTERM);
    }
    bool running() const { return display_ != nullptr; }
    // The launcher's environment for a window on this server.
    std::vector<std::string> environment() const {
        return {"DISPLAY=" + name_, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
                // SDL's X11 video leaves its D-Bus connection to the end of
                // the process, which a sanitized build reports as a leak.
                "ASAN_OPTIONS=detect_leaks=0"};
    }

    // The top-level windows titled `title`.
    std::vector<Window> windows(const char* title) const {
        std::vector<Window> found;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count; ++i) {
            char* name = nullptr;
            if (XFetchName(display_, children[i], &name) && name != nullptr) {
                if (std::strcmp(name, title) == 0) found.push_back(children[i]);
                XFree(name);
            }
        }
        if (children != nullptr) XFree(children);
        return found;
    }

    // Asks each window to close, as a window manager does for the close
    // button: a WM_DELETE_WINDOW message. False if there is none.
    bool close(const std::vector<Window>& targets) const {
        for (Window w : targets) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = w;
            event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] =
                static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display_, w, False, NoEventMask, &event);
        }
        XFlush(display_);
        return !targets.empty();
    }

    // Gives the keys that type `a` and `b` each other's characters, as
    // another layout has them (the German Y and Z).
    void swap_keys(KeySym a, KeySym b) const {
        const KeyCode codes[] = {XKeysymToKeycode(display_, a), XKeysymToKeycode(display_, b)};
        int per_code = 0;
        KeySym* a_syms = XGetKeyboardMapping(display_, codes[0], 1, &per_code);
        KeySym* b_syms = XGetKeyboardMapping(display_, codes[1], 1, &per_code);
        XChangeKeyboardMapping(display_, codes[0], per_code, b_syms, 1);
        XChangeKeyboardMapping(display_, codes[1], per_code, a_syms, 1);
        XFree(a_syms);
        XFree(b_syms);
        XSync(display_, False);
    }

    // Presses the keys in order, then lets them go in reverse order.
    void type(Window target, const std::vector<KeySym>& chord) const {
        for (std::size_t i = 0; i < 2 * chord.size(); ++i) {
            const bool press = i < chord.size();
            const KeySym key = press ? chord[i] : chord[2 * chord.size() - 1 - i];
            XEvent event{};
            event.xkey.type = press ? KeyPress : KeyRelease;
            event.xkey.display = display_;
            event.xkey.window = target;
            event.xkey.root = DefaultRootWindow(display_);
            event.xkey.keycode = XKeysymToKeycode(display_, key);
            event.xkey.same_screen = True;
            XSendEvent(display_, target, True, press ? KeyPressMask : KeyReleaseMask, &event);
        }
        XFlush(display_);
    }

  private:
    StartedProgram server_;
    std::string name_;
    Display* display_ = nullptr;
};

}  // namespace test_support
