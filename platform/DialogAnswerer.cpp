#include "platform/DialogAnswerer.h"

#include <utility>

namespace quorvel::platform {

namespace {

DialogAnswerer*& inForce() {
    static DialogAnswerer* answerer = nullptr;
    return answerer;
}

} // namespace

DialogAnswerer* DialogAnswerer::current() {
    return inForce();
}

DialogAnswerer* DialogAnswerer::install(DialogAnswerer* answerer) {
    return std::exchange(inForce(), answerer);
}

} // namespace quorvel::platform
