#pragma once

#include <QSet>
#include <QtGlobal>
#include <utility>

namespace qdx::sim {

// Misbehaviour to switch on and off while the controller runs. Faults that
// concern the content of a reply are applied by Controller::respond(); those
// that concern timing (delay, chunks, unasked noise, hang-ups) by the
// LineServer. In Modbus TCP framing a reply has no check bytes: wrong-CRC
// spoils its transaction id instead, and short, long and noise act on the
// whole frame, header included.
struct Faults
{
    bool silent = false;      // no reply at all (writes are not carried out either)
    bool wrongCrc = false;    // the check bytes of every reply are spoilt
    int shortBy = 0;          // every reply loses its last N bytes
    int longBy = 0;           // every reply gets N extra bytes after the check bytes
    int chunkSize = 0;        // > 0: replies go out in chunks of this many bytes ...
    int chunkGapMs = 0;       // ... with this pause between chunks
    int delayMs = 0;          // pause before a reply starts
    int noisePrefix = 0;      // random bytes sent in front of every reply
    int noiseEveryMs = 0;     // > 0: bursts of random bytes sent unasked this often ...
    int noiseBurst = 4;       // ... of this many bytes
    quint8 exceptionCode = 0; // != 0: every request is refused with this exception code
    int answerFirst = -1;     // >= 0: only the first N requests are answered, then silence
    int hangUpAfter = -1;     // >= 0: a network connection is closed after N bytes of a reply
    // Requests that get no reply when their function and start address match, e.g.
    // {3, 152}: a controller that answers only the first configuration block.
    QSet<std::pair<quint8, quint16>> silentRequests;

    Faults &setSilent(bool on = true) { silent = on; return *this; }
    Faults &setWrongCrc(bool on = true) { wrongCrc = on; return *this; }
    Faults &setShortBy(int n) { shortBy = qMax(0, n); return *this; }
    Faults &setLongBy(int n) { longBy = qMax(0, n); return *this; }
    Faults &setChunks(int size, int gapMs) { chunkSize = qMax(0, size); chunkGapMs = qMax(0, gapMs); return *this; }
    Faults &setDelayMs(int ms) { delayMs = qMax(0, ms); return *this; }
    Faults &setNoisePrefix(int n) { noisePrefix = qMax(0, n); return *this; }
    Faults &setNoiseEvery(int ms, int burst) { noiseEveryMs = qMax(0, ms); noiseBurst = qMax(1, burst); return *this; }
    Faults &setException(quint8 code) { exceptionCode = code; return *this; }
    Faults &setAnswerFirst(int n) { answerFirst = n; return *this; }
    Faults &setHangUpAfter(int n) { hangUpAfter = n; return *this; }
    Faults &silence(quint8 function, quint16 start) { silentRequests.insert({function, start}); return *this; }
    Faults &unsilence(quint8 function, quint16 start) { silentRequests.remove({function, start}); return *this; }

    bool any() const
    {
        return silent || wrongCrc || shortBy || longBy || chunkSize || delayMs || noisePrefix
            || noiseEveryMs || exceptionCode || answerFirst >= 0 || hangUpAfter >= 0 || !silentRequests.isEmpty();
    }
};

} // namespace qdx::sim
