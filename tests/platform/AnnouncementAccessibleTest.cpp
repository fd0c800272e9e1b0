// What a window says without moving the focus: a notification of the window that names
// the text and shows.
#include "platform/AnnouncementAccessible.h"

#include "tests/support/AccessibleEvents.h"

#include <QAccessible>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace quorvel::platform {
namespace {

TEST(AnnouncementAccessible, AWindowsNotificationNamesTheTextAndShows) {
    QWidget window;
    auto* box = new QLineEdit(&window);
    AccessibleEvents events;
    AnnouncementAccessible::announce(box, QStringLiteral("Quorvel -2147483646"));
    AnnouncementAccessible::announce(&window, QStringLiteral("Quorvel 5"));

    const std::vector<AccessibleEvents::Event> shown = events.of(QAccessible::ObjectShow);
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0].role, QAccessible::Notification);
    EXPECT_EQ(shown[0].name, QStringLiteral("Quorvel -2147483646"));
    EXPECT_EQ(shown[1].name, QStringLiteral("Quorvel 5"));
    // Its new name is told before it shows, for a reader that keeps the old one.
    const std::vector<AccessibleEvents::Event>& all = events.events();
    ASSERT_EQ(all.size(), 4U);
    EXPECT_EQ(all[0].type, QAccessible::NameChanged);
    EXPECT_EQ(all[2].type, QAccessible::NameChanged);

    // One notification a window, which stands in the window.
    QAccessibleInterface* said = QAccessible::accessibleInterface(shown[1].id);
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(shown[0].id, shown[1].id);
    EXPECT_EQ(said->parent(), QAccessible::queryAccessibleInterface(&window));
    EXPECT_EQ(said->text(QAccessible::Name), QStringLiteral("Quorvel 5"));
    EXPECT_FALSE(said->state().invisible);
}

TEST(AnnouncementAccessible, AnEmptyTextSaysNothing) {
    QWidget window;
    AccessibleEvents events;
    AnnouncementAccessible::announce(&window, QString());
    EXPECT_TRUE(events.events().empty());
}

TEST(AnnouncementAccessible, GoesWithItsWindow) {
    auto window = std::make_unique<QWidget>();
    AccessibleEvents events;
    AnnouncementAccessible::announce(window.get(), QStringLiteral("said"));
    ASSERT_EQ(events.of(QAccessible::ObjectShow).size(), 1U);
    const QAccessible::Id id = events.of(QAccessible::ObjectShow)[0].id;
    ASSERT_NE(QAccessible::accessibleInterface(id), nullptr);
    window.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

} // namespace
} // namespace quorvel::platform
