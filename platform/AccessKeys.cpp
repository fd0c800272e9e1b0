#include "platform/AccessKeys.h"

#include <vector>

namespace quorvel::platform {

namespace {

const QString SeparatorCaption = QStringLiteral("-");

bool canBeKey(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// The caption with its single ampersands dropped and "&&" kept: the text a key is
// then marked in again.
QString withoutKeyMarks(const QString& caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size() && caption[i + 1] == u'&') {
            plain += QStringLiteral("&&");
            ++i;
        } else if (caption[i] != u'&') {
            plain += caption[i];
        }
    }
    return plain;
}

} // namespace

std::optional<QChar> accessKeyOf(const QString& caption) {
    std::optional<QChar> key;
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') {
            continue;
        }
        if (caption[i + 1] != u'&') {
            key = caption[i + 1].toUpper();
        }
        ++i; // "&&" is one literal ampersand; "&x" is consumed with its key
    }
    return key;
}

QStringList completeAccessKeys(const QStringList& captions) {
    // keys[i] is item i's key as the level stands: earlier items with their final key,
    // later ones with the key their caption marks.
    std::vector<std::optional<QChar>> keys;
    keys.reserve(static_cast<std::size_t>(captions.size()));
    for (const QString& caption : captions) {
        keys.push_back(caption == SeparatorCaption ? std::nullopt : accessKeyOf(caption));
    }

    const auto usedByOther = [&keys](std::size_t self, QChar key) {
        for (std::size_t j = 0; j < keys.size(); ++j) {
            if (j != self && keys[j] == key) {
                return true;
            }
        }
        return false;
    };
    const auto usedBefore = [&keys](std::size_t self, QChar key) {
        for (std::size_t j = 0; j < self; ++j) {
            if (keys[j] == key) {
                return true;
            }
        }
        return false;
    };

    QStringList result = captions;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const QString& caption = captions[static_cast<qsizetype>(i)];
        if (caption == SeparatorCaption || (keys[i] && !usedBefore(i, *keys[i]))) {
            continue;
        }
        const QString plain = withoutKeyMarks(caption);
        for (qsizetype p = 0; p < plain.size(); ++p) {
            if (plain[p] == u'&') {
                ++p; // the second half of a literal "&&"
                continue;
            }
            const QChar candidate = plain[p].toUpper();
            if (canBeKey(plain[p]) && !usedByOther(i, candidate)) {
                result[static_cast<qsizetype>(i)] = plain.left(p) + u'&' + plain.mid(p);
                keys[i] = candidate;
                break;
            }
        }
    }
    return result;
}

QString shownText(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            ++i; // the mark goes; the character after it, a second '&' too, stays
            if (i == caption.size()) {
                break;
            }
        }
        shown += caption[i];
    }
    return shown;
}

} // namespace quorvel::platform
