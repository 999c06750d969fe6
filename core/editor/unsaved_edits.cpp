/*
 * Keeps a snapshot of every parameter value the editor collects and compares fresh collections
 * with it. The constructor and keep() take the snapshot through collect(). any() and parameters()
 * compare a new collect() with the snapshot. The editor's three change signals only queue one
 * deferred check(), which emits changed() when the answer differs from the one given last.
 */
#include "core/editor/unsaved_edits.h"

#include "core/editor/editor_model.h"

#include <QTimer>

namespace qdx {

UnsavedEdits::UnsavedEdits(const EditorModel &editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_kept(collect())
{
    connect(&editor, &EditorModel::changed, this, &UnsavedEdits::editorChanged);
    connect(&editor, &EditorModel::customCurvesChanged, this, &UnsavedEdits::editorChanged);
    connect(&editor, &EditorModel::moduleLabelChanged, this, &UnsavedEdits::editorChanged);
}

UnsavedEdits::Values UnsavedEdits::collect() const
{
    Values values;
    for (int n = 0; n < ParameterImage::kParameters; ++n)
        values[std::size_t(n)] = m_editor.parameterValue(n);
    return values;
}

void UnsavedEdits::keep(Origin origin, const QString &path)
{
    m_origin = origin;
    m_path = origin == Origin::File ? path : QString();
    m_kept = collect();
    // A fresh snapshot agrees with the editor by definition, so only a previous "true" needs
    // taking back; a check already queued will then find no difference.
    if (m_announced) {
        m_announced = false;
        Q_EMIT changed(false);
    }
}

QList<int> UnsavedEdits::parameters() const
{
    const Values now = collect();
    QList<int> differ;
    for (int n = 0; n < ParameterImage::kParameters; ++n)
        if (now[std::size_t(n)] != m_kept[std::size_t(n)])
            differ << n;
    return differ;
}

bool UnsavedEdits::any() const
{
    return collect() != m_kept;
}

void UnsavedEdits::editorChanged()
{
    // However many editor signals arrive in one turn of the event loop, they queue a single check.
    if (m_checkQueued)
        return;
    m_checkQueued = true;
    QTimer::singleShot(0, this, &UnsavedEdits::check);
}

void UnsavedEdits::check()
{
    m_checkQueued = false;
    const bool now = any();
    if (now != m_announced) {
        m_announced = now;
        Q_EMIT changed(now);
    }
}

} // namespace qdx
