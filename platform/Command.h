#pragma once

#include "platform/Application.h"

#include <QObject>

namespace quorvel::platform {

// Connects a signal to a command of the receiver, run through Application::runCommand so
// that a failing command ends in the error box without unwinding the toolkit's frames.
template <class Sender, class Signal, class Receiver>
QMetaObject::Connection connectCommand(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*command)()) {
    return QObject::connect(sender, signal, receiver, [receiver, command] {
        Application::runCommand([receiver, command] { (receiver->*command)(); });
    });
}

} // namespace quorvel::platform
