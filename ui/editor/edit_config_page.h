#pragma once

#include <QWidget>

class QTabWidget;

namespace qdx {

// Page 1 of the main window, " Edit Config ": the settings editor with its seven
// sub-pages on the tab control SSTab2.
class EditConfigPage : public QWidget
{
    Q_OBJECT

public:
    explicit EditConfigPage(QWidget *parent = nullptr);

    QTabWidget *subPages() const { return m_tabs; } // SSTab2

    // Applies what the controller model changes on this page (the "Maintenance"
    // sub-page exists only for the U/E model).
    void setModuleModel(int moduleModel);

private:
    QTabWidget *m_tabs;
};

} // namespace qdx
