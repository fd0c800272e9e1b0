// The system's own dialog, which Windows shows: found among this thread's windows while its
// modal loop runs, read and answered through its controls as a person's typing and OK would.
#include "platform/FileDialog.h"
#include "platform/WindowsHeaders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <dlgs.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace quorvel::platform {
namespace {

const QString LvlTypes = QStringLiteral("LvlTypes.txt");

// Tries every 20 ms, for ten seconds at most, from inside the dialog's modal loop.
constexpr int PollMs = 20;
constexpr int Polls = 500;

QString textOf(HWND window) {
    std::vector<wchar_t> text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1);
    ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return QString::fromWCharArray(text.data());
}

// A shown dialog box of this thread (the system's class for dialogs) captioned title.
HWND shownDialog(const QString& title) {
    struct Search {
        QString title;
        HWND found = nullptr;
    } search{title};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(data);
            wchar_t kind[16] = {};
            ::GetClassNameW(window, kind, 16);
            if (::IsWindowVisible(window) && std::wstring(kind) == L"#32770" &&
                textOf(window) == wanted.title) {
                wanted.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The name box: a combo box in the explorer-style dialog, an edit box in older ones.
HWND nameBox(HWND dialog) {
    HWND box = ::GetDlgItem(dialog, cmb13);
    return box != nullptr ? box : ::GetDlgItem(dialog, edt1);
}

struct SystemDialogSeen {
    bool shown = false;
    QString initialName;
    QString fileType; // the first entry of the file type list
    bool askedMore = false;
};

// Calls until() every PollMs inside the running modal loop until it is true, at most Polls
// times.
void whenReady(const std::function<bool()>& until, int polls = Polls) {
    QTimer::singleShot(PollMs, [until, polls] {
        if (!until() && polls > 1) {
            whenReady(until, polls - 1);
        }
    });
}

// Shows dialog, and once it is up types answer into its name box and presses OK (or
// cancels it when answer is empty). A question that follows OK is noted and answered No,
// and the dialog then cancelled, so that the test reports instead of hanging.
SystemDialogSeen answerSystemDialog(FileDialog& dialog, const QString& title, const QString& answer,
                                    bool& confirmed) {
    SystemDialogSeen seen;
    whenReady([&seen, title, answer] {
        HWND shown = shownDialog(title);
        if (shown == nullptr) {
            return false;
        }
        seen.shown = true;
        seen.initialName = textOf(nameBox(shown));
        if (HWND types = ::GetDlgItem(shown, cmb1)) {
            std::vector<wchar_t> first(
                static_cast<std::size_t>(::SendMessageW(types, CB_GETLBTEXTLEN, 0, 0)) + 1);
            ::SendMessageW(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first.data()));
            seen.fileType = QString::fromWCharArray(first.data());
        }
        if (answer.isEmpty()) {
            ::PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
            return true;
        }
        ::SetWindowTextW(nameBox(shown), reinterpret_cast<const wchar_t*>(answer.utf16()));
        ::PostMessageW(shown, WM_COMMAND, IDOK, 0);
        // Still up a second later, or another box on top of it: it asked something.
        whenReady(
            [&seen, shown] {
                if (!::IsWindow(shown) || !::IsWindowVisible(shown)) {
                    return true;
                }
                seen.askedMore = true;
                if (HWND question = ::GetLastActivePopup(shown); question != shown) {
                    ::PostMessageW(question, WM_COMMAND, IDNO, 0);
                }
                ::PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
                return false;
            },
            1000 / PollMs);
        return true;
    });
    confirmed = dialog.execute(nullptr);
    return seen;
}

// Every key and value under key, by its path, as text.
void readKeys(HKEY key, const std::wstring& path, std::map<std::wstring, std::wstring>& into) {
    into[path] = L"(key)";
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameSize = 16384;
        DWORD type = 0;
        std::vector<BYTE> data(65536);
        auto dataSize = static_cast<DWORD>(data.size());
        if (::RegEnumValueW(key, i, name, &nameSize, nullptr, &type, data.data(), &dataSize) !=
            ERROR_SUCCESS) {
            break;
        }
        into[path + L"\\@" + name] =
            std::to_wstring(type) + L":" +
            std::wstring(reinterpret_cast<const wchar_t*>(data.data()), dataSize / sizeof(wchar_t));
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameSize = 256;
        if (::RegEnumKeyExW(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        HKEY sub = nullptr;
        if (::RegOpenKeyExW(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            readKeys(sub, path + L"\\" + name, into);
            ::RegCloseKey(sub);
        }
    }
}

// The user's registry, without the history the system's file dialog keeps for every
// program (its most recent names and folders).
std::map<std::wstring, std::wstring> userRegistry() {
    std::map<std::wstring, std::wstring> keys;
    readKeys(HKEY_CURRENT_USER, L"HKCU", keys);
    const std::wstring systemHistory =
        L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32";
    std::erase_if(keys, [&](const auto& entry) { return entry.first.starts_with(systemHistory); });
    return keys;
}

std::vector<std::wstring> differences(const std::map<std::wstring, std::wstring>& before,
                                      const std::map<std::wstring, std::wstring>& after) {
    std::vector<std::wstring> changed;
    for (const auto& [path, value] : after) {
        const auto old = before.find(path);
        if (old == before.end() || old->second != value) {
            changed.push_back(path);
        }
    }
    for (const auto& [path, value] : before) {
        if (!after.contains(path)) {
            changed.push_back(path + L" (gone)");
        }
    }
    return changed;
}

std::string joined(const std::vector<std::wstring>& paths) {
    std::string text;
    for (const std::wstring& path : paths) {
        text += QString::fromStdWString(path).toStdString() + "\n";
    }
    return text;
}

class FileDialogSystem : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString path(const QString& name) const {
        return QDir::toNativeSeparators(m_folder.filePath(name));
    }
    QTemporaryDir m_folder;
};

TEST_F(FileDialogSystem, OpenListsTheBareNameAndAcceptsANameThatNamesNoFile) {
    FileDialog open(FileDialog::Kind::Open);
    open.setFilter(QStringLiteral("LvlTypes.txt|LvlTypes.txt"));
    open.setFileName(LvlTypes);
    bool confirmed = false;
    const SystemDialogSeen seen =
        answerSystemDialog(open, QStringLiteral("Open"), path(LvlTypes), confirmed);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.initialName, LvlTypes);
    EXPECT_EQ(seen.fileType, LvlTypes);
    EXPECT_FALSE(seen.askedMore);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(open.fileName(), m_folder.filePath(LvlTypes));
}

TEST_F(FileDialogSystem, SaveReplacesAFileWithoutAQuestion) {
    QFile existing(m_folder.filePath(LvlTypes));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    FileDialog save(FileDialog::Kind::Save);
    save.setFileName(existing.fileName());
    bool confirmed = false;
    const SystemDialogSeen seen =
        answerSystemDialog(save, QStringLiteral("Save As"), path(LvlTypes), confirmed);
    ASSERT_TRUE(seen.shown);
    EXPECT_FALSE(seen.askedMore);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(save.fileName(), existing.fileName());
}

TEST_F(FileDialogSystem, ACancelConfirmsNothing) {
    FileDialog open(FileDialog::Kind::Open);
    open.setFileName(LvlTypes);
    bool confirmed = true;
    const SystemDialogSeen seen = answerSystemDialog(open, QStringLiteral("Open"), {}, confirmed);
    ASSERT_TRUE(seen.shown);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(open.fileName(), LvlTypes);
}

// The program keeps nothing in the registry: the dialogs, confirmed or cancelled, leave it
// as they found it but for the system dialog's own history.
TEST_F(FileDialogSystem, OpenAndSaveAsLeaveTheRegistryAsTheyFoundIt) {
    const auto before = userRegistry();
    FileDialog open(FileDialog::Kind::Open);
    open.setFilter(QStringLiteral("LvlTypes.txt|LvlTypes.txt"));
    open.setFileName(LvlTypes);
    FileDialog save(FileDialog::Kind::Save);
    save.setFilter(QStringLiteral("LvlTypes.txt|LvlTypes.txt"));
    save.setFileName(LvlTypes);
    bool confirmed = false;
    EXPECT_TRUE(answerSystemDialog(open, QStringLiteral("Open"), path(LvlTypes), confirmed).shown);
    EXPECT_TRUE(answerSystemDialog(open, QStringLiteral("Open"), {}, confirmed).shown);
    EXPECT_TRUE(answerSystemDialog(save, QStringLiteral("Save As"),
                                   path(QStringLiteral("copy.txt")), confirmed)
                    .shown);
    EXPECT_TRUE(answerSystemDialog(save, QStringLiteral("Save As"), {}, confirmed).shown);
    const std::vector<std::wstring> changed = differences(before, userRegistry());
    EXPECT_TRUE(changed.empty()) << joined(changed);
}

} // namespace
} // namespace quorvel::platform
