#pragma once

#include <QMetaObject>

namespace ui {

// Makes screen readers announce the top-level windows of windowClass as windows (AT-SPI
// "frame") named by their title, as Qt announces a QMainWindow. Qt announces any other
// plain top-level QWidget as a "filler", which screen readers pass over.
void AnnounceAsWindow(const QMetaObject& windowClass);

} // namespace ui
