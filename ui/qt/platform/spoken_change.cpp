#include "ui/qt/platform/spoken_change.h"

#include <QWidget>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <QAccessible>
#include <QAccessibleWidget>
#endif

namespace ui {

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
namespace {

const QString kNoticeName = QStringLiteral("lanwake_spoken_change");

QAccessibleInterface* AccessibleNotice(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || widget->objectName() != kNoticeName) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Notification);
}

// An empty child of control that screen readers see as a notification named by its
// accessible name, and sighted users do not see at all.
QWidget& NoticeOf(QWidget& control) {
    if (auto* notice = control.findChild<QWidget*>(kNoticeName, Qt::FindDirectChildrenOnly)) {
        return *notice;
    }
    [[maybe_unused]] static const bool factoryInstalled =
        (QAccessible::installFactory(AccessibleNotice), true);
    auto* notice = new QWidget(&control);
    notice->setObjectName(kNoticeName);
    notice->setFixedSize(0, 0);
    notice->setFocusPolicy(Qt::NoFocus);
    notice->hide();
    return *notice;
}

} // namespace
#endif

void SpeakChangeOfFocusedControl([[maybe_unused]] QWidget& control,
                                 [[maybe_unused]] const QString& text) {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (!control.hasFocus() || !QAccessible::isActive()) {
        return;
    }
    QWidget& notice = NoticeOf(control);
    notice.setAccessibleName(text);
    // Appearing is what screen readers announce; it need not stay.
    notice.show();
    notice.hide();
#endif
}

} // namespace ui
