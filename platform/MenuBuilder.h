#pragma once

#include "platform/MenuItem.h"

#include <QMenuBar>
#include <vector>

namespace quorvel::platform {

// Builds a window's menu bar from stored menu items, one level at a time, completing
// the access keys of each level (the top level too) as the class library's menus do.
// Every menu and action is named after its item, so a test finds it by objectName.
class MenuBuilder {
public:
    // Adds the menus to bar; the bar owns all it creates.
    static void build(QMenuBar& bar, const std::vector<MenuItem>& menus);

private:
    static void fillMenu(QMenu& menu, const MenuItem& item);
    static void addItems(QMenu& menu, const std::vector<MenuItem>& items);
};

} // namespace quorvel::platform
