#pragma once

#include "core/config/config_file.h"
#include "core/config/config_read.h"
#include "core/config/config_write.h"
#include "core/config/parameter_image.h"
#include "core/config/transfer_messages.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace qdx {

struct AppState;
class ConfigFileDialog;
class DeliverDialog;
class EditorModel;
class FileNameProvider;
class Link;
class MessagePresenter;
class ModuleAddress;
class Reminder;
class UnsavedEdits;

// The four configuration buttons of page 0: "Read from controller",
// "Write to controller", "Load from disk" and "Save to disk". The main window
// owns one and connects the page's buttons to the four slots and
// fileLabelChanged to FileLoad_Label; everything the actions need from the
// window comes in through Host.
class ConfigManagerActions : public QObject
{
    Q_OBJECT

public:
    struct Host
    {
        QWidget *window = nullptr;       // disabled while a write runs, enabled after every write
        AppState *state = nullptr;
        Link *link = nullptr;
        EditorModel *editor = nullptr;
        ModuleAddress *address = nullptr; // the module address reads go to
        MessagePresenter *presenter = nullptr;
        std::function<bool()> openPort;  // OpenPort of the main window
        // Runs before the values are collected for a write or a save: the leave
        // check of the editor field that has the focus (optional).
        std::function<void()> beforeCollect;
    };

    explicit ConfigManagerActions(const Host &host, QObject *parent = nullptr);
    ~ConfigManagerActions() override;

    // The file names come from the shared file dialog unless a provider is set
    // (tests); nullptr restores the dialog.
    void setFileNameProvider(FileNameProvider *provider);
    ConfigFileDialog *fileDialog() const { return m_fileDialog.get(); }

    // The pause after the closing write, 6000 ms; tests shorten it.
    void setClosingPauseMs(int ms) { m_pauseMs = ms; }
    int closingPauseMs() const { return m_pauseMs; }

    DeliverDialog *deliverDialog() const { return m_deliver.get(); }
    Reminder *reminder() const { return m_reminder.get(); }

    // The configuration last read or loaded, before it went into the editor.
    const ParameterImage &parameterImage() const { return m_image; }

    // True while one of the four operations runs; a click meanwhile is ignored.
    bool busy() const { return m_busy; }

    // Changes in the editor that no file and no read holds; a load, a read and
    // the exit ask before they throw them away.
    UnsavedEdits *unsavedEdits() const { return m_edits; }
    // The editor's defaults as they stand at start-up are what it started from.
    void keepDefaults();
    // Save, Discard or Cancel when the editor holds unsaved changes: true when
    // `what` may go on (nothing unsaved, saved, or discarded).
    bool settleUnsavedEdits(TransferMessages::Discarding what);

    // The outcome of the last read, write, load or save, with its time, as the
    // status bar keeps it; empty before the first.
    QString lastOutcome() const { return m_lastOutcome; }

public Q_SLOTS:
    void readFromController();
    void writeToController();
    void loadFromDisk();
    void saveToDisk();
    // LoadConfigVal1 on a file named without the dialog (a file the program was
    // started with): the checks, the messages and the label of "Load from disk".
    void loadFile(const QString &path);

Q_SIGNALS:
    void readFinished(qdx::ConfigRead::Outcome outcome);
    void writeFinished(qdx::ConfigWrite::Outcome outcome);
    void loadFinished(qdx::ConfigFile::Status status);
    void saveFinished(qdx::ConfigFile::Status status);
    // What FileLoad_Label shows from now on: the file title after a load or a
    // save, the controller's configuration after a read.
    void fileLabelChanged(const QString &text);
    // The editor now differs from what FileLoad_Label names (true), or agrees
    // with it again.
    void unsavedEditsChanged(bool unsaved);
    // The last read, write, load or save ended: what came of it, and when.
    void outcomeChanged(const QString &text);

private:
    class WindowFeedback;
    TransferContext context() const;
    // After a read or a load: one message naming the values the editor refused.
    void reportValuesNotTaken(const ParameterImage &image, bool fromFile);
    FileNameProvider *provider() const;
    // LoadConfigVal1 on the file at `path`, with its report.
    void load(const QString &path);
    // "Save to disk" without the guard: the file dialog and the save. True when
    // the configuration was saved.
    bool save();
    void showOutcome(const QString &text);

    Host m_host;
    std::unique_ptr<ConfigFileDialog> m_fileDialog;
    FileNameProvider *m_provider = nullptr;
    std::unique_ptr<DeliverDialog> m_deliver;
    std::unique_ptr<Reminder> m_reminder;
    ParameterImage m_image;
    int m_pauseMs = ConfigWrite::kClosingPauseMs;
    bool m_busy = false;
    UnsavedEdits *m_edits;
    QString m_lastOutcome;
};

} // namespace qdx
