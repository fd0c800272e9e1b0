// The toolkit's own file dialog, which Linux desktops show for a Qt program.
#include "platform/FileDialog.h"
#include "platform/FileDialogAccessibility.h"
#include "platform/FilePath.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace quorvel::platform {

namespace {

// The toolkit's dialog keeps its history, last folder and view in the toolkit's own
// settings file (QtProject.conf in the user's settings folder) as it closes. The program
// keeps no settings, and those of the toolkit are its only ones: they are pointed below a
// device, where no folder or file can be made for any user, root included, so that none
// is written and each showing starts afresh.
void keepNoSettings() {
    static const QString Nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Nowhere);
}

} // namespace

void FileDialog::confirm(const QString& chosen) {
    // Made absolute as the system takes it: the toolkit would tidy "sub/.." away as text.
    if (const std::optional<std::string> path = filePathOfName(chosen)) {
        setFilePath(absoluteFilePath(*path));
    } else {
        m_filePath.reset();
        m_fileName = QFileInfo(chosen).isAbsolute() ? chosen : QDir::currentPath() + u'/' + chosen;
    }
}

QString FileDialog::folderOf(const QFileInfo& name) {
    // The folder the system finds the file in, which the toolkit, tidying "sub/.." away
    // as text, would not find where sub is a link to another folder.
    const QString folder = QFileInfo(name.path()).canonicalFilePath();
    return folder.isEmpty() ? name.absolutePath() : folder;
}

bool FileDialog::runDialog(const FileDialogRequest& shown) {
    keepNoSettings();
    QFileDialog dialog(shown.parent.data(), shown.title, shown.directory);
    // Any name is accepted; a missing file fails later, where it is read.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(m_kind == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(shown.nameFilters);
    dialog.selectFile(shown.initialName);
    FileDialogAccessibility::attach(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    confirm(dialog.selectedFiles().constFirst());
    return true;
}

} // namespace quorvel::platform
