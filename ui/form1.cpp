#include "ui/form1.h"

#include "ui/platform/event_handler.h"
#include "ui/platform/latin1_text.h"
#include "ui/platform/message_boxes.h"
#include "wake/wake.h"

#include <QFont>

namespace ui {
namespace {

QFont WindowFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    // Where MS Sans Serif is missing, fontconfig picks a sans font in its place.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

TForm1::TForm1(std::chrono::milliseconds repeatPeriod, QWidget* parent)
    : QWidget(parent)
    , Timer1(
          repeatPeriod, [this] { Timer1Timer(); }, this) {
    ui_.setupUi(this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    setFont(WindowFont());
    setBackgroundRole(QPalette::Button);

    ConnectEventHandler(ui_.Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    ConnectEventHandler(ui_.CheckBox1, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
}

void TForm1::CheckBox1Click() {
    if (ui_.CheckBox1->isChecked()) {
        ui_.Edit2->setEnabled(true);
        ui_.Button1->setText(QStringLiteral("Start"));
    } else {
        ui_.Edit2->setEnabled(false);
        ui_.Button1->setText(QStringLiteral("Send"));
        Timer1.SetEnabled(false);
    }
}

void TForm1::Button1Click() {
    if (!ui_.CheckBox1->isChecked()) {
        SendWakePacketForEdit1();
    } else if (Timer1.Enabled()) {
        ui_.Button1->setText(QStringLiteral("Start"));
        Timer1.SetEnabled(false);
    } else {
        ui_.Button1->setText(QStringLiteral("Stop"));
        Timer1.SetEnabled(true);
    }
}

void TForm1::Timer1Timer() {
    SendWakePacketForEdit1();
    Timer1.ShowTickBox([] { ShowMessage(QStringLiteral("p")); });
}

void TForm1::SendWakePacketForEdit1() const {
    wake::SendWakePacket(Latin1Bytes(ui_.Edit1->text()));
}

} // namespace ui
