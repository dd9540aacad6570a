#pragma once

#include "tests/support/qt_printers.h"

#include <QStringList>

namespace testing_support {

// Prepares this test process for Qt before any QApplication exists: the headless
// platform unless the person running the tests chose another, a private runtime folder
// when there is none, and Qt warnings that fail the test they happen in. Offscreen
// platform notices that say nothing about the program are left out.
void PrepareQtTestProcess();

// Takes the Qt warnings of its lifetime, which a test provokes on purpose, so that they
// neither fail the test nor get printed; the test asserts them instead.
class TQtWarningCapture {
public:
    TQtWarningCapture();
    ~TQtWarningCapture();

    TQtWarningCapture(const TQtWarningCapture&) = delete;
    TQtWarningCapture& operator=(const TQtWarningCapture&) = delete;

    QStringList Warnings() const;

private:
    QStringList warnings_;
};

} // namespace testing_support
