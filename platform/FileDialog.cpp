#include "platform/FileDialog.h"

#include "platform/FileDialogTestGuard.h"

#include <QFileDialog>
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

FileDialogRequest FileDialog::request(QWidget* parent) const {
    FileDialogRequest shown;
    shown.save = m_kind == Kind::Save;
    shown.parent = parent;
    shown.title = m_title;
    shown.nameFilters = nameFiltersOf(m_filter);
    const QFileInfo name(m_fileName);
    // A bare name opens in the working folder; a path opens in its own folder.
    if (m_fileName.contains(u'/') || name.isAbsolute()) {
        shown.directory = name.absolutePath();
    }
    shown.initialName = name.fileName();
    return shown;
}

bool FileDialog::execute(QWidget* parent) {
    const FileDialogRequest shown = request(parent);
    FileDialogTestGuard* guard = FileDialogTestGuard::active();
    if (guard == nullptr) {
        return runDialog(shown);
    }
    const std::optional<QString> answer = guard->answer(shown);
    if (!answer) {
        return false;
    }
    m_fileName = QFileInfo(*answer).absoluteFilePath();
    return true;
}

bool FileDialog::runDialog(const FileDialogRequest& shown) {
    QFileDialog dialog(shown.parent.data(), shown.title, shown.directory);
    // Any name is accepted; a missing file fails later, where it is read.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(m_kind == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(shown.nameFilters);
    dialog.selectFile(shown.initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    m_fileName = dialog.selectedFiles().constFirst();
    return true;
}

} // namespace quorvel::platform
