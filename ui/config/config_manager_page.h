#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace qdx {

// Page 0 of the main window, " Config Manager ": read from and write to the
// controller, load from and save to disk, exit; and what is loaded, the access
// level and the module type.
class ConfigManagerPage : public QWidget
{
    Q_OBJECT

public:
    explicit ConfigManagerPage(QWidget *parent = nullptr);

    QPushButton *readButton() const { return m_read; }   // Read_Command
    QPushButton *writeButton() const { return m_write; } // Write_Command
    QPushButton *loadButton() const { return m_load; }   // Load_Command
    QPushButton *saveButton() const { return m_save; }   // Save_Command

public Q_SLOTS:
    // What is loaded (FileLoad_Label), the access level's name (Access_Label) and
    // the module type the editor's options show (Module_Label).
    void showFileLabel(const QString &text);
    // FileLoad_Label adds "(changed)" while the editor differs from what it names.
    void showUnsavedEdits(bool unsaved);
    void showAccessLevel(const QString &name);
    void showModuleLabel(const QString &text);

Q_SIGNALS:
    void readRequested();
    void writeRequested();
    void loadRequested();
    void saveRequested();
    void exitRequested();

private:
    QPushButton *m_read;
    QPushButton *m_write;
    QPushButton *m_load;
    QPushButton *m_save;
    QPushButton *m_exit;
    QLabel *m_fileLoad;
    QLabel *m_access;
    QLabel *m_module;
    QString m_fileLabel;
    bool m_unsaved = false;
};

} // namespace qdx
