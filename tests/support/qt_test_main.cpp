// Runs GoogleTest inside a QApplication prepared for tests.
#include "app/qt/teardown_deadline.h"
#include "tests/support/qt_test_environment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <optional>

int main(int argc, char* argv[]) {
    testing_support::PrepareQtTestProcess();
    testing::InitGoogleTest(&argc, argv);
    std::optional<app::TTeardownDeadline> teardownDeadline; // outlives the application
    QApplication application(argc, argv);
    const int status = RUN_ALL_TESTS();
    teardownDeadline.emplace(status);
    return status;
}
