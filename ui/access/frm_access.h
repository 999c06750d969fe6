#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qdx {

struct AppState;
class AccessStore;
class ClickableLabel;
class MessagePresenter;

// The security access dialog: interface language, controller model and the
// password that grants an access level. It opens on the language and model of
// the AppState it is given (Chinese and QDX7200K in a fresh one). Accepted when a password matched (the
// access level, model and language are then in the AppState); rejected by
// "&EXIT" or Esc, which ends the program.
class FrmAccess : public QDialog
{
    Q_OBJECT

public:
    FrmAccess(AppState &state, const AccessStore &store, MessagePresenter *presenter,
              QWidget *parent = nullptr);

    QLineEdit *passwordBox() const { return m_password; }

    // Renders a language name as the small picture beside its option.
    static QPixmap languagePicture(const QString &text, QSize size, qreal devicePixelRatio = 1.0);

private:
    void languageRule();
    void modelRule();
    void accessCheck();
    void retranslate();

    AppState &m_state;
    const AccessStore &m_store;
    MessagePresenter *m_presenter;

    QGroupBox *m_languageFrame;
    QRadioButton *m_languageOption[2];
    ClickableLabel *m_languagePicture[2];
    QGroupBox *m_modelFrame;
    QRadioButton *m_modelOption[2];
    QLabel *m_prompt;
    QLineEdit *m_password;
    QPushButton *m_ok;
    QPushButton *m_exit;
};

} // namespace qdx
