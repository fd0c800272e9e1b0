// The system's own file dialog, as every Windows program shows it. The toolkit's dialog
// would write its history, last folder and view into the registry as it closes
// (HKCU\Software\QtProject), where the program keeps nothing; the system's keeps its own
// history where Windows keeps it for every program.
#include "platform/FileDialog.h"
#include "platform/FilePath.h"
#include "platform/WindowsHeaders.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <commdlg.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel::platform {

namespace {

// Room for the longest path the system takes, with its terminating NUL.
constexpr std::size_t NameRoom = 32768;

// The filter in the system's form, which is the class library's with a NUL after each
// description and pattern and a second one at the end: "LvlTypes.txt|LvlTypes.txt"
// lists the bare name, as Windows' own programs list it.
std::wstring systemFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    std::wstring list;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        list += parts[i].toStdWString();
        list += L'\0';
        list += parts[i + 1].toStdWString();
        list += L'\0';
    }
    list += L'\0';
    return list;
}

// The window the dialog belongs to, which the system disables while the dialog is up; none
// where the widget has no window of the system's (the headless platform's).
HWND ownerOf(QWidget* parent) {
    if (parent == nullptr) {
        return nullptr;
    }
    const auto window = reinterpret_cast<HWND>(parent->window()->winId());
    return ::IsWindow(window) ? window : nullptr;
}

} // namespace

void FileDialog::confirm(const QString& chosen) {
    setFileName(QFileInfo(chosen).absoluteFilePath());
}

QString FileDialog::folderOf(const QFileInfo& name) {
    return name.absolutePath();
}

bool FileDialog::runDialog(const FileDialogRequest& shown) {
    const std::wstring filter = systemFilter(m_filter);
    const std::wstring title = shown.title.toStdWString();
    const std::wstring folder = QDir::toNativeSeparators(shown.directory).toStdWString();
    std::vector<wchar_t> name(NameRoom, L'\0');
    const std::wstring initial = shown.initialName.toStdWString();
    initial.copy(name.data(), std::min(initial.size(), name.size() - 1));

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = ownerOf(shown.parent.data());
    dialog.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.c_str();
    // Any name is accepted (a missing file fails later, where it is read), an existing
    // file is replaced without a question, there is no read-only box, and the working
    // folder stays where it was.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    const BOOL confirmed = shown.save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    if (!confirmed) {
        // A cancel sets no error; anything else kept the dialog from showing at all.
        if (const DWORD error = ::CommDlgExtendedError(); error != 0) {
            throw std::runtime_error("The file dialog could not be shown (error " +
                                     std::to_string(error) + ")");
        }
        return false;
    }
    // The toolkit's separators, as the name is held everywhere else in the window.
    confirm(QDir::fromNativeSeparators(QString::fromWCharArray(name.data())));
    return true;
}

} // namespace quorvel::platform
