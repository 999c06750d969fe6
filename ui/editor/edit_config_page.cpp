/*
 * Builds the configuration editor's seven-tab page, where every control is found by its object
 * name, and binds those controls to an EditorModel. The constructor first builds all pages, then
 * wires each named control's user signal to the model under that name, and sets up typed entry for
 * slider values. setModel() binds the widgets whose names and kinds the model knows, and refreshes
 * them. Model changes come back through onModelChanged() and refreshAspect(), which block the
 * widget's signals so that updates do not loop. The event filter handles double-click and Enter on
 * sliders, filters keys in the counter fields and commits a field when its focus leaves. The build
 * order matters: every widget must exist before the name-based loops and the binding run.
 */
#include "edit_config_page.h" // beside it, so that lupdate sees the class

#include "core/editor/typed_value.h"
#include "ui/editor/up_down_buttons.h"
#include "ui/editor/value_entry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qdx {

namespace {

// Names the widget and returns the same pointer, so creating a widget and naming it fit in one
// expression; the name is the key that the model and findChild use.
template<typename W>
W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = named(new QLabel(text, parent), name);
    return l;
}

// A value caption wide enough for its longest text, so that the slider beside it
// keeps its length while the value changes.
QLabel *valueLabel(const QString &name, const QString &widest, QWidget *parent)
{
    auto *l = label(name, QString(), parent);
    // The gap is the width of one 'M'. For example, with an 8 px 'M' and a widest text of 90 px,
    // the minimum width is 90 + 8 + 4 = 102 px.
    const int gap = l->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    l->setIndent(gap); // apart from the maximum caption before it
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(widest) + gap + 4);
    return l;
}

// Three sliders have their own longest caption; every other slider falls back to the RPM text for
// its width.
QString widestCaption(const QString &slider)
{
    if (slider == ctl::High_Water_HScroll.toString())
        return QStringLiteral("140°C/284°F");
    if (slider == ctl::Low_Oil_Hscroll.toString())
        return QStringLiteral("400KPa/58.0PSI");
    if (slider == ctl::OICurrent_Trip.toString())
        return QStringLiteral("130%    7800.0A");
    return QStringLiteral("6000RPM");
}

QScrollBar *slider(const QString &name, QWidget *parent)
{
    auto *s = named(new QScrollBar(Qt::Horizontal, parent), name);
    s->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The minimum length is twelve 'M' widths, so the bar still has room when the page is narrow.
    s->setMinimumWidth(s->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
    s->setFocusPolicy(Qt::StrongFocus);
    return s;
}

QLineEdit *field(const QString &name, int digits, QWidget *parent)
{
    auto *e = named(new QLineEdit(parent), name);
    // Sized for one digit more than asked, plus 12 px: for example, digits = 5 measures "000000".
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(digits + 1, u'0')) + 12);
    return e;
}

// A page whose content keeps its natural size at the top left and scrolls when
// the window is smaller than it.
QVBoxLayout *scrollingPage(QWidget *page)
{
    // Callers reach the content widget through the returned layout's parentWidget(); the page
    // itself only holds the margin-free scroll area.
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(area);
    area->setWidget(content);
    outer->addWidget(area);
    return new QVBoxLayout(content);
}

QTabWidget *innerTabs(const QString &name, QWidget *parent)
{
    auto *t = named(new QTabWidget(parent), name);
    return t;
}

QWidget *innerPage(QTabWidget *tabs, int index, const QString &caption)
{
    // Gives inner pages names such as "SSTab3(0)", in the same pattern as the outer pages'
    // "SSTab2(n)".
    auto *page = named(new QWidget(tabs), QStringLiteral("%1(%2)").arg(tabs->objectName()).arg(index));
    tabs->addTab(page, caption);
    return page;
}

} // namespace

EditConfigPage::EditConfigPage(QWidget *parent)
    : QWidget(parent)
    , m_tabs(new QTabWidget(this))
{
    m_tabs->setObjectName(QStringLiteral("SSTab2"));
    const QString captions[] = {
        tr(" Module "), tr("   Misc   "), tr("Inputs/Outputs  "), tr("  Timers  "),
        tr(" Threshold  "), tr("Engine  Run"), tr("Maintenance"),
    };
    // Index 6 is the Maintenance page, the tab that setModuleModel() shows or hides.
    QWidget *pages[7];
    for (int i = 0; i < 7; ++i) {
        pages[i] = new QWidget(m_tabs);
        pages[i]->setObjectName(QStringLiteral("SSTab2(%1)").arg(i));
        m_tabs->addTab(pages[i], captions[i]);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    // Forwards tab switches as the page's own subPageChanged signal.
    connect(m_tabs, &QTabWidget::currentChanged, this, &EditConfigPage::subPageChanged);

    // These builders must run before the loops below, because those loops find the controls by
    // name.
    buildModulePage(pages[0]);
    buildMiscPage(pages[1]);
    buildInputsOutputsPage(pages[2]);
    buildTimersPage(pages[3]);
    buildThresholdPage(pages[4]);
    buildEngineRunPage(pages[5]);
    buildMaintenancePage(pages[6]);

    // A slider's value can also be typed: a double-click on its value caption,
    // or Enter on the scroll bar, opens a field in the caption's place.
    for (const QString &slider : EditorModel::sliderNames()) {
        // A slider without both a bar and a value caption is skipped and cannot take a typed
        // value.
        auto *bar = findChild<QScrollBar *>(slider);
        auto *caption = findChild<QLabel *>(EditorModel::valueCaptionName(slider));
        if (!bar || !caption)
            continue;
        // Both the bar and its caption map to the slider name, so the event filter can route
        // either one to openValueEntry().
        m_sliderOf.insert(bar, slider);
        m_sliderOf.insert(caption, slider);
        bar->installEventFilter(this);
        caption->installEventFilter(this);
        caption->setToolTip(tr("Double-click to type the value (or press Enter on the scroll bar)"));
    }

    // The user's side of every control: each change goes to the model.
    for (QWidget *w : findChildren<QWidget *>()) {
        // Unnamed widgets, such as layout boxes, have no model entry and are skipped.
        const QString name = w->objectName();
        if (name.isEmpty())
            continue;
        if (auto *s = qobject_cast<QScrollBar *>(w)) {
            // The name is captured by value as the model key. Each lambda does nothing while no
            // model is set. After writing the value, it refreshes the control so it shows what the
            // model actually kept.
            connect(s, &QScrollBar::valueChanged, this, [this, name](int v) {
                if (m_model) {
                    m_model->setValue(name, v);
                    refresh(name);
                }
            });
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // Line edits are filtered as well, for the counter-field keys and for committing the
            // field on focus-out.
            e->installEventFilter(this);
            // textEdited fires only on user edits, not on setText(), so a refresh from the model
            // does not send the text back.
            connect(e, &QLineEdit::textEdited, this, [this, name](const QString &text) {
                if (m_model) {
                    m_model->setText(name, text);
                    refresh(name);
                }
            });
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // activated fires only when the user picks an item, not when setCurrentIndex() runs.
            connect(c, &QComboBox::activated, this, [this, name](int index) {
                if (m_model) {
                    m_model->setValue(name, index);
                    refresh(name);
                }
            });
        } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
            // clicked, unlike toggled, does not fire for setChecked() calls made in
            // refreshAspect().
            connect(b, &QCheckBox::clicked, this, [this, name](bool checked) {
                if (m_model) {
                    m_model->setValue(name, checked ? 1 : 0);
                    refresh(name);
                }
            });
        } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
            connect(r, &QRadioButton::clicked, this, [this, name] {
                if (m_model) {
                    // Only the clicked option is reported, always with value 1.
                    m_model->setValue(name, 1);
                    refresh(name);
                }
            });
        } else if (auto *u = qobject_cast<UpDownButtons *>(w)) {
            // There is no refresh here, so the field beside the buttons changes only when the
            // model sends a change through onModelChanged().
            connect(u, &UpDownButtons::stepped, this, [this, name](int direction) {
                if (m_model)
                    m_model->stepSpin(name, direction);
            });
        }
    }
}

// Delegates so that every widget is built before setModel() binds them.
EditConfigPage::EditConfigPage(EditorModel *model, QWidget *parent)
    : EditConfigPage(parent)
{
    setModel(model);
}

void EditConfigPage::setModuleModel(int moduleModel)
{
    // The Maintenance tab is shown only for module model 1.
    m_tabs->setTabVisible(6, moduleModel == 1);
}

// ---------------------------------------------------------------------- building

QGroupBox *EditConfigPage::group(const QString &name, const QString &title, QWidget *parent)
{
    return named(new QGroupBox(title, parent), name);
}

void EditConfigPage::addSliderRow(QGridLayout *grid, int row, const QString &sliderName, const QString &rowCaption)
{
    // For a nested grid this is the widget of the enclosing layout, so the grid must already be
    // added to a layout on a widget; otherwise the new labels and bar would get no parent.
    QWidget *parent = grid->parentWidget();
    // Column plan for each row: 0 row caption, 1 minimum caption, 2 bar, 3 maximum caption, 4
    // value caption; callers stretch column 2.
    if (!rowCaption.isEmpty())
        grid->addWidget(label(rowCaption, QString(), parent), row, 0);
    if (EditorModel::hasLimitCaptions(sliderName)) {
        QLabel *min = label(EditorModel::minCaptionName(sliderName), QString(), parent);
        min->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(min, row, 1);
        grid->addWidget(label(EditorModel::maxCaptionName(sliderName), QString(), parent), row, 3);
    }
    grid->addWidget(slider(sliderName, parent), row, 2);
    grid->addWidget(valueLabel(EditorModel::valueCaptionName(sliderName), widestCaption(sliderName), parent), row, 4);
}

QWidget *EditConfigPage::spinField(const QString &fieldName, const QString &spinName, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // Only the energy counter, RunText(3), gets room for ten digits; every other spin field is
    // sized for five.
    const int digits = fieldName == ctl::RunText(3).toString() ? 10 : 5;
    QLineEdit *edit = field(fieldName, digits, box);
    if (EditorModel::isRunTextField(fieldName))
        edit->setMaxLength(10); // the largest counter, 2147483647 kWh, has ten digits
    h->addWidget(edit);
    h->addWidget(new UpDownButtons(spinName, box));
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

void EditConfigPage::buildModulePage(QWidget *page)
{
    QVBoxLayout *v = scrollingPage(page);
    QWidget *content = v->parentWidget();
    auto *grid = new QGridLayout;
    v->addLayout(grid);
    // The trailing stretch keeps the grid at the top of the scroll area.
    v->addStretch();

    QGroupBox *power = group(QStringLiteral("Frame9"), tr("Module power on "), content);
    auto *pv = new QVBoxLayout(power);
    pv->setAlignment(Qt::AlignTop);
    // An exclusive button group, so checking one power-on option unchecks the others in the
    // widget.
    auto *powerGroup = new QButtonGroup(power);
    for (int i = 1; i <= 3; ++i) {
        // These radio names are numbered from 1, while the Module Type options below use
        // Module_Option from 0.
        auto *r = named(new QRadioButton(power), QStringLiteral("Option%1").arg(i));
        powerGroup->addButton(r);
        pv->addWidget(r);
    }

    QGroupBox *type = group(QStringLiteral("Frame3"), tr("Module Type"), content);
    auto *tv = new QVBoxLayout(type);
    tv->setAlignment(Qt::AlignTop);
    auto *typeGroup = new QButtonGroup(type);
    for (int i = 0; i < 2; ++i) {
        auto *r = named(new QRadioButton(type), ctl::Module_Option(i));
        typeGroup->addButton(r);
        tv->addWidget(r);
    }

    QGroupBox *address = group(QStringLiteral("Frame2(101)"), tr("Module Address"), content);
    auto *ag = new QGridLayout(address);
    addSliderRow(ag, 0, ctl::Soft_Addr_HScroll(0), ctl::Label2(21));
    addSliderRow(ag, 1, ctl::Soft_Addr_HScroll(1), ctl::Label2(22));
    // Column 2 holds the bars, so only the bars widen with the group.
    ag->setColumnStretch(2, 1);

    grid->addWidget(power, 0, 0);
    grid->addWidget(type, 0, 1);
    // The address group spans both columns under the two option groups.
    grid->addWidget(address, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void EditConfigPage::buildMiscPage(QWidget *page)
{
    QVBoxLayout *v = scrollingPage(page);
    QWidget *content = v->parentWidget();
    auto *grid = new QGridLayout;
    v->addLayout(grid);
    v->addStretch();

    // Left column: AC system, starting, language, sensing.
    auto *left = new QVBoxLayout;
    QGroupBox *ac = group(QStringLiteral("Frame2(3)"), tr("AC options"), content);
    auto *acl = new QHBoxLayout(ac);
    acl->addWidget(label(QStringLiteral("Label2(0)"), tr("AC System"), ac));
    acl->addWidget(named(new QComboBox(ac), ctl::Edit_Misc_ACsys_Combo), 1);
    left->addWidget(ac);

    QGroupBox *start = group(QStringLiteral("Frame2(5)"), tr("Starting options"), content);
    auto *sl = new QHBoxLayout(start);
    sl->addWidget(label(QStringLiteral("Label2(1)"), tr("Number of start attempts"), start));
    sl->addWidget(spinField(ctl::StartNum_Text, ctl::UpDown2, start));
    sl->addStretch();
    left->addWidget(start);

    QGroupBox *language = group(QStringLiteral("Frame2(0)"), tr("Language"), content);
    auto *ll = new QHBoxLayout(language);
    ll->addWidget(label(QStringLiteral("Label2(2)"), tr("Module language"), language));
    ll->addWidget(named(new QComboBox(language), ctl::CmbModuleLanguage), 1);
    left->addWidget(language);

    QGroupBox *sensing = group(QStringLiteral("Frame2(2)"), tr("Sensing options"), content);
    auto *sg = new QGridLayout(sensing);
    sg->addWidget(label(QStringLiteral("Label2(7)"), tr("Magnetic pickup"), sensing), 0, 0);
    sg->addWidget(spinField(ctl::Magnetic_pickup, ctl::UpDown3, sensing), 0, 1);
    sg->addWidget(label(QStringLiteral("Label2(9)"), tr("flywheel teeth"), sensing), 0, 2);
    sg->addWidget(label(QStringLiteral("Label2(4)"), tr("Generator"), sensing), 1, 0);
    sg->addWidget(spinField(ctl::Generator, ctl::UpDown1, sensing), 1, 1);
    sg->addWidget(label(QStringLiteral("Label2(8)"), tr("Poles"), sensing), 1, 2);
    sg->setColumnStretch(3, 1);
    left->addWidget(sensing);
    left->addStretch();

    // Right column: load current and crank disconnect.
    auto *right = new QVBoxLayout;
    QGroupBox *load = group(QStringLiteral("Frame2(39)"), tr("Load current"), content);
    auto *lg = new QGridLayout(load);
    lg->addWidget(label(QStringLiteral("Label2(62)"), tr("CT primary (L1,L2,L3)"), load), 0, 0);
    lg->addWidget(spinField(ctl::CT_Prinary_Text, ctl::CT_Prinary_UpDown, load), 0, 1, 1, 2);
    lg->addWidget(label(QStringLiteral("CT_Unit_Label"), QStringLiteral("A"), load), 0, 3);
    lg->addWidget(label(QStringLiteral("Label2(63)"), tr("Generator full load rating"), load), 1, 0);
    lg->addWidget(spinField(ctl::Gen_FullLoad_Text, ctl::Gen_FullLoad_UpDown, load), 1, 1, 1, 2);
    lg->addWidget(label(QStringLiteral("FullLoad_Unit_Label"), QStringLiteral("A"), load), 1, 3);
    auto *over = new QGridLayout;
    // The overcurrent row gets its own grid spanning five columns, so its slider columns do not
    // share widths with the CT and full-load rows above.
    lg->addLayout(over, 2, 0, 1, 5);
    addSliderRow(over, 0, ctl::OICurrent_Trip, ctl::Label2(66));
    over->setColumnStretch(2, 1);
    lg->setColumnStretch(4, 1);
    right->addWidget(load);

    QGroupBox *crank = group(QStringLiteral("Frame1"), tr("Crank disconnect"), content);
    auto *cv = new QVBoxLayout(crank);
    auto *boxes = new QHBoxLayout;
    // Crank disconnect check boxes hide_Check(0) to hide_Check(2).
    for (int i = 0; i < 3; ++i)
        boxes->addWidget(named(new QCheckBox(crank), ctl::hide_Check(i)));
    boxes->addStretch();
    cv->addLayout(boxes);
    auto *cg = new QGridLayout;
    cv->addLayout(cg);
    addSliderRow(cg, 0, ctl::Gen_FDis, ctl::Label2(69));
    addSliderRow(cg, 1, ctl::Gen_MagDis, ctl::Label2(121));
    addSliderRow(cg, 2, ctl::Gen_OPDis, ctl::Label2(70));
    cg->setColumnStretch(2, 1);
    right->addWidget(crank);
    right->addStretch();

    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(0, 2);
    // The right column gets three parts of spare width to the left column's two.
    grid->setColumnStretch(1, 3);
}

void EditConfigPage::buildInputsOutputsPage(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    QTabWidget *tabs = innerTabs(QStringLiteral("SSTab3"), page);
    // Kept so that showFirstSubPages() can reset this inner tab widget.
    m_innerTabs << tabs;
    outer->addWidget(tabs);

    // Analogue inputs: the three senders with their curve buttons, the stop
    // inhibits and, for the U/E model, the open-sensor actions.
    QWidget *analogue = innerPage(tabs, 0, tr("Analogue inputs"));
    QVBoxLayout *av = scrollingPage(analogue);
    QWidget *ac = av->parentWidget();
    auto *senders = new QGridLayout;
    // One row per sender: the caption label's name and text, the sender list's name, the curve
    // button's name and its tooltip.
    struct Sender
    {
        const char *caption;
        QString text;
        ControlName list;
        const char *button;
        QString tooltip;
    };
    const Sender rows[] = {
        {"Label2(10)", tr("Engine temperature"), ctl::Edit_TemIn_Combo, "TemFuelCurve_Command", tr("Loop Curve")},
        {"Label2(5)", tr("Oil pressure"), ctl::Edit_OilIn_Combo, "OPCurve_Command", tr("Look Curve")},
        {"Label2(6)", tr("Fuel level"), ctl::Edit_BA1In_Combo, "Analog1_Command", tr("Look Curve")},
    };
    for (int r = 0; r < 3; ++r) {
        senders->addWidget(label(QString::fromLatin1(rows[r].caption), rows[r].text, ac), r, 0);
        senders->addWidget(named(new QComboBox(ac), rows[r].list), r, 1);
        auto *button = named(new QPushButton(tr("Curve"), ac), QString::fromLatin1(rows[r].button));
        button->setToolTip(rows[r].tooltip);
        senders->addWidget(button, r, 2);
    }
    senders->setColumnStretch(3, 1);
    // The buttons are found by the names given in rows, so renaming a button there without
    // changing it here leaves a null sender and no connection.
    connect(findChild<QPushButton *>(QStringLiteral("TemFuelCurve_Command")), &QPushButton::clicked, this,
            &EditConfigPage::temperatureCurveRequested);
    connect(findChild<QPushButton *>(QStringLiteral("OPCurve_Command")), &QPushButton::clicked, this,
            &EditConfigPage::oilPressureCurveRequested);
    connect(findChild<QPushButton *>(QStringLiteral("Analog1_Command")), &QPushButton::clicked, this,
            &EditConfigPage::fuelLevelCurveRequested);
    av->addLayout(senders);
    av->addWidget(named(new QCheckBox(ac), ctl::Check1));
    av->addWidget(named(new QCheckBox(ac), ctl::Check2));
    auto *frame10 = named(new QFrame(ac), ctl::Frame10);
    frame10->setFrameShape(QFrame::StyledPanel);
    auto *fg = new QGridLayout(frame10);
    fg->addWidget(label(QStringLiteral("Label2(3)"), tr("Open the temperature sensors"), frame10), 0, 0);
    fg->addWidget(named(new QComboBox(frame10), ctl::Combo2(0)), 0, 1);
    fg->addWidget(label(QStringLiteral("Label2(11)"), tr("Open the oil pressure sensors"), frame10), 1, 0);
    fg->addWidget(named(new QComboBox(frame10), ctl::Combo2(1)), 1, 1);
    fg->setColumnStretch(2, 1);
    av->addWidget(frame10);
    av->addStretch();

    // Digital inputs: function, active level and delay of each input.
    QWidget *digital = innerPage(tabs, 1, tr("Digital inputs", "tab"));
    QVBoxLayout *dv = scrollingPage(digital);
    QGroupBox *inputs = group(QStringLiteral("Frame2(16)"), tr("Digital inputs", "frame"), dv->parentWidget());
    auto *ig = new QGridLayout(inputs);
    ig->addWidget(label(QStringLiteral("DIn_Header(0)"), tr("Function"), inputs), 0, 1);
    ig->addWidget(label(QStringLiteral("DIn_Header(1)"), tr("Active"), inputs), 0, 2);
    // The Delay header spans columns 3 to 6: minimum caption, bar, maximum caption and value.
    ig->addWidget(label(QStringLiteral("DIn_Header(2)"), tr("Delay"), inputs), 0, 3, 1, 4);
    for (int i = 0; i < 5; ++i) {
        // Row 0 holds the headers, so input i goes in row i + 1.
        const int row = i + 1;
        ig->addWidget(label(ControlName("DIn_Label", i), tr("Input %1").arg(i + 1), inputs), row, 0);
        ig->addWidget(named(new QComboBox(inputs), ctl::Edit_DIn_Combo(i)), row, 1);
        ig->addWidget(named(new QComboBox(inputs), ctl::Combo1(i)), row, 2);
        // These delay rows are laid out here rather than through addSliderRow(). They always have
        // minimum and maximum captions, they have no row caption, and they are sized for "20.0s".
        const QString s = ctl::Analog_Timers_HScroll(i);
        QLabel *min = label(EditorModel::minCaptionName(s), QString(), inputs);
        min->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ig->addWidget(min, row, 3);
        ig->addWidget(slider(s, inputs), row, 4);
        ig->addWidget(label(EditorModel::maxCaptionName(s), QString(), inputs), row, 5);
        ig->addWidget(valueLabel(EditorModel::valueCaptionName(s), QStringLiteral("20.0s"), inputs), row, 6);
    }
    ig->setColumnStretch(4, 1);
    dv->addWidget(inputs);
    dv->addStretch();

    // Digital outputs: the function of each relay.
    QWidget *outputsPage = innerPage(tabs, 2, tr("Digital outputs"));
    QVBoxLayout *ov = scrollingPage(outputsPage);
    QGroupBox *outputs = group(QStringLiteral("Frame2(18)"), tr("Relay outputs"), ov->parentWidget());
    auto *og = new QGridLayout(outputs);
    for (int i = 0; i < 4; ++i) {
        og->addWidget(label(ControlName("DOut_Label", i), tr("Output %1").arg(i + 1), outputs), i, 0);
        og->addWidget(named(new QComboBox(outputs), ctl::Edit_Out_Combo(i)), i, 1);
    }
    og->setColumnStretch(2, 1);
    ov->addWidget(outputs);
    ov->addStretch();
}

void EditConfigPage::buildTimersPage(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    QTabWidget *tabs = innerTabs(QStringLiteral("SSTab6"), page);
    m_innerTabs << tabs;
    outer->addWidget(tabs);

    QVBoxLayout *sv = scrollingPage(innerPage(tabs, 0, tr("Start Timers")));
    auto *sg = new QGridLayout;
    sv->addLayout(sg);
    // Nine start timers, each with a caption label named by rowCaptionName().
    for (int i = 0; i < 9; ++i) {
        const QString s = ctl::Start_Timers_HScroll(i);
        addSliderRow(sg, i, s, EditorModel::rowCaptionName(s));
    }
    sg->setColumnStretch(2, 1);
    sv->addStretch();

    QVBoxLayout *lv = scrollingPage(innerPage(tabs, 1, tr("Load/Stopping Timers")));
    auto *lg = new QGridLayout;
    lv->addLayout(lg);
    // Ten load and stopping timers, in the same four-column layout as the start timers.
    for (int i = 0; i < 10; ++i) {
        const QString s = ctl::Load_Timers_HScroll(i);
        addSliderRow(lg, i, s, EditorModel::rowCaptionName(s));
    }
    lg->setColumnStretch(2, 1);
    lv->addStretch();
}

void EditConfigPage::buildThresholdPage(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    QTabWidget *tabs = innerTabs(QStringLiteral("SSTab4"), page);
    m_innerTabs << tabs;
    outer->addWidget(tabs);

    const QStringList first = {ctl::Mains_LV_HScroll, ctl::Mains_OV_HScroll, ctl::Gens_LV_HScroll,
                               ctl::Gens_OV_HScroll,  ctl::Gens_LF_HScroll,  ctl::Gens_OF_HScroll};
    const QStringList second = {ctl::Bat_OV_HScroll,     ctl::Bat_LV_HScroll,   ctl::Gen_OS_Hscroll,
                                ctl::Gen_LS_Hscroll,     ctl::HScroll1,         ctl::HScroll2,
                                ctl::Low_Fuel_HScroll,   ctl::High_Water_HScroll, ctl::Low_Oil_Hscroll,
                                ctl::Charge_Volt_HScroll};
    const QString captions[2] = {tr("Threshold 1"), tr("Threshold 2")};
    const QStringList *lists[2] = {&first, &second};
    // Builds both threshold tabs the same way; rows follow the order of each list.
    for (int t = 0; t < 2; ++t) {
        QVBoxLayout *v = scrollingPage(innerPage(tabs, t, captions[t]));
        auto *grid = new QGridLayout;
        v->addLayout(grid);
        int row = 0;
        for (const QString &s : *lists[t])
            addSliderRow(grid, row++, s, EditorModel::rowCaptionName(s));
        grid->setColumnStretch(2, 1);
        v->addStretch();
    }
}

void EditConfigPage::buildEngineRunPage(QWidget *page)
{
    QVBoxLayout *v = scrollingPage(page);
    QWidget *content = v->parentWidget();

    // One group per module counter: its frame names and titles, the Set button's name, and
    // reading, which picks the entry fields and the Run_Label index.
    struct Counter
    {
        const char *frame;
        QString title;
        const char *entryFrame;
        QString entryTitle;
        const char *button;
        const char *readingFrame;
        int reading;
    };
    const Counter counters[] = {
        {"Frame201(91)", tr("Engine Hours Run"), "Frame2(92)", tr("Hours run"), "RuntimeSet_Command", "Frame2(94)", 0},
        {"Frame2(102)", tr("Number of starts"), "Frame2(95)", tr("Set number of starts to"), "RunNumSet_Command",
         "Frame2(97)", 1},
        {"Frame201(48)", tr("Generator energy"), "Frame2(108)", tr("Set Generator energy to"),
         "RunEnergySet_Command", "Frame2(49)", 2},
    };
    for (const Counter &c : counters) {
        QGroupBox *frame = group(QString::fromLatin1(c.frame), c.title, content);
        auto *h = new QHBoxLayout(frame);
        QGroupBox *entry = group(QString::fromLatin1(c.entryFrame), c.entryTitle, frame);
        auto *eh = new QHBoxLayout(entry);
        // reading 0 takes hours and minutes in RunText(0) and RunText(1); 1 takes the start count
        // in RunText(2); anything else takes energy in RunText(3).
        if (c.reading == 0) {
            eh->addWidget(spinField(ctl::RunText(0), ctl::UpDown14(0), entry));
            eh->addWidget(label(QStringLiteral("Label66(0)"), tr("Hour"), entry));
            eh->addWidget(spinField(ctl::RunText(1), ctl::UpDown14(1), entry));
            eh->addWidget(label(QStringLiteral("Label66(1)"), tr("Mins"), entry));
        } else if (c.reading == 1) {
            eh->addWidget(spinField(ctl::RunText(2), ctl::UpDown14(2), entry));
        } else {
            eh->addWidget(spinField(ctl::RunText(3), ctl::UpDown14(3), entry));
            eh->addWidget(label(QStringLiteral("Label66(2)"), tr("kwh"), entry));
        }
        eh->addStretch();
        // The entry group gets twice the spare width of the reading group.
        h->addWidget(entry, 2);
        auto *set = named(new QPushButton(tr("Set"), frame), QString::fromLatin1(c.button));
        h->addWidget(set, 0, Qt::AlignVCenter);
        QGroupBox *reading = group(QString::fromLatin1(c.readingFrame), tr("Current module reading"), frame);
        auto *rh = new QHBoxLayout(reading);
        QLabel *value = label(ctl::Run_Label(c.reading), QString(), reading);
        value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Wide enough for ten digits, the length the counter fields allow.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 8);
        rh->addWidget(value, 1);
        h->addWidget(reading, 1);
        v->addWidget(frame);
    }
    // Stored for addToEngineRunPage(); the stretch added at the end stays the last item, so
    // inserts land above it.
    m_engineRun = v;
    connect(findChild<QPushButton *>(QStringLiteral("RuntimeSet_Command")), &QPushButton::clicked, this,
            &EditConfigPage::runtimeSetRequested);
    connect(findChild<QPushButton *>(QStringLiteral("RunNumSet_Command")), &QPushButton::clicked, this,
            &EditConfigPage::startsSetRequested);
    connect(findChild<QPushButton *>(QStringLiteral("RunEnergySet_Command")), &QPushButton::clicked, this,
            &EditConfigPage::energySetRequested);
    v->addStretch();
}

void EditConfigPage::buildMaintenancePage(QWidget *page)
{
    QVBoxLayout *v = scrollingPage(page);
    QGroupBox *frame = group(QStringLiteral("Frame201(0)"), tr("Maintenance set"), v->parentWidget());
    auto *g = new QGridLayout(frame);
    g->addWidget(label(QStringLiteral("Label3"), tr("Maintenance Action"), frame), 0, 0);
    g->addWidget(named(new QComboBox(frame), ctl::Combo3), 0, 1, 1, 2);
    g->addWidget(label(QStringLiteral("Label14"), tr("Next Maintenance Time"), frame), 1, 0);
    g->addWidget(spinField(ctl::RunText(5), ctl::UpDown14(5), frame), 1, 1);
    g->addWidget(label(QStringLiteral("hour_eng"), tr("hours"), frame), 1, 2);
    QLabel *note = label(QStringLiteral("Label266"),
                         tr("When maintenance action type is set to \"Not used\" maintenance reset."), frame);
    note->setWordWrap(true);
    g->addWidget(note, 2, 0, 1, 4);
    g->setColumnStretch(3, 1);
    v->addWidget(frame);
    v->addStretch();
}

// ----------------------------------------------------------------------- binding

void EditConfigPage::setModel(EditorModel *model)
{
    // Only connections to the model are held here. The control-to-model lambdas from the
    // constructor stay in place and read m_model at call time, so they follow the new model.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    // Bindings to the previous model are dropped, so a null model leaves every control unbound and
    // unrefreshed.
    m_widgets.clear();
    m_model = model;
    if (!m_model)
        return;
    // Only controls whose names the model contains are bound; every other control keeps whatever
    // it shows.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (!w->objectName().isEmpty() && m_model->contains(w->objectName()))
            bindWidget(w);
    }
    m_connections << connect(m_model, &EditorModel::changed, this, &EditConfigPage::onModelChanged);
    // The Maintenance tab's visibility is set before the controls are filled.
    setModuleModel(m_model->moduleModel());
    for (auto it = m_widgets.cbegin(); it != m_widgets.cend(); ++it)
        refresh(it.key());
}

void EditConfigPage::bindWidget(QWidget *w)
{
    // A control is bound only when its class fits the model's kind for that name; otherwise it is
    // never refreshed. Frame accepts any widget, so a group box can still be hidden through the
    // Visible aspect. If two widgets share a name, the later one found replaces the earlier one.
    const EditorModel::Kind kind = m_model->kind(w->objectName());
    bool fits = false;
    switch (kind) {
    case EditorModel::Kind::Slider: fits = qobject_cast<QScrollBar *>(w); break;
    case EditorModel::Kind::Label: fits = qobject_cast<QLabel *>(w); break;
    case EditorModel::Kind::Text: fits = qobject_cast<QLineEdit *>(w); break;
    case EditorModel::Kind::Spin: fits = qobject_cast<UpDownButtons *>(w); break;
    case EditorModel::Kind::List: fits = qobject_cast<QComboBox *>(w); break;
    case EditorModel::Kind::Check: fits = qobject_cast<QCheckBox *>(w); break;
    case EditorModel::Kind::Option: fits = qobject_cast<QRadioButton *>(w); break;
    case EditorModel::Kind::Frame: fits = true; break;
    }
    if (fits)
        m_widgets.insert(w->objectName(), w);
}

void EditConfigPage::onModelChanged(const QString &name, EditorModel::Aspect aspect)
{
    // Names without a bound widget, or widgets that did not fit their kind, are ignored.
    if (QWidget *w = m_widgets.value(name))
        refreshAspect(w, name, aspect);
}

void EditConfigPage::refresh(const QString &name)
{
    QWidget *w = m_widgets.value(name);
    if (!w || !m_model)
        return;
    using A = EditorModel::Aspect;
    // The order matters: Entries comes before Value so a combo box has its items before its
    // current index is set, and Visible comes last.
    for (A aspect : {A::Entries, A::Limits, A::Value, A::Text, A::Colour, A::Visible})
        refreshAspect(w, name, aspect);
}

void EditConfigPage::refreshAspect(QWidget *w, const QString &name, EditorModel::Aspect aspect)
{
    using A = EditorModel::Aspect;
    const EditorModel &m = *m_model;
    // Blocks the control's signals during the update, so setValue() on a bar does not emit
    // valueChanged and write back to the model.
    const QSignalBlocker block(w);
    if (aspect == A::Visible) {
        // Visibility applies to every widget type, including Frame-bound group boxes.
        w->setHidden(!m.isVisible(name));
        return;
    }
    if (auto *s = qobject_cast<QScrollBar *>(w)) {
        // Both Limits and Value reapply the range before the value, so the value is always placed
        // within the current range.
        if (aspect == A::Limits || aspect == A::Value) {
            s->setRange(m.minimum(name), m.maximum(name));
            s->setPageStep(m.pageStep(name));
            s->setSingleStep(1);
            s->setValue(m.value(name));
        }
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        // A label's text is replaced only when it differs.
        if (aspect == A::Text && l->text() != m.text(name))
            l->setText(m.text(name));
        if (aspect == A::Colour) {
            QPalette p = l->palette();
            // Red sets only the text colour; anything else restores a default palette, which
            // clears an earlier red.
            if (m.colour(name) == EditorModel::Colour::Red)
                p.setColor(QPalette::WindowText, Qt::red);
            else
                p = QPalette();
            l->setPalette(p);
        }
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        // setText() moves the cursor to the end and clears undo. Skipping equal text keeps the
        // user's cursor after the refresh that follows each typed character.
        if (aspect == A::Text && e->text() != m.text(name))
            e->setText(m.text(name));
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (aspect == A::Entries) {
            const QStringList entries = m.entries(name);
            // With the same item count, texts are changed in place so the list is not cleared and
            // refilled; a different count rebuilds the list.
            if (c->count() == entries.size()) {
                for (int i = 0; i < entries.size(); ++i)
                    if (c->itemText(i) != entries.at(i))
                        c->setItemText(i, entries.at(i));
            } else {
                c->clear();
                c->addItems(entries);
            }
        }
        if (aspect == A::Entries || aspect == A::Value)
            c->setCurrentIndex(m.value(name));
    } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
        if (aspect == A::Value)
            b->setChecked(m.value(name) != 0);
        if (aspect == A::Text)
            b->setText(m.text(name));
    } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
        if (aspect == A::Value)
            r->setChecked(m.value(name) != 0);
        if (aspect == A::Text)
            r->setText(m.text(name));
    }
}

// --------------------------------------------------------------- fields and keys

bool EditConfigPage::eventFilter(QObject *watched, QEvent *event)
{
    if (m_sliderOf.contains(watched)) {
        // A double-click counts only on the value caption, and Enter or Return only on the bar;
        // either one is consumed and opens the entry.
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick && qobject_cast<QLabel *>(watched);
        bool enter = false;
        if (event->type() == QEvent::KeyPress && qobject_cast<QScrollBar *>(watched)) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        if (doubleClick || enter) {
            openValueEntry(m_sliderOf.value(watched));
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // The only other objects filtered here are the line edits from the constructor.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit || !m_model)
        return QWidget::eventFilter(watched, event);
    const QString name = edit->objectName();
    if (event->type() == QEvent::KeyPress && EditorModel::isRunTextField(name)) {
        // The counter fields take the digits and backspace; other characters,
        // including control characters such as a paste shortcut, are dropped.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Navigation and commit keys always pass. Keys without text, such as the arrows or Delete,
        // also pass because the check below needs text.
        switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            break;
        default:
            if (!key->text().isEmpty() && !EditorModel::runTextAcceptsCharacter(key->text().at(0)))
                return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Focus-out commits the field's text to the model through leaveField().
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A context menu or another window taking the focus is not leaving the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            m_model->leaveField(name);
    }
    return QWidget::eventFilter(watched, event);
}

void EditConfigPage::commitFocusedField()
{
    // A field that still has focus has not had its focus-out yet, so it is committed here; fields
    // outside this page are left alone.
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (m_model && edit && isAncestorOf(edit))
        m_model->leaveField(edit->objectName());
}

QStringList EditConfigPage::counterFields()
{
    // Commits first, so a value still being typed is included in the returned texts.
    commitFocusedField();
    QStringList fields;
    // Returns four texts in order, RunText(0) to RunText(3): hours, minutes, starts and energy.
    // Without a model it returns four empty strings.
    for (int field = 0; field < 4; ++field)
        fields << (m_model ? m_model->text(ctl::RunText(field)) : QString());
    return fields;
}

QList<QWidget *> EditConfigPage::counterReadings() const
{
    QList<QWidget *> readings;
    // The three current-reading labels, in counter order: hours, starts, energy.
    for (int i = 0; i < 3; ++i)
        readings << findChild<QLabel *>(ctl::Run_Label(i));
    return readings;
}

void EditConfigPage::addToEngineRunPage(QWidget *widget)
{
    // Above the stretch that ends the sub-page.
    m_engineRun->insertWidget(m_engineRun->count() - 1, widget);
}

// ------------------------------------------------------------ typed slider values

void EditConfigPage::openValueEntry(const QString &slider)
{
    // Nothing opens without a model or while the caption is hidden, for example on a tab that is
    // not shown.
    auto *caption = findChild<QLabel *>(EditorModel::valueCaptionName(slider));
    if (!m_model || !caption || !caption->isVisible())
        return;
    // Only one entry is open at a time, so any earlier one is closed first.
    closeValueEntry();
    auto *entry =
        new ValueEntry(slider, TypedValue::text(EditorModel::captionFormat(slider), m_model->value(slider)),
                       caption->parentWidget());
    // Over the caption, at least wide enough for the longest number.
    QRect area = caption->geometry();
    // The entry is parented to the caption's parent, so the caption's geometry applies directly.
    // It is widened to at least "00000.0" plus 16 px, and made at least its size hint tall,
    // centred vertically on the caption.
    area.setWidth(qMax(area.width(), entry->fontMetrics().horizontalAdvance(QStringLiteral("00000.0")) + 16));
    const int height = qMax(area.height(), entry->sizeHint().height());
    area.setTop(area.center().y() - height / 2);
    area.setHeight(height);
    entry->setGeometry(area);
    // offered passes true and left passes false: only an offered text that fails to parse keeps
    // the entry open to show the problem.
    connect(entry, &ValueEntry::offered, this, [this](const QString &text) { takeTypedValue(text, true); });
    connect(entry, &ValueEntry::left, this, [this](const QString &text) { takeTypedValue(text, false); });
    connect(entry, &ValueEntry::cancelled, this, [this] {
        // The slider name is read before closeValueEntry() clears m_valueEntry.
        const QString slider = m_valueEntry ? m_valueEntry->slider() : QString();
        closeValueEntry();
        if (auto *bar = findChild<QScrollBar *>(slider))
            bar->setFocus(Qt::OtherFocusReason);
    });
    // Stored before it takes focus, so signals sent during focus changes already find it.
    m_valueEntry = entry;
    entry->show();
    entry->raise();
    entry->setFocus(Qt::OtherFocusReason);
    entry->selectAll();
}

void EditConfigPage::takeTypedValue(const QString &text, bool offered)
{
    if (!m_valueEntry || !m_model)
        return;
    const QString slider = m_valueEntry->slider();
    // result.position is empty when the text does not parse or does not fit the slider;
    // result.problem then holds the message.
    const TypedValue::Result result = TypedValue::parse(*m_model, slider, text);
    if (!result.position && offered) {
        m_valueEntry->showProblem(result.problem);
        return;
    }
    // When the text was left rather than offered, a text that fails to parse is discarded and the
    // entry still closes.
    closeValueEntry();
    if (result.position) {
        m_model->setValue(slider, *result.position);
        refresh(slider);
    }
    // Focus goes back to the bar only for an offered value; after left, the focus has already
    // moved somewhere else.
    if (offered)
        if (auto *bar = findChild<QScrollBar *>(slider))
            bar->setFocus(Qt::OtherFocusReason);
}

void EditConfigPage::closeValueEntry()
{
    // Clears the pointer after finish(), so calling this with no entry open does nothing.
    if (m_valueEntry)
        m_valueEntry->finish();
    m_valueEntry = nullptr;
}

// The index of the top-level tab, from 0 for Module to 6 for Maintenance.
int EditConfigPage::currentSubPage() const
{
    return m_tabs->currentIndex();
}

void EditConfigPage::showFirstSubPages()
{
    m_tabs->setCurrentIndex(0);
    // Every inner tab widget collected while building is also reset to its first page.
    for (QTabWidget *tabs : std::as_const(m_innerTabs))
        tabs->setCurrentIndex(0);
}

} // namespace qdx
