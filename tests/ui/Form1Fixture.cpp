#include "tests/ui/Form1Fixture.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace quorvel {

void Form1Fixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    m_form = std::make_unique<TForm1>();
    m_form->show();
    waitUntilActive();
}

void Form1Fixture::TearDown() {
    m_form.reset();
}

void Form1Fixture::waitUntilActive() {
    m_form->activateWindow();
#ifdef _WIN32
    // The headless platform of Qt for Windows (minimal, in a Qt built without FreeType)
    // queues the window system's activation and hands it on only when a window is next
    // shown or hidden, which after a modal box has closed may never come: the application
    // is told at once, as that event would tell it.
    QApplication::setActiveWindow(m_form.get());
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_form->isActiveWindow(); }));
#else
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
#endif
    // What the widgets do on the activation comes as posted events of their own (a line edit
    // deselects what it shows without the focus); a person's first key or click comes
    // after them.
    QCoreApplication::processEvents();
}

QAction* Form1Fixture::action(const char* name) const {
    return m_form->findChild<QAction*>(QString::fromLatin1(name));
}

void Form1Fixture::triggerAction(const char* name) {
    QAction* item = action(name);
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(item->isEnabled()) << name;
    QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents(item, QEvent::MetaCall);
}

std::string Form1Fixture::tableText(const std::vector<std::uint32_t>& masks) {
    std::string text = "Name\tKind";
    for (int bit = 0; bit < 32; ++bit) {
        text += "\tB" + std::to_string(bit);
    }
    text += "\tSpare\tNote\r\n";
    int line = 2;
    for (std::uint32_t mask : masks) {
        text += "Level" + std::to_string(line++) + "\tx";
        for (int bit = 0; bit < 32; ++bit) {
            text += (mask >> bit) & 1U ? "\t1" : "\t0";
        }
        // Column 35 never counts, whatever it holds.
        text += "\t7\tend\r\n";
    }
    return text;
}

QString Form1Fixture::writeTable(const QString& fileName, const std::vector<std::uint32_t>& masks) {
    const QString path = m_dir.filePath(fileName);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string text = tableText(masks);
    file.write(text.data(), static_cast<qint64>(text.size()));
    return path;
}

QString Form1Fixture::maskText(std::uint32_t mask) {
    return QString::number(static_cast<std::int32_t>(mask));
}

void Form1Fixture::openTable(const QString& path) {
    m_dialogs.setNextAnswer(path);
    triggerAction("OpenO1");
}

test::Question Form1Fixture::answerQuestion(bool yes, const std::function<void()>& start) {
    const std::size_t before = m_boxes.questions().size();
    m_boxes.setQuestionAnswer(yes);
    start();
    m_boxes.setQuestionAnswer(std::nullopt);
    if (m_boxes.questions().size() == before) {
        return {};
    }
    const platform::MessageBoxRequest& asked = m_boxes.questions()[before];
    return {true, asked.caption, asked.text};
}

platform::StringGrid* Form1Fixture::grid() const {
    return m_form->findChild<platform::StringGrid*>(QStringLiteral("MyGrid"));
}

QLineEdit* Form1Fixture::edit1() const {
    return m_form->findChild<QLineEdit*>(QStringLiteral("Edit1"));
}

QPushButton* Form1Fixture::button(const char* name) const {
    return m_form->findChild<QPushButton*>(QString::fromLatin1(name));
}

QCheckBox* Form1Fixture::checkBox1() const {
    return m_form->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
}

} // namespace quorvel
