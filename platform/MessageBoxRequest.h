#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace quorvel::platform {

// What a message box shows: its owner window (none for a box of the whole program),
// caption, text and icon. Shown, it has the one button OK; asked, Yes and No.
struct MessageBoxRequest {
    enum class Icon { None, Error };

    QPointer<QWidget> owner;
    QString caption;
    QString text;
    Icon icon = Icon::None;
};

} // namespace quorvel::platform
