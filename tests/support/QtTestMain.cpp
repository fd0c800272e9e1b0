#include "platform/Application.h"
#include "ui/StartUp.h"

#include <gtest/gtest.h>

// The Qt test programs run inside the program's own application object, started as the
// program starts it: it is the one that turns an escaping error into the error box.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS(); // listing needs no display
    }
    quorvel::platform::Application application(argc, argv);
    quorvel::startUp(application);
    // Closing a window in one test must not end the run.
    application.setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
