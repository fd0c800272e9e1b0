#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

namespace quorvel::platform {

// The access keys of one menu level, completed the way the class library's menus do it
// when a level is built: an item without a key, or with a key an earlier item of the
// level already has, gets the first letter (A-Z, either case) or digit of its caption
// that no other item of the level uses. Separators ("-") take part in nothing.

// The key of a caption: the character after its last single '&' ("&&" is a literal
// ampersand), upper-cased; none when the caption marks no key.
std::optional<QChar> accessKeyOf(const QString& caption);

// The captions of one level with a '&' set where an item gets a new key. An item
// that gets a new key loses its old single ampersands, so the new key is the only
// one marked; an item for which no character is free stays as it was.
QStringList completeAccessKeys(const QStringList& captions);

// The text a caption shows where its ampersands mark access keys: each single '&' is
// dropped and "&&" shows as one ampersand. A screen reader reads this.
QString shownText(const QString& caption);

} // namespace quorvel::platform
