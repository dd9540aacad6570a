#include "ui/form1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ui::TForm1 form1;
    form1.show();
    return application.exec();
}
