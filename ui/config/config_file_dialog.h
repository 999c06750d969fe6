#pragma once

#include <QFileDialog>
#include <QCoreApplication>
#include <QPointer>
#include <QString>

class QWidget;

namespace qdx {

// Where the configuration manager gets the name of the file to load or save.
// The window asks the user; tests answer directly.
class FileNameProvider
{
public:
    virtual ~FileNameProvider() = default;
    // The file to load, or an empty name when the user cancelled.
    virtual QString openFileName() = 0;
    // The file to save to, or an empty name when the user cancelled.
    virtual QString saveFileName() = 0;
};

// The one file dialog of the configuration manager: open and save share it, so
// each proposes the name chosen last in either. Filter "Config Files (*.Qdx)";
// a name saved without an extension gets ".Qdx".
class ConfigFileDialog : public FileNameProvider
{
    Q_DECLARE_TR_FUNCTIONS(ConfigFileDialog)

public:
    // "Config Files (*.Qdx)" in the interface language.
    static QString filter();

    explicit ConfigFileDialog(QWidget *parent = nullptr);
    ~ConfigFileDialog() override;

    QString openFileName() override;
    QString saveFileName() override;

    QString lastFileName() const { return m_last; }
    QFileDialog *dialog() const { return m_dialog; }

private:
    QString run(bool save);

    QPointer<QFileDialog> m_dialog;
    QString m_last;
};

} // namespace qdx
