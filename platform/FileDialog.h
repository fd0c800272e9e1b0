#pragma once

#include "platform/FileDialogRequest.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace quorvel::platform {

// The open-file and save-file dialog components: a filter in the class library's form,
// a file name that starts as the initial name and after each confirmed showing holds
// the full path chosen, so the next showing opens with it. It never asks before
// overwriting, accepts names of files that do not exist and has no read-only box.
class FileDialog {
public:
    enum class Kind { Open, Save };

    explicit FileDialog(Kind kind);

    // "Description|Pattern[|Description|Pattern...]", patterns separated by ';'.
    void setFilter(const QString& filter) { m_filter = filter; }

    void setFileName(const QString& fileName) { m_fileName = fileName; }
    QString fileName() const { return m_fileName; }

    // Shows the dialog modally; true when the user confirmed a name, now in fileName().
    // While a FileDialogTestGuard lives, the guard answers instead.
    bool execute(QWidget* parent);

    // The toolkit's name filters for a filter in the class library's form:
    // "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)".
    static QStringList nameFiltersOf(const QString& filter);

private:
    FileDialogRequest request(QWidget* parent) const;
    bool runDialog(const FileDialogRequest& request);

    Kind m_kind;
    QString m_title;
    QString m_filter;
    QString m_fileName;
};

} // namespace quorvel::platform
