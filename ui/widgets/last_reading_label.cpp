#include "ui/widgets/last_reading_label.h"

#include "ui/widgets/signal_colour.h"

#include <QDateTime>

namespace qdx {

void dimReading(QWidget *label, bool dim)
{
    if ((label->foregroundRole() == QPalette::PlaceholderText) == dim)
        return;
    label->setForegroundRole(dim ? QPalette::PlaceholderText : QPalette::NoRole);
    label->update();
}

LastReadingLabel::LastReadingLabel(const QString &name, Words words, std::function<qint64()> lastReadingMs,
                                   QWidget *parent)
    : QLabel(parent)
    , m_words(std::move(words))
    , m_lastReadingMs(std::move(lastReadingMs))
{
    setObjectName(name);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setSignalColour(this, SignalColour::Warning);
    setToolTip(tr("The values shown are not live: they are those of the last good poll, and stay until "
                  "the controller answers again."));
    // The longest texts: a reading of another day, two hours less a second
    // ago, or days ago, or none at all.
    const qint64 last = QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)).toMSecsSinceEpoch();
    int width = 0;
    for (const QString &sample : {m_words(0, last), m_words(last, last + 7'199'000),
                                  m_words(last, last + 9'999LL * 3'600'000)})
        width = qMax(width, fontMetrics().horizontalAdvance(sample));
    setFixedSize(width + 8, fontMetrics().height() + 4);
    // Its place stays when it hides, so that what stands beside it does not
    // move each time the readings go stale or live again.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

void LastReadingLabel::setStale(bool stale)
{
    m_stale = stale;
    for (QWidget *w : std::as_const(m_readings))
        dimReading(w, stale);
    if (stale)
        refresh(QDateTime::currentMSecsSinceEpoch());
    setVisible(stale);
}

void LastReadingLabel::refresh(qint64 nowMs)
{
    if (m_stale)
        setText(m_words(m_lastReadingMs(), nowMs));
}

} // namespace qdx
