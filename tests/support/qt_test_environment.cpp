#include "tests/support/qt_test_environment.h"

#include "tests/support/temporary_folder.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace testing_support {
namespace {

QtMessageHandler g_qtHandler = nullptr;
// Qt warns from any thread; the capture of the moment, if any, takes the warnings.
std::mutex g_captureMutex;
QStringList* g_capturedWarnings = nullptr;

// What the offscreen platform says of calls it leaves undone: a window's size hints, and
// the raising of a tool tip.
bool IsOffscreenPlatformNotice(const QString& message) {
    return (message == QLatin1String("This plugin does not support propagateSizeHints()") ||
            message == QLatin1String("This plugin does not support raise()")) &&
           QGuiApplication::platformName() == QLatin1String("offscreen");
}

void CheckQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtWarningMsg && type != QtCriticalMsg) {
        g_qtHandler(type, context, message);
        return;
    }
    if (IsOffscreenPlatformNotice(message)) {
        return;
    }
    const std::lock_guard lock(g_captureMutex);
    if (g_capturedWarnings != nullptr) {
        g_capturedWarnings->append(message);
    } else {
        ADD_FAILURE() << "Qt warned: " << message.toStdString();
    }
}

} // namespace

void PrepareQtTestProcess() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        static const TTemporaryFolder runtime("lanwake-test-runtime");
        qputenv("XDG_RUNTIME_DIR", runtime.Path().c_str());
    }
    g_qtHandler = qInstallMessageHandler(CheckQtMessage);
}

TQtWarningCapture::TQtWarningCapture() {
    const std::lock_guard lock(g_captureMutex);
    g_capturedWarnings = &warnings_;
}

TQtWarningCapture::~TQtWarningCapture() {
    const std::lock_guard lock(g_captureMutex);
    g_capturedWarnings = nullptr;
}

QStringList TQtWarningCapture::Warnings() const {
    const std::lock_guard lock(g_captureMutex);
    return warnings_;
}

} // namespace testing_support
