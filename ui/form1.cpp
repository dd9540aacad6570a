#include "ui/form1.h"

#include "ui/address_hint.h"
#include "ui/platform/event_handler.h"
#include "ui/platform/latin1_text.h"
#include "ui/platform/message_boxes.h"
#include "ui/platform/spoken_change.h"
#include "ui/platform/window_accessibility.h"
#include "ui_form1.h"
#include "wake/wake.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStyle>

namespace ui {
namespace {

QFont WindowFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    // Where MS Sans Serif is missing, fontconfig picks a sans font in its place.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Rendered from icons/lanwake.svg by scripts/render-icons: a PNG needs no icon engine,
// and the window manager gets every size it asks for without a rendering. Read as PNG
// only: left to find the format itself, Qt loads every image format plugin first.
QIcon WindowIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        QImageReader png(QStringLiteral(":/icons/lanwake-%1.png").arg(size), "png");
        png.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(png.read()));
    }
    return icon;
}

// Without punctuation that screen readers read out as words. None for Stop: while
// repeating, the focus comes back to Stop between one box and the next, and the less a
// screen reader says of it, the sooner its user can press it.
QString Button1Help(const QString& caption) {
    if (caption == QLatin1String("Start")) {
        return QStringLiteral("Start sending one packet every second");
    }
    if (caption == QLatin1String("Stop")) {
        return {};
    }
    return QStringLiteral("Send one packet now to wake the computer");
}

} // namespace

TForm1::TForm1(std::chrono::milliseconds repeatPeriod, QWidget* parent)
    : QWidget(parent)
    , ui_(std::make_unique<Ui::TForm1>())
    , Timer1(
          repeatPeriod, [this] { Timer1Timer(); }, this) {
    AnnounceAsWindow(staticMetaObject);
    ui_->setupUi(this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    setFont(WindowFont());
    setBackgroundRole(QPalette::Button);
    setWindowIcon(WindowIcon());
    SetButton1Caption(ui_->Button1->text());

    addressWarning_ = ui_->Edit1->addAction(QIcon(), QLineEdit::TrailingPosition);
    connect(ui_->Edit1, &QLineEdit::textChanged, this, &TForm1::ShowAddressWarning);
    ShowAddressWarning();
    // The sign shows at once; the spoken hint waits for a pause in the typing. Heard on
    // every key, a fast typist would hear addresses already gone, and a screen reader that
    // reads the hint only when it gets to it would say the last one more than once.
    spokenHintDelay_.setSingleShot(true);
    spokenHintDelay_.setInterval(kSpokenHintDelay);
    connect(ui_->Edit1, &QLineEdit::textChanged, &spokenHintDelay_, qOverload<>(&QTimer::start));
    connect(&spokenHintDelay_, &QTimer::timeout, this, &TForm1::SpeakAddressHint);
    SpeakAddressHint();

    ConnectEventHandler(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    // Every change of the check state is a click, whether by mouse, by key or by an
    // assistive technology's toggle action, which changes the state without a click.
    ConnectEventHandler(ui_->CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
}

TForm1::~TForm1() = default;

void TForm1::CheckBox1Click() {
    if (ui_->CheckBox1->isChecked()) {
        ui_->Edit2->setEnabled(true);
        SetButton1Caption(QStringLiteral("Start"));
    } else {
        ui_->Edit2->setEnabled(false);
        SetButton1Caption(QStringLiteral("Send"));
        Timer1.SetEnabled(false);
    }
}

void TForm1::Button1Click() {
    if (!ui_->CheckBox1->isChecked()) {
        SendWakePacketForEdit1();
    } else if (Timer1.Enabled()) {
        SetButton1Caption(QStringLiteral("Start"));
        Timer1.SetEnabled(false);
    } else {
        SetButton1Caption(QStringLiteral("Stop"));
        Timer1.SetEnabled(true);
    }
}

void TForm1::Timer1Timer() {
    SendWakePacketForEdit1();
    Timer1.ShowTickMessage(QStringLiteral("p"));
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Qt 6.5 and later hold back a window manager's close of a window under a box
    // themselves; Qt 6.4's Wayland client passes the compositor's on.
    if (QApplication::activeModalWidget() != nullptr) {
        event->ignore();
        return;
    }
    Timer1.SetEnabled(false);
    QWidget::closeEvent(event);
}

void TForm1::SetButton1Caption(const QString& caption) {
    const QString help = Button1Help(caption);
    ui_->Button1->setText(caption);
    ui_->Button1->setToolTip(help);
    ui_->Button1->setAccessibleDescription(help);
    SpeakChangeOfFocusedControl(*ui_->Button1, caption);
}

void TForm1::ShowAddressWarning() {
    const QString hint = AddressHint(ui_->Edit1->text()).value_or(QString());
    if (!hint.isEmpty() && addressWarning_->icon().isNull()) {
        // Loaded when first needed: the default address is well formed, and loading the
        // style's icon took a sixth of the time the window needs to come up.
        addressWarning_->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    }
    // The text is what a screen reader says of the warning sign; the tip, what it shows.
    addressWarning_->setText(hint);
    addressWarning_->setToolTip(hint);
    addressWarning_->setVisible(!hint.isEmpty());
}

void TForm1::SpeakAddressHint() {
    const QString spoken = SpokenAddressHint(ui_->Edit1->text());
    // Said when the warning comes, changes its address or goes, not on every pause.
    if (spoken != ui_->Edit1->accessibleDescription()) {
        ui_->Edit1->setAccessibleDescription(spoken);
        SpeakChangeOfFocusedControl(*ui_->Edit1, spoken);
    }
}

void TForm1::SendWakePacketForEdit1() const {
    wake::SendWakePacket(Latin1Bytes(ui_->Edit1->text()));
}

} // namespace ui
