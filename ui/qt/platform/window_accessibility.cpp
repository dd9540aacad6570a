#include "ui/qt/platform/window_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QWidget>

namespace ui {
namespace {

QList<const QMetaObject*>& WindowClasses() {
    static QList<const QMetaObject*> classes;
    return classes;
}

QAccessibleInterface* AccessibleWindow(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow()) {
        return nullptr;
    }
    for (const QMetaObject* windowClass : WindowClasses()) {
        if (className == QLatin1String(windowClass->className())) {
            return new QAccessibleWidget(widget, QAccessible::Window);
        }
    }
    return nullptr;
}

} // namespace

void AnnounceAsWindow(const QMetaObject& windowClass) {
    if (WindowClasses().contains(&windowClass)) {
        return;
    }
    if (WindowClasses().isEmpty()) {
        QAccessible::installFactory(AccessibleWindow);
    }
    WindowClasses().append(&windowClass);
}

} // namespace ui
