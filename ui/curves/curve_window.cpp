#include "ui/curves/curve_window.h"

#include "ui/widgets/transient_window.h"
#include "ui/curves/curve_plot.h"
#include "ui/widgets/named_label.h"
#include "ui/widgets/spin_button.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qdx {

namespace {

// A line of the interface font stands for 195 twips, as a line of the 8 point
// font that the reference layout was drawn for does on a 96 dpi screen; the
// window never gets smaller than that layout at 15 twips a pixel.
constexpr double kTwipsPerLine = 195;
constexpr int kRowHeight = 300;

// The readout row, left to right.
constexpr int kCaptionX = 90, kCaptionW = 1650;
constexpr int kOhmsX = 1770, kOhmsW = 930;
constexpr int kValueX = 2760, kValueW = 600;
constexpr int kSpinX = 3360, kSpinW = 255;
constexpr int kUnitX = 3660, kUnitW = 420;
constexpr int kReadoutsX = 4110;

constexpr int kButtonW = 1200, kButtonH = 375;

// Pixels per twip for the interface font: the window never gets smaller than
// the reference layout at 15 twips a pixel, unless the screen is smaller still.
double naturalScale(const QFont &font)
{
    return qMax(1.0 / 15, QFontMetricsF(font).height() / kTwipsPerLine);
}

} // namespace

CurveWindow::CurveWindow(EditorModel &editor, SenderCurves::Input input, QWidget *mainWindow, const Frame &frame,
                         const QList<AxisLabel> &axis)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_curve(new CurveEditor(editor, input, this))
    , m_mainWindow(mainWindow)
    , m_frame(frame)
    , m_scale(naturalScale(font()))
    , m_readoutsLeft(kReadoutsX)
{
    // The whole window, readouts and OK and Cancel included, fits the screen
    // that holds the main window, with room for the title bar: on a small
    // screen or at a large scale factor it is drawn smaller, font and all.
    const QRect area = availableAreaOf(mainWindow);
    const double titleBar = QFontMetricsF(font()).height() * 2 + 8;
    const double fit = qMin((area.width() - 16) / double(frame.width), (area.height() - titleBar) / double(frame.height));
    if (fit > 0 && fit < m_scale) {
        QFont smaller = font();
        if (smaller.pointSizeF() > 0)
            smaller.setPointSizeF(smaller.pointSizeF() * fit / m_scale);
        else
            smaller.setPixelSize(qMax(6, int(smaller.pixelSize() * fit / m_scale)));
        setFont(smaller);
        m_scale = fit;
    }

    const CurveLayout &l = m_curve->layout();
    QList<int> grid;
    for (const AxisLabel &a : axis) {
        if (a.value > 0 && a.value < m_curve->axisMaximum())
            grid << a.value;
    }
    m_plot = new CurvePlot(m_curve, grid, this);
    m_plot->setPixelsPerTwip(m_scale);
    place(m_plot, QRect(0, 0, frame.width, frame.height));

    // Title and axis: the labels stand right-aligned left of the plot and of
    // the first dot, each on the height of its value.
    const int labelW = qMin(l.plotLeft, l.dotX[0] - l.dotSize / 2) - 120;
    m_title = makeLabel(ctl::curve::Label2(1), QString(), this);
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    const int titleTop = qMax(30, l.plotTop - 390);
    place(m_title, QRect(l.plotLeft, titleTop, l.plotWidth, kRowHeight));
    m_axisUnit = makeLabel(ctl::curve::Label2(4), QString(), this);
    m_axisUnit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_axisUnit, QRect(60, titleTop, labelW, kRowHeight));
    for (const AxisLabel &a : axis) {
        QLabel *label = makeLabel(a.name, QString::number(a.value), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int y = int(m_curve->valueToPosition(a.value));
        place(label, QRect(60, y - 130, labelW, 260));
        m_axisLabels << label;
    }
    for (QLabel *label : findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents); // the plot under them takes the mouse

    // The resistance fields, centred under their points, and their unit.
    for (int i = 0; i < 8; ++i) {
        auto *field = new QLineEdit(this);
        field->setObjectName(ctl::curve::Text1(i));
        field->setAlignment(Qt::AlignCenter);
        place(field, QRect(l.dotX[size_t(i)] - frame.fieldWidth / 2, frame.fieldTop, frame.fieldWidth, kRowHeight));
        field->setText(m_curve->resistanceText(i));
        connect(field, &QLineEdit::textEdited, this, [this, i](const QString &text) { fieldEdited(i, text); });
        m_fields[size_t(i)] = field;
    }
    m_ohmsUnit = makeLabel(ctl::curve::Label2(3), QStringLiteral("Ohms"), this);
    place(m_ohmsUnit, QRect(l.dotX[7] + frame.fieldWidth / 2 + 60, frame.fieldTop, 600, kRowHeight));

    // The readout row.
    const int row = frame.readoutTop;
    m_valueCaption = makeLabel(ctl::curve::Label2(2), QString(), this);
    place(m_valueCaption, QRect(kCaptionX, row, kCaptionW, kRowHeight));
    m_ohms = makeLabel(ctl::curve::display_Ohms, m_curve->ohmsText(), this);
    m_ohms->setAlignment(Qt::AlignCenter);
    m_ohms->setFrameShape(QFrame::StyledPanel);
    m_ohms->setFrameShadow(QFrame::Sunken);
    place(m_ohms, QRect(kOhmsX, row, kOhmsW, kRowHeight));
    m_value = new QLineEdit(this);
    m_value->setObjectName(ctl::curve::Display_PIS);
    m_value->setReadOnly(true);
    m_value->setAlignment(Qt::AlignCenter);
    place(m_value, QRect(kValueX, row, kValueW, kRowHeight));
    m_spin = new SpinButton(this);
    m_spin->setObjectName(ctl::curve::UpDown1);
    m_spin->setFocusPolicy(Qt::NoFocus); // the window's own Up and Down keys step it
    m_spin->setRange(0, m_curve->spinMaximum());
    place(m_spin, QRect(kSpinX, row, kSpinW, kRowHeight));
    m_unit = makeLabel(ctl::curve::Label2(0), QString(), this);
    place(m_unit, QRect(kUnitX, row, kUnitW, kRowHeight));

    m_ok = new QPushButton(this);
    m_ok->setObjectName(ctl::curve::OK_Command);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(ctl::curve::Cancel_Command);
    m_cancel->setDefault(true); // Enter cancels, as Escape does
    const int buttonsX = frame.width / 2;
    place(m_ok, QRect(buttonsX - 150 - kButtonW, frame.buttonTop, kButtonW, kButtonH));
    place(m_cancel, QRect(buttonsX + 150, frame.buttonTop, kButtonW, kButtonH));
    connect(m_ok, &QPushButton::clicked, this, &CurveWindow::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(false); });

    setFixedSize(qRound(frame.width * m_scale), qRound(frame.height * m_scale));
    m_plot->lower();

    connect(m_curve, &CurveEditor::readoutsChanged, this, &CurveWindow::readoutsChanged);
    connect(m_curve, &CurveEditor::resistanceTextChanged, this, &CurveWindow::resistanceChanged);
    connect(m_curve, &CurveEditor::spinValueChanged, m_spin, &SpinButton::setValue);
    connect(m_spin, &SpinButton::valueChanged, m_curve, &CurveEditor::setSpinValue);
    m_spin->setValue(m_curve->spinValue());
    m_value->setText(m_curve->valueText());

    watchKeys(this);
    m_plot->setFocus();
}

CurveWindow::~CurveWindow()
{
    // A window destroyed without OK or Cancel still gives the main window back.
    if (!m_finished && m_mainWindow)
        m_mainWindow->setEnabled(true);
}

void CurveWindow::place(QWidget *w, const QRect &twips)
{
    w->setGeometry(QRectF(twips.x() * m_scale, twips.y() * m_scale, twips.width() * m_scale, twips.height() * m_scale)
                       .toRect());
}

QLabel *CurveWindow::addReadout(const QString &name, int x, int width, const QColor &background)
{
    QLabel *label = makeLabel(name, QStringLiteral("0"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    place(label, QRect(x, m_frame.readoutTop, width, kRowHeight));
    watchKeys(label);
    return label;
}

void CurveWindow::setTexts(const QString &caption, const QString &title, const QString &unit)
{
    setWindowTitle(caption);
    m_title->setText(title);
    m_valueCaption->setText(tr("Value under cursor"));
    m_ok->setText(tr("OK"));
    m_cancel->setText(tr("Cancel"));
    m_unit->setText(unit);
    m_axisUnit->setText(unit);
    m_plot->setUnit(unit);
}

QPointF CurveWindow::dotCentre(int point) const
{
    return m_plot->mapTo(this, m_plot->dotCentre(point));
}

void CurveWindow::start()
{
    if (m_mainWindow)
        m_mainWindow->setEnabled(false);
    // On the screen that holds the main window, centred, and inside it.
    showTransient(this, m_mainWindow, TransientPlace::OnOwnersScreen);
    m_plot->setFocus();
}

void CurveWindow::readoutsChanged()
{
    m_ohms->setText(m_curve->ohmsText());
    m_value->setText(m_curve->valueText());
    showReadouts();
}

void CurveWindow::resistanceChanged(int point, const QString &text)
{
    QLineEdit *field = m_fields[size_t(point)];
    if (field->text() != text)
        field->setText(text);
}

void CurveWindow::fieldEdited(int point, const QString &text)
{
    const QString before = m_curve->resistanceText(point);
    if (m_curve->acceptsEdit(before, text)) {
        m_curve->setResistanceText(point, text);
        return;
    }
    // A refused key or paste leaves the field as it was, caret included.
    QLineEdit *field = m_fields[size_t(point)];
    const int caret = field->cursorPosition() - int(text.size() - before.size());
    field->setText(before);
    field->setCursorPosition(qBound(0, caret, int(before.size())));
}

int CurveWindow::fieldIndex(const QObject *o) const
{
    for (int i = 0; i < 8; ++i) {
        if (m_fields[size_t(i)] == o)
            return i;
    }
    return -1;
}

void CurveWindow::watchKeys(QWidget *w)
{
    w->installEventFilter(this);
    for (QWidget *child : w->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool CurveWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The window's own keys act once, where the key arrives first (the
        // focus widget, or the window when nothing has the focus), and the
        // key goes on to that control.
        QWidget *first = QApplication::focusWidget();
        if (watched == (first && isAncestorOf(first) ? first : this)) {
            switch (key->key()) {
            case Qt::Key_Up: m_curve->pressKey(CurveEditor::Key::Up); break;
            case Qt::Key_Down: m_curve->pressKey(CurveEditor::Key::Down); break;
            case Qt::Key_Left: m_curve->pressKey(CurveEditor::Key::Left); break;
            case Qt::Key_Right: m_curve->pressKey(CurveEditor::Key::Right); break;
            default: break;
            }
        }
        const int i = fieldIndex(watched);
        if (i >= 0 && key->key() == Qt::Key_Backspace && m_curve->backspaceLeavesZero(m_fields[size_t(i)]->text())) {
            // Backspace cannot empty an oil pressure field: it holds "0", the caret before it.
            m_curve->setResistanceText(i, QStringLiteral("0"));
            m_fields[size_t(i)]->setCursorPosition(0);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const int i = fieldIndex(watched);
        // Leaving a field for another control of the window; switching to
        // another window or opening a menu is no leaving.
        if (i >= 0 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_curve->leaveField(i);
    }
    return QDialog::eventFilter(watched, event);
}

void CurveWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        event->accept(); // seen already on its way in
        return;
    default:
        QDialog::keyPressEvent(event); // Enter: the default button, Cancel; Escape: reject, Cancel
    }
}

void CurveWindow::okClicked()
{
    // A field that still has the focus is left first, as a click on OK leaves it.
    const int i = fieldIndex(QApplication::focusWidget());
    if (i >= 0)
        m_curve->leaveField(i);
    m_curve->ok();
    finish(true);
}

void CurveWindow::reject()
{
    finish(false);
}

void CurveWindow::closeEvent(QCloseEvent *event)
{
    finish(false);
    event->accept();
}

void CurveWindow::finish(bool accepted)
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    hide();
    Q_EMIT closed(accepted);
    deleteLater();
}

} // namespace qdx
