#include "platform/MenuBuilder.h"

#include "platform/AccessKeys.h"
#include "platform/Application.h"
#include "platform/ShortCutCode.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace quorvel::platform {

namespace {

QStringList completedCaptions(const std::vector<MenuItem>& items) {
    QStringList captions;
    for (const MenuItem& item : items) {
        captions << item.caption;
    }
    return completeAccessKeys(captions);
}

} // namespace

void MenuBuilder::build(QMenuBar& bar, const std::vector<MenuItem>& menus) {
    const QStringList captions = completedCaptions(menus);
    for (std::size_t i = 0; i < menus.size(); ++i) {
        const MenuItem& item = menus[i];
        if (item.caption == QStringLiteral("-")) {
            bar.addSeparator()->setObjectName(item.name);
            continue;
        }
        fillMenu(*bar.addMenu(captions[static_cast<qsizetype>(i)]), item);
    }
}

// A menu of the bar or a submenu: named after its item, so that tests find it, and filled.
void MenuBuilder::fillMenu(QMenu& menu, const MenuItem& item) {
    menu.setObjectName(item.name);
    menu.menuAction()->setObjectName(item.name);
    addItems(menu, item.items);
}

void MenuBuilder::addItems(QMenu& menu, const std::vector<MenuItem>& items) {
    const QStringList captions = completedCaptions(items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if (item.caption == QStringLiteral("-")) {
            menu.addSeparator()->setObjectName(item.name);
            continue;
        }
        if (!item.items.empty()) {
            fillMenu(*menu.addMenu(captions[static_cast<qsizetype>(i)]), item);
            continue;
        }
        QAction* action = menu.addAction(captions[static_cast<qsizetype>(i)]);
        action->setObjectName(item.name);
        action->setShortcut(shortCutFromCode(item.shortCut));
        // The shortcut works wherever the focus is inside the window, as in the class
        // library, not only while the menu is open.
        action->setShortcutContext(Qt::WindowShortcut);
        if (item.handler) {
            QObject::connect(action, &QAction::triggered, action,
                             [handler = item.handler] { Application::runCommand(handler); });
        }
    }
}

} // namespace quorvel::platform
