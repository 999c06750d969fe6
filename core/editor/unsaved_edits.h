#pragma once

#include "core/config/parameter_image.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace qdx {

class EditorModel;

// Whether the settings editor holds changes that are kept nowhere: the editor's
// configuration is compared, parameter by parameter as a save or a write would
// carry it, with the one last kept (the defaults at start, a file loaded or
// saved, the controller's configuration read). The window marks the changes and
// asks before a load, a read or the exit throws them away.
//
// The comparison runs when asked and, after the editor changed, once the event
// loop is free again, so that loading a whole configuration costs one
// comparison, not one per control.
class UnsavedEdits : public QObject
{
    Q_OBJECT

public:
    enum class Origin {
        Defaults,   // the configuration the program starts with
        File,       // a file loaded or saved
        Controller, // the controller's configuration, read
    };
    Q_ENUM(Origin)

    // Keeps the defaults the editor holds now; `editor` must outlive this object.
    explicit UnsavedEdits(const EditorModel &editor, QObject *parent = nullptr);

    // The editor's configuration as it stands is kept, in `origin` (with the
    // file's path for a file).
    void keep(Origin origin, const QString &path = QString());

    Origin origin() const { return m_origin; }
    QString path() const { return m_path; }

    // Whether any parameter differs from the configuration kept.
    bool any() const;
    // The parameters that differ, in number order.
    QList<int> parameters() const;

Q_SIGNALS:
    // The editor now differs from the configuration kept (true), or agrees with
    // it again (false).
    void changed(bool any);

private:
    using Values = std::array<std::optional<quint16>, ParameterImage::kParameters>;
    Values collect() const;
    void editorChanged();
    void check();

    const EditorModel &m_editor;
    Values m_kept;
    Origin m_origin = Origin::Defaults;
    QString m_path;
    bool m_checkQueued = false;
    bool m_announced = false; // what changed() said last
};

} // namespace qdx
