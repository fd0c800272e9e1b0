#include "platform/Application.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace quorvel::platform {
namespace {

// The caption property the window manager reads, as xprop prints it.
QString windowProperty(const QWidget& window, const QString& property) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), property});
    if (!xprop.waitForFinished() || xprop.exitCode() != 0) {
        return QStringLiteral("<xprop failed>");
    }
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const QRegularExpressionMatch value =
        QRegularExpression(QStringLiteral("= \"(.*)\"$")).match(line);
    return value.hasMatch() ? value.captured(1) : line;
}

// On X11 the toolkit appends an application display name to every caption; the
// program's title must not become one.
TEST(ApplicationOnX11, TitleLeavesTheCaptionAsTheWindowSetsIt) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "needs an X display";
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quorvel Calc"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(windowProperty(window, QStringLiteral("_NET_WM_NAME")).toStdString(), "Quorvel Calc");
    EXPECT_EQ(windowProperty(window, QStringLiteral("WM_NAME")).toStdString(), "Quorvel Calc");
}

} // namespace
} // namespace quorvel::platform
