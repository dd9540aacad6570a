#include "ui/qt/platform/application_title.h"

#include "ui/message_box_rules.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <string>
#include <string_view>

namespace ui {

QString ApplicationTitle(const QString& executablePath) {
    const QString fileName = QFileInfo(executablePath).fileName();
    const std::u16string title = ApplicationTitle(
        std::u16string_view(reinterpret_cast<const char16_t*>(fileName.utf16()),
                            static_cast<std::size_t>(fileName.size())),
        [](std::u16string_view text) {
            const QString lower =
                QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toLower();
            return std::u16string(reinterpret_cast<const char16_t*>(lower.utf16()),
                                  static_cast<std::size_t>(lower.size()));
        });
    return QString::fromStdU16String(title);
}

QString ApplicationTitle() {
    return ApplicationTitle(QCoreApplication::applicationFilePath());
}

} // namespace ui
