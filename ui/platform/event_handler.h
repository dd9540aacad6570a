#pragma once

#include "ui/platform/message_boxes.h"

#include <QObject>
#include <QWidget>

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace ui {

// Runs handler and returns the message of the exception that left it, if one did.
template <typename Handler> std::optional<std::string> FailureOf(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
        return std::nullopt;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown exception";
    }
}

// Runs an event handler of window and shows an exception that leaves it in the standard
// error box, so that none ever unwinds through Qt's own frames.
template <typename Handler> void RunEventHandler(QWidget* window, Handler&& handler) noexcept {
    if (const auto failure = FailureOf(std::forward<Handler>(handler))) {
        ShowErrorBox(window, *failure);
    }
}

// Connects signal of sender to handler of receiver, a widget, through RunEventHandler.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection ConnectEventHandler(Sender* sender, Signal signal, Receiver* receiver,
                                            void (Receiver::*handler)()) {
    return QObject::connect(sender, signal, receiver, [receiver, handler] {
        RunEventHandler(receiver->window(), [&] { (receiver->*handler)(); });
    });
}

} // namespace ui
