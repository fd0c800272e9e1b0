#pragma once

#include "platform/FileDialogRequest.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>

class QFileInfo;

namespace quorvel::platform {

// The open-file and save-file dialog components: a filter in the class library's form,
// a file name that starts as the initial name and after each confirmed showing holds
// the full path chosen, so the next showing opens with it. It never asks before
// overwriting, accepts names of files that do not exist and has no read-only box. The
// name is held twice: as the toolkit shows it, and as the file's path for the table
// core (see FilePath.h), which on Linux need not be the same.
//
// What is shown is each system's (FileDialog_posix.cpp, FileDialog_win.cpp): on Windows
// the system's own dialog, on Linux the toolkit's. Neither leaves settings of the
// program's behind: the system's dialog keeps its own history, as for every program.
class FileDialog {
public:
    enum class Kind { Open, Save };

    explicit FileDialog(Kind kind);

    // "Description|Pattern[|Description|Pattern...]", patterns separated by ';'.
    void setFilter(const QString& filter) { m_filter = filter; }

    void setFileName(const QString& fileName);
    QString fileName() const { return m_fileName; }
    // The same given as the file's path, as though it were confirmed in the dialog.
    void setFilePath(const std::string& path);
    // The file the name stands for; std::nullopt when the dialog showed several of its
    // folder's names alike (see filePathOfName) and the name cannot tell which.
    const std::optional<std::string>& filePath() const { return m_filePath; }

    // Shows the dialog modally; true when the user confirmed a name, now in fileName()
    // and filePath().
    // While a DialogAnswerer is set, it answers instead.
    bool execute(QWidget* parent);

    // The toolkit's name filters for a filter in the class library's form:
    // "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)".
    static QStringList nameFiltersOf(const QString& filter);

private:
    FileDialogRequest request(QWidget* parent) const;
    // The folder a showing opens in for a name that holds a path.
    static QString folderOf(const QFileInfo& name);
    // Shows the system's dialog for request; true when the user confirmed a name.
    bool runDialog(const FileDialogRequest& request);
    // Takes the name the user confirmed, made absolute.
    void confirm(const QString& chosen);

    Kind m_kind;
    QString m_title;
    QString m_filter;
    QString m_fileName;
    std::optional<std::string> m_filePath;
};

} // namespace quorvel::platform
