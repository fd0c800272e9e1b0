#include "platform/Application.h"
#include "table/ErrorText.h"

#include <gtest/gtest.h>

// The Qt test programs run inside the program's own application object: it is the one that turns
// an escaping error into the error box.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    quorvel::platform::Application application(argc, argv);
    application.setTitle(QStringLiteral("Quorvel"));
    application.setErrorTextRule(
        [](std::string_view message) { return quorvel::errorText(message); });
    // Closing a window in one test must not end the run.
    application.setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
