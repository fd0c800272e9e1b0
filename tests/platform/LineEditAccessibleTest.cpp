// Line edits as a screen reader reads them: the whole text in one run of attributes, so
// that no digit of a mask or letter of a file name is cut off; echo characters for a
// password; edits through the bus refused where the edit takes none.
#include "platform/LineEditAccessible.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace quorvel::platform {
namespace {

// A line edit of no class of its own, as the toolkit's dialogs make them.
class PlainSubclassEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
};

QAccessibleInterface* interfaceOf(QLineEdit& edit) {
    return QAccessible::queryAccessibleInterface(&edit);
}

TEST(LineEditAccessible, IsEveryLineEditsInterfaceAndNamedByItsLabel) {
    QWidget form;
    auto* label = new QLabel(QStringLiteral("File name:"), &form);
    QLineEdit* edits[] = {new QLineEdit(&form), new PlainSubclassEdit(&form)};
    for (QLineEdit* edit : edits) {
        label->setBuddy(edit);
        QAccessibleInterface* read = interfaceOf(*edit);
        ASSERT_NE(dynamic_cast<LineEditAccessible*>(read), nullptr);
        EXPECT_EQ(read->role(), QAccessible::EditableText);
        EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("File name:"));
        EXPECT_TRUE(read->state().editable);
        EXPECT_FALSE(read->state().readOnly);
    }
}

TEST(LineEditAccessible, TheWholeTextIsOneRunWhereverItIsAsked) {
    for (const char* shown : {"5", "-2147483646", "LvlTypes.txt", ""}) {
        SCOPED_TRACE(shown);
        QLineEdit edit(QString::fromLatin1(shown));
        QAccessibleTextInterface* text = interfaceOf(edit)->textInterface();
        ASSERT_NE(text, nullptr);
        const int length = static_cast<int>(qstrlen(shown));
        EXPECT_EQ(text->characterCount(), length);
        EXPECT_EQ(text->text(0, length), QString::fromLatin1(shown));
        for (const int offset : {0, length / 2, length}) {
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            EXPECT_EQ(start, 0) << "at " << offset;
            EXPECT_EQ(end, length) << "at " << offset;
        }
    }
}

TEST(LineEditAccessible, APasswordReadsAsItsEchoCharacters) {
    QLineEdit edit(QStringLiteral("secret"));
    edit.setEchoMode(QLineEdit::Password);
    QAccessibleInterface* read = interfaceOf(edit);
    EXPECT_TRUE(read->state().passwordEdit);
    EXPECT_EQ(read->text(QAccessible::Value), edit.displayText());
    EXPECT_EQ(read->textInterface()->text(0, 6), edit.displayText());
    EXPECT_NE(edit.displayText(), QStringLiteral("secret"));
}

TEST(LineEditAccessible, EditsReachTheEditAsTypedOnesDoAndNoneAReadOnlyOne) {
    QLineEdit edit(QStringLiteral("12"));
    QAccessibleInterface* read = interfaceOf(edit);
    QAccessibleEditableTextInterface* edits = read->editableTextInterface();
    ASSERT_NE(edits, nullptr);
    edits->insertText(2, QStringLiteral("34"));
    EXPECT_EQ(edit.text(), QStringLiteral("1234"));
    edits->replaceText(0, 1, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), QStringLiteral("9234"));
    edits->deleteText(1, 3);
    EXPECT_EQ(edit.text(), QStringLiteral("94"));
    read->setText(QAccessible::Value, QStringLiteral("-5"));
    EXPECT_EQ(edit.text(), QStringLiteral("-5"));

    // The edit's validator decides, as it does for typing.
    edit.setValidator(new QIntValidator(&edit));
    edits->insertText(2, QStringLiteral("x"));
    EXPECT_EQ(edit.text(), QStringLiteral("-5"));

    edit.setReadOnly(true);
    EXPECT_TRUE(read->state().readOnly);
    EXPECT_FALSE(read->state().editable);
    edits->insertText(0, QStringLiteral("7"));
    edits->deleteText(0, 1);
    read->setText(QAccessible::Value, QStringLiteral("8"));
    EXPECT_EQ(edit.text(), QStringLiteral("-5"));
}

} // namespace
} // namespace quorvel::platform
