/*
 * Builds the security access dialog, which has two language options each paired with a drawn name
 * picture, two model options, a masked password field and OK and EXIT buttons. Clicking a language
 * option writes the language into the shared AppState, applies it and its fonts to the whole
 * application, and recaptions every widget. Clicking a model option writes ModuleModel. The
 * constructor checks the options the state already holds and runs both rules once, so the state
 * and the captions agree before the dialog shows. OK passes the typed text to the AccessStore,
 * shows each reported issue, then either stores the granted level and accepts, or zeroes the level
 * and asks again.
 */
#include "ui/access/frm_access.h"

#include "core/access/access_messages.h"
#include "core/access/access_store.h"
#include "core/access/app_state.h"
#include "core/access/password_file.h"
#include "core/i18n/language.h"
#include "ui/widgets/clickable_label.h"
#include "ui/widgets/interface_fonts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace qdx {

namespace {

// The dark orange of the language options and their pictures.
const QColor kDarkOrange(0xC0, 0x40, 0x00);

} // namespace

QPixmap FrmAccess::languagePicture(const QString &text, QSize size, qreal devicePixelRatio)
{
    // The buffer is sized in device pixels and tagged with the ratio, so painting in logical
    // coordinates stays sharp on dense screens. For example, 48×16 at ratio 2 gives a 96×32
    // buffer.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A transparent fill lets the dialog background show around the letters.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setBold(true);
    // The largest size at which the name fits its picture.
    int pixels = size.height() - 2;
    font.setPixelSize(pixels);
    // Shrinks one pixel at a time until the text fits the width or the size reaches 6. At 6 the
    // text is drawn even if it is too wide, clipped by the pixmap. A 16-high picture starts the
    // search at 14 pixels.
    while (pixels > 6 && QFontMetrics(font).horizontalAdvance(text) > size.width()) {
        font.setPixelSize(--pixels);
    }
    painter.setFont(font);
    painter.setPen(kDarkOrange);
    // Drawn left aligned and vertically centred in the logical rectangle, not the device-pixel
    // one.
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter, text);
    return pixmap;
}

// State and store are kept as references, so both must outlive the dialog. The presenter is called
// without a check when OK is pressed, so it must be valid by then.
FrmAccess::FrmAccess(AppState &state, const AccessStore &store, MessagePresenter *presenter,
                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_state(state)
    , m_store(store)
    , m_presenter(presenter)
{
    setObjectName(QStringLiteral("FrmAccess"));

    // Language: two options without captions, each with its picture.
    m_languageFrame = new QGroupBox(this);
    m_languageFrame->setObjectName(QStringLiteral("Frame1"));
    auto *languageLayout = new QHBoxLayout(m_languageFrame);
    // Each frame has its own button group, which keeps its two options exclusive and gives them
    // ids 0 and 1, matching the array index.
    auto *languageGroup = new QButtonGroup(this);
    const QString pictureText[2] = {QStringLiteral("English"), QStringLiteral("中文")};
    // Both pictures are 16 high, so both fonts start at 14 pixels. Only the widths differ, to suit
    // the length of each name.
    const QSize pictureSize[2] = {QSize(48, 16), QSize(32, 16)};
    for (int i = 0; i < 2; ++i) {
        m_languageOption[i] = new QRadioButton(m_languageFrame);
        m_languageOption[i]->setObjectName(QStringLiteral("Language_Option(%1)").arg(i));
        QPalette palette = m_languageOption[i]->palette();
        palette.setColor(QPalette::WindowText, kDarkOrange);
        m_languageOption[i]->setPalette(palette);
        languageGroup->addButton(m_languageOption[i], i);
        m_languagePicture[i] = new ClickableLabel(m_languageFrame);
        m_languagePicture[i]->setObjectName(QStringLiteral("Image1(%1)").arg(i));
        m_languagePicture[i]->setFixedSize(pictureSize[i]);
        // The pictures are rendered once, at the ratio the dialog has while it is being built.
        m_languagePicture[i]->setPixmap(languagePicture(pictureText[i], pictureSize[i], devicePixelRatioF()));
        m_languagePicture[i]->setAccessibleName(pictureText[i]);
        m_languagePicture[i]->setCursor(Qt::PointingHandCursor);
        // click() checks the option and emits its clicked signal, so pressing a picture runs
        // languageRule exactly as pressing the option would.
        connect(m_languagePicture[i], &ClickableLabel::clicked, this, [this, i] {
            m_languageOption[i]->click();
        });
        // The rules hang on clicked, not toggled, so setChecked in the constructor does not run
        // them. That is why the constructor calls them itself.
        connect(m_languageOption[i], &QRadioButton::clicked, this, &FrmAccess::languageRule);
        languageLayout->addWidget(m_languageOption[i]);
        languageLayout->addWidget(m_languagePicture[i]);
        languageLayout->addSpacing(12);
    }
    languageLayout->addStretch();

    // Model.
    m_modelFrame = new QGroupBox(this);
    m_modelFrame->setObjectName(QStringLiteral("Frame2"));
    auto *modelLayout = new QHBoxLayout(m_modelFrame);
    auto *modelGroup = new QButtonGroup(this);
    const QString modelText[2] = {QStringLiteral("QDX7200K"), QStringLiteral("QDX7200U/E")};
    for (int i = 0; i < 2; ++i) {
        m_modelOption[i] = new QRadioButton(modelText[i], m_modelFrame);
        m_modelOption[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        modelGroup->addButton(m_modelOption[i], i);
        connect(m_modelOption[i], &QRadioButton::clicked, this, &FrmAccess::modelRule);
        modelLayout->addWidget(m_modelOption[i]);
    }
    modelLayout->addStretch();

    // Password.
    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("Label1"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    // The field cannot hold more characters than a stored password may have.
    m_password->setMaxLength(PasswordFile::kMaxPasswordLength);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    m_prompt->setBuddy(m_password);

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    // OK is the default button, so Enter in the password field runs accessCheck. EXIT is not
    // auto-default, so giving it focus does not take Enter away from OK.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_exit = new QPushButton(this);
    m_exit->setObjectName(QStringLiteral("cmdCancel"));
    m_exit->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &FrmAccess::accessCheck);
    // Both EXIT and Esc end in reject, and the caller decides what a rejected dialog means.
    connect(m_exit, &QPushButton::clicked, this, &FrmAccess::reject);

    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(m_prompt);
    passwordRow->addWidget(m_password, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_languageFrame);
    layout->addWidget(m_modelFrame);
    layout->addLayout(passwordRow);
    layout->addLayout(buttons);
    // The dialog is pinned to its layout's size hint, so it resizes itself when retranslate sets
    // longer or shorter captions, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Opens on the language and model the state holds: Chinese on the K model
    // unless the session preselected the choices of the last login.
    m_languageOption[m_state.chinese() ? 1 : 0]->setChecked(true);
    m_modelOption[m_state.ueModel() ? 1 : 0]->setChecked(true);
    // No widget has a caption until languageRule calls retranslate here.
    modelRule();
    languageRule();
    m_password->setFocus();
}

// Only option 0 is read, so anything other than English being checked means Chinese. The
// translation is applied before retranslate so that tr() finds the new language.
void FrmAccess::languageRule()
{
    m_state.InterfaceLanguage = m_languageOption[0]->isChecked() ? kEnglish : kChinese;
    applyInterfaceLanguage(m_state.InterfaceLanguage);
    InterfaceFonts::applyToApplication(m_state.InterfaceLanguage);
    retranslate();
}

void FrmAccess::modelRule()
{
    // The first model option stores 0 and the second stores 1.
    m_state.ModuleModel = m_modelOption[0]->isChecked() ? 0 : 1;
}

void FrmAccess::retranslate()
{
    // Runs on every language change and resets each caption through tr().
    setWindowTitle(tr("Security Access"));
    m_languageFrame->setTitle(tr("Language"));
    m_modelFrame->setTitle(tr("Module"));
    m_prompt->setText(tr("Enter password:"));
    // The ampersands make Alt+O and Alt+E the mnemonics.
    m_ok->setText(tr("&OK"));
    m_exit->setText(tr("&EXIT"));
}

void FrmAccess::accessCheck()
{
    // Issues may come back even when access is granted. Each one is shown, in order, before the
    // outcome is handled.
    const AccessResult result = m_store.checkAccess(m_password->text());
    for (const AccessIssue &issue : result.issues)
        m_presenter->show(AccessMessages::issue(issue));
    if (result.granted()) {
        // The level is written before accept(), so the caller can read it once exec() returns.
        m_state.AccessLevel = result.level;
        accept();
        return;
    }
    // A failed attempt always leaves level 0 in the state.
    m_state.AccessLevel = 0;
    m_password->clear();
    // An unreadable password or settings file has been explained already.
    if (!result.hasIssue(AccessIssueKind::PasswordFileUnreadable)
        && !result.hasIssue(AccessIssueKind::SettingsUnreadable))
        m_presenter->show(AccessMessages::passwordError());
    // The dialog stays open with an empty field ready for another try.
    m_password->setFocus();
}

} // namespace qdx
