#pragma once

#include <QString>
#include <QWidget>

class NotebookDocument;
class QBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The find panel of the window's title bar and the find commands on the notebook
// editor: Find (take the selection, open the panel, find the next occurrence), Find
// next, search as you type, Enter in the field for the next match. The window places
// the panel (moveTo) and connects its keys and menu entries to find() and findNext().
// The panel starts hidden; Find opens it, its "x" button and Escape close it again.
// A command that finds nothing removes the selection but leaves the caret in place.
class FindPanel : public QWidget
{
    Q_OBJECT

public:
    FindPanel(QPlainTextEdit *memo, NotebookDocument &notebook, QWidget *parent = nullptr);

    // The text last typed into the field or taken from the selection by Find.
    const QString &searchText() const;
    QLineEdit *field() const;
    bool isOpen() const;

    // Puts the panel into a bar's layout at `index` (moving it out of its old bar) and
    // keeps it open or closed as it was.
    void moveTo(QBoxLayout *layout, int index);

public slots:
    void find();
    void findNext();
    // Hides the panel and gives the editor the focus.
    void hidePanel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void searchAsYouType(const QString &text);
    void findAfterCaret(QStringView text);
    QString selectedText() const;
    int caretPosition() const;

    QPlainTextEdit *m_memo = nullptr;
    NotebookDocument &m_notebook;
    QLineEdit *m_field = nullptr;
    QToolButton *m_hideButton = nullptr;
    QString m_searchText;
    bool m_open = false;
};
