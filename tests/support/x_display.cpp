/*
 * Watches the X server's root window for newly mapped children and sends windows close requests,
 * over one xcb connection held for the object's life. The constructor subscribes to the root's
 * events, and AwaitMappedWindow takes them from the connection's queue. A window it returns can go
 * to AskToClose. Requests that wait for no reply are flushed, as xcb would otherwise keep them
 * buffered.
 */
#include "tests/support/x_display.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include <poll.h>

namespace testing_support {
namespace {

template <typename Reply> using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace

TXDisplay::TXDisplay()
    : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot connect to the X server in DISPLAY");
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection_);
}

TXDisplay::~TXDisplay() {
    xcb_disconnect(connection_);
}

std::optional<TXDisplay::Window> TXDisplay::AwaitMappedWindow(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        while (XReply<xcb_generic_event_t> event{xcb_poll_for_event(connection_), &std::free}) {
            // The top bit marks an event that a client sent with SendEvent; masked off, 0x93
            // counts as a map notify (0x13) too.
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
                if (mapped->event == root_) {
                    return mapped->window;
                }
            }
        }
        // Waits at most 5 ms at a time, so the deadline is checked again even when no event comes.
        pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&ready, 1, 5);
    }
    return std::nullopt;
}

void TXDisplay::AskToClose(Window window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask, the server delivers the message to the client that created the
    // window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

std::uint32_t TXDisplay::Atom(const char* name) {
    // The 0 for only_if_exists makes the server create an unknown name, so a null reply means the
    // request itself failed.
    const XReply<xcb_intern_atom_reply_t> reply{
        xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free};
    if (!reply) {
        throw std::runtime_error(std::string("the X server has no atom ") + name);
    }
    return reply->atom;
}

} // namespace testing_support
