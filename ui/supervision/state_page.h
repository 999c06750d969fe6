#pragma once

#include "core/supervision/supervision_texts.h"

#include <QWidget>

class QLabel;
class QListWidget;

namespace qdx {

class ContactPicture;
class Lamp;
class PollingCycle;
class SupervisionDisplay;

// The " State display" sub-page of the supervision page (SSTab9(1)): the four
// lists of mains and generator states, warnings and shutdowns, the digital
// inputs and relay outputs with their captions, and the module information.
class StatePage : public QWidget
{
    Q_OBJECT

public:
    explicit StatePage(QWidget *parent = nullptr);

    QListWidget *list(StatusList which) const { return m_lists[int(which)]; }
    // The list's title: MAINS_State_Label, GENS_State_Label, WARN_Label(0), SHUTDOWN_Label(0).
    QLabel *listTitle(StatusList which) const { return m_listTitles[int(which)]; }
    QLabel *moduleTypeCaption() const { return m_typeCaption; } // ModInf_Type_Label

    // The version of the last good register read.
    void showReadings(const SupervisionDisplay &display);
    // The lists' entries, the input pictures and the output lamps of the last
    // good bit read.
    void showStatus(const SupervisionDisplay &display);
    // Which lists show, as the list timer decided.
    void showListVisibility(const PollingCycle &cycle);
    // The input and output captions of the last page entry.
    void showCaptions(const SupervisionDisplay &display);
    // Lists, pictures, lamps and the version drawn pale while they are not live.
    void setStale(bool stale);

private:
    QListWidget *m_lists[kStatusListCount];
    QLabel *m_listTitles[kStatusListCount];
    QLabel *m_version;
    QLabel *m_typeCaption;
    ContactPicture *m_contacts[7] = {}; // 0..4 digital inputs 1..5, 6 emergency stop
    QLabel *m_inputCaptions[6] = {};    // Input_Label(1..5)
    Lamp *m_outputs[6];                 // start, fuel, relay outputs 1..4
    QLabel *m_outputCaptions[5] = {};   // Out_Label(1..4)
};

} // namespace qdx
