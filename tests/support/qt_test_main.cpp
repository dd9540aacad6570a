// Runs GoogleTest inside a QApplication prepared for tests.
#include "tests/support/qt_test_environment.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    testing_support::PrepareQtTestProcess();
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
