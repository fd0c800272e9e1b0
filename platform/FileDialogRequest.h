#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace quorvel::platform {

// What a file dialog showed when it opened: kept for tests, which answer the dialog
// without it ever appearing.
struct FileDialogRequest {
    bool save = false;
    QPointer<QWidget> parent;
    QString title;
    QStringList nameFilters;
    QString directory; // empty: the working folder
    QString initialName;
};

} // namespace quorvel::platform
