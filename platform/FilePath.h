#pragma once

#include <QString>
#include <optional>
#include <string>

class QUrl;

namespace quorvel::platform {

// The table core takes paths as bytes: UTF-8 on Windows (it widens them itself), the
// file system's own bytes elsewhere, which need not be UTF-8 at all. The toolkit names
// files by text, which on Linux cannot hold every such name: a path that comes as bytes
// (the command line, a drop) stays bytes on its way to the core, and these are the only
// conversions between the two. On Windows a path keeps the system's separators, so that
// the caption and the error box show C:\Tables\LvlTypes.txt as Windows' own programs do,
// not the toolkit's C:/Tables/.
std::string toFilePath(const QString& path);
// The path as the toolkit names it, to hand it a folder or a name to show (a name that is
// no UTF-8 comes out with U+FFFD in it: the toolkit's own name for it).
QString fromFilePath(const std::string& path);

// The table's messages are ASCII around a path ("Cannot open file %s"), so they are
// bytes in the paths' encoding and read as paths do: a message shows its path exactly as
// the caption shows it (on Windows the ANSI code page would garble it).
QString fromMessageText(const std::string& message);

// path made absolute as the system takes it: on Linux a relative path is put after the
// working folder and nothing else is changed, since "sub/.." need not lead back where
// "sub" began (sub may be a link to another folder); on Windows, whose own calls tidy
// "." and ".." as text, as GetFullPathName would.
std::string absoluteFilePath(const std::string& path);

// The path of the local file a URL names (a drop's), or an empty string for any other
// URL. On Linux the path's bytes as the URL spells them (%E9 is the byte E9), not as the
// toolkit would decode them, so that a name that is no UTF-8 names its own file.
std::string filePathOfUrl(const QUrl& url);
// The same for a URL of a local file, its NULs and all: each system's own part of it.
std::string localPathOfUrl(const QUrl& url);

// The file a name given as text (a file dialog's) stands for. The toolkit shows a name
// that is no UTF-8 with U+FFFD in place of its odd bytes: on Linux such a part of the path
// is looked up among the folder's own names, and is the one whose name the toolkit shows
// so. std::nullopt when it shows several names so, where the text cannot tell which file
// was meant.
std::optional<std::string> filePathOfName(const QString& name);

} // namespace quorvel::platform
