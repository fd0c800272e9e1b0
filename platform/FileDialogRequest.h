#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace quorvel::platform {

// What a file dialog shows when it opens, as a DialogAnswerer is asked it.
struct FileDialogRequest {
    bool save = false;
    QPointer<QWidget> parent;
    QString title;
    QStringList nameFilters;
    QString directory; // empty: the working folder
    QString initialName;
};

} // namespace quorvel::platform
