/*
 * Keeps one QFileDialog that open and save both reuse, so the name picked last in either is
 * proposed next time by both. run switches the dialog's mode on each call and returns an empty
 * string on cancel or when nothing is selected.
 */
#include "ui/config/config_file_dialog.h"

#include <QFileDialog>

namespace qdx {

QString ConfigFileDialog::filter()
{
    return tr("Config Files (*.Qdx)");
}

ConfigFileDialog::ConfigFileDialog(QWidget *parent)
    : m_dialog(new QFileDialog(parent))
{
    m_dialog->setObjectName(QStringLiteral("CommonDialog1"));
    m_dialog->setNameFilter(filter());
    m_dialog->setWindowModality(Qt::ApplicationModal);
}

ConfigFileDialog::~ConfigFileDialog()
{
    // Owned by its parent when it has one; the parent may have gone already.
    if (m_dialog && !m_dialog->parent())
        delete m_dialog;
}

QString ConfigFileDialog::openFileName()
{
    return run(false);
}

QString ConfigFileDialog::saveFileName()
{
    return run(true);
}

QString ConfigFileDialog::run(bool save)
{
    if (!m_dialog)
        return {};
    // The dialog is shared, so each call sets accept mode, file mode and suffix anew; otherwise a
    // save's settings would carry over into the next open.
    m_dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    m_dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    m_dialog->setDefaultSuffix(save ? QStringLiteral("Qdx") : QString());
    m_dialog->setNameFilter(filter());
    m_dialog->selectNameFilter(filter());
    if (!m_last.isEmpty())
        m_dialog->selectFile(m_last);
    if (m_dialog->exec() != QDialog::Accepted)
        return {};
    const QStringList files = m_dialog->selectedFiles();
    if (files.isEmpty())
        return {};
    m_last = files.first();
    return m_last;
}

} // namespace qdx
