#pragma once

#include "core/access/access_store.h"
#include "core/access/app_state.h"
#include "core/files/palette_choice.h"

#include <QLocale>
#include <QObject>

#include <memory>
#include <optional>

namespace qdx {

class FrmAccess;
class FrmMain;
class MessagePresenter;

// One run of qdxtool: the start routine shows the security access dialog; a
// matching password opens the main window; "&EXIT" or the confirmed exit
// question ends the run.
class ToolSession : public QObject
{
    Q_OBJECT

public:
    // Messages go through `presenter` when given, else through message boxes.
    explicit ToolSession(const ProgramFolder &programFolder, MessagePresenter *presenter = nullptr,
                         QObject *parent = nullptr);
    ~ToolSession() override;

    // The palette of this run, whatever the Setup page kept (qdxtool --palette).
    void setPalette(PaletteChoice choice) { m_palette = choice; }

    // The start routine: the palette (the one set above, else the one kept in
    // qdxtool.ini), PortNumber = 1, the language and model of the last
    // successful login preselected (on a first start the system's language when
    // it is English or Chinese, else Chinese, and QDX7200K), the dialog shown
    // without blocking.
    void start();
    // A configuration file to load into the editor once the main window stands
    // (the file qdxtool was started with), as "Load from disk" loads one.
    void setFileToOpen(const QString &path) { m_fileToOpen = path; }
    // The locale whose language a first start takes; the system's unless set.
    void setSystemLocale(const QLocale &locale) { m_systemLocale = locale; }

    AppState &state() { return m_state; }
    const AccessStore &store() const { return m_store; }
    FrmAccess *loginDialog() const { return m_login.get(); }
    FrmMain *mainWindow() const { return m_main.get(); }

Q_SIGNALS:
    void loginShown();
    // The main window is shown and its first page has been entered.
    void mainWindowReady();
    // The file named by setFileToOpen has been dealt with: loaded, refused with
    // its message, or not opened at a level without the editor.
    void fileOpened();
    // The run is over (exit code 0); the application should quit.
    void finished();

private:
    void loginAccepted();
    void openFile();

    AppState m_state;
    AccessStore m_store;
    QLocale m_systemLocale = QLocale::system();
    QString m_fileToOpen;
    std::unique_ptr<MessagePresenter> m_ownPresenter;
    MessagePresenter *m_presenter;
    std::unique_ptr<FrmAccess> m_login;
    std::unique_ptr<FrmMain> m_main;
    std::optional<PaletteChoice> m_palette;
};

} // namespace qdx
