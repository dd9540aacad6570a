#include "ui/qt/form1.h"

#include "ui/form1_layout.h"
#include "ui/latin1_text.h"
#include "ui/qt/platform/message_boxes.h"
#include "ui/qt/platform/spoken_change.h"
#include "ui/qt/platform/window_accessibility.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>

#include <string>

namespace ui {
namespace {

namespace layout = form1_layout;

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont WindowFont() {
    QFont font(ToQString(layout::kFontName));
    font.setPixelSize(layout::kFontPixelHeight);
    // Where MS Sans Serif is missing, fontconfig picks a sans font in its place.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Rendered from icons/lanwake.svg by the build target icons: a PNG needs no icon engine,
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

// A control of the layout, laid out on window. Qt reads the tool tip to screen readers
// as the description of a control that has none of its own.
template <typename Control> Control* Create(const layout::TControl& control, QWidget* window) {
    auto* widget = new Control(ToQString(control.text), window);
    widget->setObjectName(ToQString(control.name));
    const auto [left, top, width, height] = control.bounds;
    widget->setGeometry(left, top, width, height);
    widget->setToolTip(ToQString(control.toolTip));
    widget->setAccessibleName(ToQString(control.accessibleName));
    widget->setAccessibleDescription(ToQString(control.accessibleDescription));
    return widget;
}

} // namespace

TForm1::TForm1(std::chrono::milliseconds repeatPeriod, wake::TSocketApi& sockets, QWidget* parent)
    : QWidget(parent)
    , Edit1(Create<QLineEdit>(layout::kEdit1, this))
    , Button1(Create<QPushButton>(layout::kButton1, this))
    , CheckBox1(Create<QCheckBox>(layout::kCheckBox1, this))
    , Edit2(Create<QLineEdit>(layout::kEdit2, this))
    , Timer1(
          repeatPeriod, [this] { behaviour_.Timer1Timer(); }, this)
    , addressWarning_(Edit1->addAction(QIcon(), QLineEdit::TrailingPosition))
    , behaviour_(*this, sockets) {
    AnnounceAsWindow(staticMetaObject);
    setObjectName(ToQString(layout::kCaption));
    setWindowTitle(ToQString(layout::kCaption));
    resize(layout::kClientWidth, layout::kClientHeight);
    setMinimumSize(layout::kClientWidth, layout::kClientHeight);
    setFont(WindowFont());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setWindowIcon(WindowIcon());
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Button1->setAutoDefault(true);
    for (std::size_t i = 1; i < layout::kTabOrder.size(); ++i) {
        setTabOrder(findChild<QWidget*>(ToQString(layout::kTabOrder[i - 1]->name)),
                    findChild<QWidget*>(ToQString(layout::kTabOrder[i]->name)));
    }

    spokenHintDelay_.setSingleShot(true);
    connect(&spokenHintDelay_, &QTimer::timeout, this,
            [this] { behaviour_.SpokenHintDelayOver(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { behaviour_.Edit1Change(); });
    Edit1->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, [this] { behaviour_.Button1Click(); });
    // Every change of the check state is a click, whether by mouse, by key or by an
    // assistive technology's toggle action, which changes the state without a click.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { behaviour_.CheckBox1Click(); });
    behaviour_.FormCreate();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Qt 6.5 and later hold back a window manager's close of a window under a box
    // themselves; Qt 6.4's Wayland client passes the compositor's on.
    if (!behaviour_.FormClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Once the focus change is over: a tool tip goes at every focus event of the program.
    if (watched == Edit1 &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        QMetaObject::invokeMethod(this, &TForm1::ShowAddressNote, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::ShowAddressNote() {
    if (!Edit1->hasFocus() || !addressWarning_->isVisible()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(mapToGlobal(QPoint(layout::kAddressNoteLeft, layout::kAddressNoteTop)),
                       addressWarning_->toolTip(), Edit1);
}

std::string TForm1::Edit1Text() const {
    const QString text = Edit1->text();
    return Latin1Bytes(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<std::size_t>(text.size())));
}

bool TForm1::CheckBox1Checked() const {
    return CheckBox1->isChecked();
}

void TForm1::SetEdit2Enabled(bool enabled) {
    Edit2->setEnabled(enabled);
}

void TForm1::SetButton1Caption(std::string_view caption, std::string_view help) {
    Button1->setText(ToQString(caption));
    Button1->setToolTip(ToQString(help));
    Button1->setAccessibleDescription(ToQString(help));
    SpeakChangeOfFocusedControl(*Button1, ToQString(caption));
}

bool TForm1::StartTimer1() {
    return Timer1.Start();
}

void TForm1::StopTimer1() noexcept {
    Timer1.Stop();
}

void TForm1::StartSpokenHintDelay(std::chrono::milliseconds delay) {
    spokenHintDelay_.start(delay);
}

void TForm1::ShowAddressWarning(std::string_view hint) {
    if (!hint.empty() && addressWarning_->icon().isNull()) {
        // Loaded when first needed: the default address is well formed, and loading the
        // style's icon took a sixth of the time the window needs to come up.
        addressWarning_->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    }
    // The text is what a screen reader says of the warning sign; the tip, what it shows.
    addressWarning_->setText(ToQString(hint));
    addressWarning_->setToolTip(ToQString(hint));
    addressWarning_->setVisible(!hint.empty());
    ShowAddressNote();
}

void TForm1::SetSpokenAddressHint(std::string_view spoken) {
    Edit1->setAccessibleDescription(ToQString(spoken));
    SpeakChangeOfFocusedControl(*Edit1, ToQString(spoken));
}

void TForm1::ShowMessage(std::string_view text) {
    ui::ShowMessage(this, ToQString(text));
}

void TForm1::ShowErrorBox(std::string_view text) {
    ui::ShowErrorBox(this, ToQString(text));
}

} // namespace ui
