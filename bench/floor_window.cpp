// The floor for start-up time and memory: the window that lanwake shows, with its
// caption, size, font and four standard widgets in their places, and nothing behind it.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget form1;
    form1.setWindowTitle(QStringLiteral("Form1"));
    form1.resize(366, 92);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    form1.setFont(font);
    form1.setBackgroundRole(QPalette::Button);
    form1.setAutoFillBackground(true);

    auto* edit1 = new QLineEdit(QStringLiteral("00-1b-21-3a-4f-5c"), &form1);
    edit1->setGeometry(8, 8, 201, 21);
    auto* button1 = new QPushButton(QStringLiteral("Send"), &form1);
    button1->setGeometry(224, 8, 89, 65);
    auto* checkBox1 = new QCheckBox(QStringLiteral("CheckBox1"), &form1);
    checkBox1->setGeometry(8, 48, 89, 25);
    auto* edit2 = new QLineEdit(QStringLiteral("3000"), &form1);
    edit2->setGeometry(120, 48, 89, 21);
    edit2->setEnabled(false);

    form1.show();
    return QApplication::exec();
}
