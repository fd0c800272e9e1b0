#include "platform/FileDialog.h"

#include "platform/DialogAnswerer.h"
#include "platform/FilePath.h"

#include <QFileInfo>
#include <optional>

namespace quorvel::platform {

FileDialog::FileDialog(Kind kind)
    : m_kind(kind),
      m_title(kind == Kind::Open ? QStringLiteral("Open") : QStringLiteral("Save As")) {}

QStringList FileDialog::nameFiltersOf(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        // A description that already names its patterns is shown as it is.
        filters << (description.endsWith(shown) ? description
                                                : QStringLiteral("%1 %2").arg(description, shown));
    }
    return filters;
}

void FileDialog::setFileName(const QString& fileName) {
    m_fileName = fileName;
    m_filePath = filePathOfName(fileName);
}

void FileDialog::setFilePath(const std::string& path) {
    m_fileName = fromFilePath(path);
    m_filePath = path;
}

FileDialogRequest FileDialog::request(QWidget* parent) const {
    FileDialogRequest shown;
    shown.save = m_kind == Kind::Save;
    shown.parent = parent;
    shown.title = m_title;
    shown.nameFilters = nameFiltersOf(m_filter);
    const QFileInfo name(m_fileName);
    // A bare name opens in the working folder; a path opens in its own folder.
    if (m_fileName.contains(u'/') || name.isAbsolute()) {
        shown.directory = folderOf(name);
    }
    shown.initialName = name.fileName();
    return shown;
}

bool FileDialog::execute(QWidget* parent) {
    const FileDialogRequest shown = request(parent);
    DialogAnswerer* answerer = DialogAnswerer::current();
    if (answerer == nullptr) {
        return runDialog(shown);
    }
    const std::optional<QString> answer = answerer->answerFileDialog(shown);
    if (!answer) {
        return false;
    }
    confirm(*answer);
    return true;
}

} // namespace quorvel::platform
