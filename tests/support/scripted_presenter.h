#pragma once

#include "core/messages/message.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace qdx::test {

// Answers message boxes from a script and records every message shown.
// With an empty script it answers Cancel for Retry/Cancel boxes and Ok otherwise.
class ScriptedPresenter : public MessagePresenter
{
public:
    MsgAnswer show(const Message &message) override
    {
        shown.append(message);
        if (onShow)
            onShow(message);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return message.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }

    // The ids of the messages shown, in order.
    QStringList shownIds() const
    {
        QStringList ids;
        for (const Message &m : shown)
            ids << m.id;
        return ids;
    }

    QList<Message> shown;
    QList<MsgAnswer> answers;
    std::function<void(const Message &)> onShow;
};

} // namespace qdx::test
