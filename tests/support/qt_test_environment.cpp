#include "tests/support/qt_test_environment.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>

namespace testing_support {
namespace {

QtMessageHandler g_qtHandler = nullptr;
// Qt warns from any thread; the capture of the moment, if any, takes the warnings.
std::mutex g_captureMutex;
QStringList* g_capturedWarnings = nullptr;

bool IsOffscreenPlatformNotice(const QString& message) {
    return message == QLatin1String("This plugin does not support propagateSizeHints()") &&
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

// A runtime folder of the test process's own, removed when the process ends.
class TPrivateRuntimeFolder {
public:
    TPrivateRuntimeFolder() {
        char folder[] = "/tmp/lanwake-test-runtime-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
        }
        folder_ = folder;
    }
    ~TPrivateRuntimeFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::filesystem::path& Path() const { return folder_; }

private:
    std::filesystem::path folder_;
};

} // namespace

void PrepareQtTestProcess() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        static const TPrivateRuntimeFolder runtime;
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
