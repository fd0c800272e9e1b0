#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace quorvel::platform {

// One item of a main menu as the form stores it: its name, caption ("-" for a
// separator line), shortcut code (see ShortCutCode.h, 0 for none), the handler run when
// it is chosen, and for a drop-down menu its items.
struct MenuItem {
    QString name;
    QString caption;
    int shortCut = 0;
    std::function<void()> handler;
    std::vector<MenuItem> items;
};

} // namespace quorvel::platform
