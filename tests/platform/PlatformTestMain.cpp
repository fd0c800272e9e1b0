#include "platform/Application.h"

#include <gtest/gtest.h>

// The tests run inside the program's own application object, as the windows do.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS(); // listing needs no display
    }
    quorvel::platform::Application app(argc, argv);
    app.setTitle(QStringLiteral("Quorvel"));
    return RUN_ALL_TESTS();
}
