/*
 * Marks a window to be left out of the taskbar and pager by editing its _NET_WM_STATE property
 * over Qt's own X connection, and tests whether an X display opens at all. The edit reads the
 * property's atoms, appends the missing ones and writes the whole list back, so states already
 * there survive. The display test runs before QApplication exists, so it opens and closes a
 * connection of its own.
 */
#include "x11.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace forms {
namespace {

struct StateAtoms {
    xcb_atom_t state, skipTaskbar, skipPager;
};

// Asked for once, in one round trip: the program keeps its one connection to the X server.
const StateAtoms &stateAtoms(xcb_connection_t *connection)
{
    static const StateAtoms atoms = [connection] {
        const std::array<const char *, 3> names{"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
                                                "_NET_WM_STATE_SKIP_PAGER"};
        std::array<xcb_intern_atom_cookie_t, 3> cookies{};
        // Only queues the requests; waiting for each reply here would cost three round trips.
        for (std::size_t i = 0; i < names.size(); ++i)
            cookies[i] = xcb_intern_atom(connection, 0,
                                         static_cast<uint16_t>(std::strlen(names[i])), names[i]);
        std::array<xcb_atom_t, 3> found{};
        for (std::size_t i = 0; i < names.size(); ++i) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            // A failed lookup becomes XCB_ATOM_NONE, and freeing its null reply does nothing.
            found[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            std::free(reply);
        }
        return StateAtoms{found[0], found[1], found[2]};
    }();
    return atoms;
}

std::vector<xcb_atom_t> atomList(xcb_connection_t *connection, xcb_window_t window,
                                 xcb_atom_t property)
{
    const auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<xcb_atom_t> atoms;
    // A property that is not set comes back with format 0 and gives an empty list.
    if (reply && reply->format == 32) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The length is in bytes and an atom takes 4, so 8 bytes give two atoms.
        atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return atoms;
}

} // namespace

void keepOutOfTaskbar(QWidget &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb" || !x11 || !x11->connection())
        return; // not on an X server: nothing to ask
    xcb_connection_t *connection = x11->connection();
    // winId() creates the native window if there is none yet.
    const auto native = static_cast<xcb_window_t>(window.winId());
    const StateAtoms &known = stateAtoms(connection);
    std::vector<xcb_atom_t> atoms = atomList(connection, native, known.state);
    // Adding only what is missing keeps the list from growing each time the window is shown.
    for (const xcb_atom_t atom : {known.skipTaskbar, known.skipPager}) {
        if (std::ranges::find(atoms, atom) == atoms.end())
            atoms.push_back(atom);
    }
    // Qt merges its own states into this property when it maps the window.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, known.state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(connection);
}

bool displayReachable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // An explicit platform choice outranks WAYLAND_DISPLAY; the prefix test also accepts xcb
    // followed by options.
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true; // another platform: Qt reports on it itself
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even on failure, so the error is asked for and the
    // object released either way.
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

} // namespace forms
