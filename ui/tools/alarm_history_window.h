#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace qdx {

class AlarmHistory;
class AlarmHistoryModel;

// The alarm history: every entry that appeared in or left the mains state,
// generator state, warning and shutdown lists, newest at the bottom, filtered by
// list and text, and exported as CSV.
class AlarmHistoryWindow : public QWidget
{
    Q_OBJECT

public:
    // Asks for the file to export to; empty when the user cancels.
    using FileChooser = std::function<QString()>;

    AlarmHistoryWindow(AlarmHistory *history, const QString &logPath, QWidget *parent = nullptr);

    QTableView *table() const { return m_table; }           // History_Table
    QComboBox *listFilter() const { return m_list; }        // History_List
    QLineEdit *textFilter() const { return m_text; }        // History_Text
    QPushButton *exportButton() const { return m_export; }  // History_Export
    // The rows shown after the filters.
    int shownRows() const;

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    // Writes the rows shown to `path` as CSV; false with the reason.
    bool exportTo(const QString &path, QString *error) const;
    // Why the history's file cannot be written, in place of the note that it
    // is kept there; empty once a write has succeeded again.
    void showLogProblem(const QString &error);

Q_SIGNALS:
    // An export failed; the window's owner shows why.
    void exportFailed(const QString &reason);

private:
    void exportClicked();

    AlarmHistory *m_history;
    AlarmHistoryModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QTableView *m_table;
    QComboBox *m_list;
    QLineEdit *m_text;
    QPushButton *m_export;
    QLabel *m_logNote;
    QString m_logPath;
    FileChooser m_chooser;
};

} // namespace qdx
