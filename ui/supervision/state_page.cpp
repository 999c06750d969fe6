/*
 * Builds the state sub-page: a row of four status lists, the digital input contact pictures, the
 * relay output lamps and the module information. It then redraws them from a SupervisionDisplay
 * and a PollingCycle. SupervisionPage calls showReadings and showStatus when the cycle reports new
 * values, showListVisibility when the alarms change, showCaptions when the layout changes, and
 * setStale when the data's freshness changes. Slot 5 of the contact pictures is never filled, so
 * every loop over them either skips it or checks for null.
 */
#include "ui/supervision/state_page.h"

#include "core/supervision/polling_cycle.h"
#include "core/supervision/supervision_display.h"
#include "ui/supervision/contact_picture.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/last_reading_label.h"
#include "ui/widgets/named_label.h"
#include "ui/widgets/signal_colour.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace qdx {

namespace {

// Colour of an active output lamp; an inactive one takes the palette's button colour.
const QColor kActiveOutput(255, 255, 0);

QGroupBox *makeFrame(const QString &name, const QString &title, QWidget *parent)
{
    auto *frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    return frame;
}

// A widget that keeps its place in the layout while hidden, so the other
// columns do not move when a list comes or goes.
void keepPlaceWhenHidden(QWidget *w)
{
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
}

} // namespace

StatePage::StatePage(QWidget *parent)
    : QWidget(parent)
{
    // The four lists.
    auto *stateFrame = makeFrame(ctl::Frame2(51), tr("Module State (if present)"), this);
    auto *stateGrid = new QGridLayout(stateFrame);
    // The rows must stay in StatusList order, because entry i is later read as StatusList(i) and
    // addressed as int(StatusList::Warnings) and int(StatusList::Shutdowns).
    const struct
    {
        ControlName title;
        QString text;
        ControlName list;
    } lists[kStatusListCount] = {
        {ctl::MAINS_State_Label, tr("MAINS STATE"), ctl::MAINS_State_List},
        {ctl::GENS_State_Label, tr("GENS STATE"), ctl::GENS_State_List},
        {ctl::WARN_Label(0), tr("WARNING"), ctl::WARN_List},
        {ctl::SHUTDOWN_Label(0), tr("SHUTDOWN"), ctl::SHUTDOWN_List},
    };
    for (int i = 0; i < kStatusListCount; ++i) {
        m_listTitles[i] = makeLabel(lists[i].title, lists[i].text, stateFrame);
        QFont f = m_listTitles[i]->font();
        f.setBold(true);
        m_listTitles[i]->setFont(f);
        m_lists[i] = new QListWidget(stateFrame);
        m_lists[i]->setObjectName(lists[i].list);
        // At least six text lines tall.
        m_lists[i]->setMinimumHeight(m_lists[i]->fontMetrics().height() * 6);
        // Display only: no selection and no keyboard focus.
        m_lists[i]->setSelectionMode(QAbstractItemView::NoSelection);
        m_lists[i]->setFocusPolicy(Qt::NoFocus);
        keepPlaceWhenHidden(m_listTitles[i]);
        keepPlaceWhenHidden(m_lists[i]);
        // Lists show only while they have entries (the list timer decides); an
        // empty box of the list's look keeps the place of a hidden one, so the
        // layout stays as it is and no hole opens where a list was.
        auto *place = new QFrame(stateFrame);
        place->setObjectName(lists[i].list.toString() + QStringLiteral("_Place"));
        place->setFrameShape(m_lists[i]->frameShape());
        place->setFrameShadow(m_lists[i]->frameShadow());
        place->setBackgroundRole(QPalette::Base);
        place->setAutoFillBackground(true);
        // The same frame look and height as the list, so the place is indistinguishable from an
        // empty list.
        place->setMinimumHeight(m_lists[i]->minimumHeight());
        m_listTitles[i]->hide();
        m_lists[i]->hide();
        stateGrid->addWidget(m_listTitles[i], 0, i);
        // The place and the list share cell (1, i).
        stateGrid->addWidget(place, 1, i);
        stateGrid->addWidget(m_lists[i], 1, i);
        // The place was created after the list, so it would stack above it; raising the list keeps
        // it on top whenever it is shown.
        m_lists[i]->raise();
        stateGrid->setColumnStretch(i, 1);
    }
    setSignalColour(m_listTitles[int(StatusList::Warnings)], SignalColour::Warning);
    // Side margins pad the shutdown title, which showAlarms gives a flashing red or white
    // background.
    m_listTitles[int(StatusList::Shutdowns)]->setContentsMargins(6, 0, 6, 0);

    // Digital inputs: a contact picture and the input's caption.
    auto *inputs = makeFrame(ctl::Frame2(54), tr("Digital Inputs"), this);
    auto *inputGrid = new QGridLayout(inputs);
    // Inputs 1 to 5 use slots 0 to 4, and the emergency stop uses slot 6. Slot 5 stays null.
    for (int k : {0, 1, 2, 3, 4, 6}) {
        m_contacts[k] = new ContactPicture(inputs);
        m_contacts[k]->setObjectName(ctl::Input_Picture(k));
        // Slots 0 to 4 map to input numbers 1 to 5, and slot 6 maps to 7, which names the
        // emergency stop caption Input_Label(7).
        const int n = k == 6 ? 7 : k + 1;
        QLabel *caption = makeLabel(ctl::Input_Label(n),
                                    k == 6 ? tr("Emerg.Stop input") : tr("Digital input %1").arg(n), inputs);
        // Only the five digital input captions are kept, in m_inputCaptions[1..5], for
        // showCaptions to rename. The emergency stop caption keeps its fixed text.
        if (k < 5)
            m_inputCaptions[n] = caption;
        // The emergency stop sits in row 5, directly below input 5 in row 4.
        const int row = k == 6 ? 5 : k;
        inputGrid->addWidget(m_contacts[k], row, 0);
        inputGrid->addWidget(caption, row, 1);
    }
    // The emergency stop contact is drawn closed until the first status read says otherwise.
    m_contacts[6]->setClosed(true);
    inputGrid->setColumnStretch(1, 1);

    // Relay outputs: a lamp and the output's caption.
    auto *outputs = makeFrame(ctl::Frame2(55), tr("Digital Outputs"), this);
    auto *outputGrid = new QGridLayout(outputs);
    const ControlName lampNames[6] = {ctl::start_out_LED, ctl::fuel_out_LED, ctl::OUT1_LED,
                                      ctl::OUT2_LED,      ctl::OUT3_LED,     ctl::OUT4_LED};
    for (int i = 0; i < 6; ++i) {
        m_outputs[i] = new Lamp(outputs);
        m_outputs[i]->setObjectName(lampNames[i]);
        m_outputs[i]->setColor(palette().color(QPalette::Button));
        QLabel *caption = nullptr;
        if (i == 0)
            caption = makeLabel(ctl::Label57(4), tr("Start relay active"), outputs);
        else if (i == 1)
            caption = makeLabel(ctl::Label57(5), tr("Fuel relay active"), outputs);
        else
            caption = m_outputCaptions[i - 1] = makeLabel(ctl::Out_Label(i - 1),
                                                          tr("Digital output %1").arg(i - 1), outputs);
        outputGrid->addWidget(m_outputs[i], i, 0);
        outputGrid->addWidget(caption, i, 1);
    }
    outputGrid->setColumnStretch(1, 1);

    // Module information.
    auto *infoFrame = makeFrame(ctl::Frame2(1), tr("Module information"), this);
    auto *infoLayout = new QVBoxLayout(infoFrame);
    m_typeCaption = makeLabel(ctl::ModInf_Type_Label, QString(), infoFrame);
    m_version = makeLabel(SupervisionDisplay::control(SupervisionDisplay::Version), QString(), infoFrame);
    infoLayout->addWidget(m_typeCaption);
    infoLayout->addWidget(m_version);
    // The date label is not kept, and nothing on this page sets its text.
    infoLayout->addWidget(makeLabel(ctl::ModInf_Date_Label, QString(), infoFrame));
    infoLayout->addStretch();

    auto *io = new QHBoxLayout;
    io->addWidget(inputs, 2);
    io->addWidget(outputs, 2);
    // The inputs and outputs take two shares of the width each, and the module information takes
    // one.
    io->addWidget(infoFrame, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(stateFrame, 1);
    layout->addLayout(io);
}

void StatePage::showReadings(const SupervisionDisplay &display)
{
    // Of all the readings, only the version is shown here.
    m_version->setText(display.text(SupervisionDisplay::Version));
}

void StatePage::showStatus(const SupervisionDisplay &display)
{
    for (int i = 0; i < kStatusListCount; ++i) {
        const QStringList &entries = display.lists().list(StatusList(i));
        QListWidget *list = m_lists[i];
        // A list is cleared and refilled only when its count or any row's text differs from the
        // new entries, so an unchanged list is left untouched on each poll.
        bool same = list->count() == entries.size();
        for (int row = 0; same && row < entries.size(); ++row)
            same = list->item(row)->text() == entries[row];
        if (!same) {
            list->clear();
            list->addItems(entries);
        }
    }
    // The same slots as in the constructor, which leaves the empty slot 5 alone.
    for (int k : {0, 1, 2, 3, 4, 6})
        m_contacts[k]->setClosed(display.contactClosed(k));
    for (int i = 0; i < 6; ++i)
        m_outputs[i]->setColor(display.outputActive(i) ? kActiveOutput : palette().color(QPalette::Button));
}

void StatePage::showListVisibility(const PollingCycle &cycle)
{
    for (int i = 0; i < kStatusListCount; ++i) {
        // While hidden, a list and its title keep their size, so the place frame beneath shows in
        // the list's spot.
        const bool shown = cycle.listShown(StatusList(i));
        m_listTitles[i]->setVisible(shown);
        m_lists[i]->setVisible(shown);
    }
}

void StatePage::setStale(bool stale)
{
    // The lists take no input: disabled, they draw their entries pale.
    for (QListWidget *list : m_lists)
        list->setEnabled(!stale);
    // The null check skips the empty slot 5.
    for (ContactPicture *contact : m_contacts)
        if (contact)
            contact->setFaded(stale);
    for (Lamp *lamp : m_outputs)
        lamp->setFaded(stale);
    dimReading(m_version, stale);
}

void StatePage::showCaptions(const SupervisionDisplay &display)
{
    // Until the captions have been read, the default captions from the constructor stay.
    if (!display.captionsRead())
        return;
    // These indices match the filled caption slots: inputs 1 to 5 and outputs 1 to 4.
    for (int n = 1; n <= 5; ++n)
        m_inputCaptions[n]->setText(display.inputCaption(n));
    for (int n = 1; n <= 4; ++n)
        m_outputCaptions[n]->setText(display.outputCaption(n));
}

} // namespace qdx
