#include "tests/support/qt_test_environment.h"

#include "tests/support/temporary_folder.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>

#include <unistd.h>

namespace testing_support {
namespace {

// The handler that was installed before, which still gets the other message types.
QtMessageHandler g_qtHandler = nullptr;
// Qt warns from any thread; the capture of the moment, if any, takes the warnings.
std::mutex g_captureMutex;
// Holds one capture at a time: the end of any capture sets it to null, so captures must not
// overlap.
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

// A test ended by Ctrl+C or kill runs no destructor, and would leave its runtime folder
// behind; the handler removes it (empty: the offscreen platform puts nothing in it) with
// what a signal handler may call, then ends the process as the signal would have.
std::array<char, 4096> g_runtimeFolder{};

extern "C" void RemoveRuntimeFolderAndEnd(int signal) {
    ::rmdir(g_runtimeFolder.data());
    std::raise(signal);
}

void RemoveOnTermination(const std::filesystem::path& folder) {
    std::strncpy(g_runtimeFolder.data(), folder.c_str(), g_runtimeFolder.size() - 1);
    struct sigaction removing {};
    removing.sa_handler = RemoveRuntimeFolderAndEnd;
    removing.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        // A signal that this process was told to ignore stays ignored.
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            ::sigaction(signal, &removing, nullptr);
        }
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
        RemoveOnTermination(runtime.Path());
    }
    g_qtHandler = qInstallMessageHandler(CheckQtMessage);
}

TQtWarningCapture::TQtWarningCapture() {
    const std::lock_guard lock(g_captureMutex);
    g_capturedWarnings = &warnings_;
}

TQtWarningCapture::~TQtWarningCapture() {
    // Waits for a thread that is just appending, so none writes to warnings_ once it is destroyed.
    const std::lock_guard lock(g_captureMutex);
    g_capturedWarnings = nullptr;
}

QStringList TQtWarningCapture::Warnings() const {
    const std::lock_guard lock(g_captureMutex);
    return warnings_;
}

} // namespace testing_support
