#pragma once

#include "editing/ui/editorinput.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class LinkDispatcher;
class NotebookDocument;
class QLabel;
class QPlainTextEdit;
struct TLink;

// Follows links inside the notebook and keeps the current section up to date: the
// section title in the title bar, its colour, and whether the editor is read-only.
// The section follows the caret also when the user moves it, by mouse or keyboard. As
// the editor's input it refuses edits that would reach the read-only prefix and tells a
// user's move by keys from a command's.
class Navigator : public QObject, public EditorInput
{
    Q_OBJECT

public:
    // `notebook` is the document of `memText`.
    Navigator(QPlainTextEdit *memText, NotebookDocument &notebook, QLabel *lblNoteTitle,
              LinkDispatcher *dispatcher, QObject *parent = nullptr);

    // Follows `link`; with `addToHistory` the place reached is recorded. With `mayRunCode`
    // false (a mere move through the tree) a program it names is not run.
    void LinkRun(const QString &link, bool addToHistory, bool mayRunCode = true);

    // Goes to the section `identifier`: from the start of the text (the first such
    // section) or, with `fromStart` false, to the next one after the caret. An address
    // also matches longer identifiers that begin with it, so repeating the latter visits
    // "2", "2.1", "2.4.1"... in text order and starts again from the top.
    // `addToHistory` false: the place reached is not recorded in the history.
    void GoToSection(const QString &identifier, bool fromStart, bool addToHistory = true);

    // Who moved the caret: the user by hand (the place reached is recorded in the
    // history) or a command (it records what it needs itself).
    enum class Move { ByUser, ByCommand };

    // Derives the current section from the caret: title, colour, read-only state; a
    // move by the user is recorded in the history.
    void SetTitle(Move move);

    // Records a link as a visited place, handing it its recorded form; set by the history.
    void setHistoryRecorder(std::function<void(TLink &current)> addToHist);
    // Records the current link through that recorder.
    void AddToHist();

    bool ProtectOn = true;
    bool HardSpaceVisible = false;
    // The whole notebook is read-only in this window (another window writes it).
    bool NotebookReadOnly = false;
    // The line SetTitle looked at last: the current section's header when one was found.
    QString LastExaminedLine;
    // Length of the read-only prefix in front of the notebook text: no edit may reach it.
    int ReadOnlyPrefixLength = 0;

private:
    bool keyPress(QKeyEvent *event) override;
    bool keyRelease(QKeyEvent *event) override;
    bool dragMove(QDragMoveEvent *event) override;
    bool drop(QDropEvent *event) override;
    // Ignores `event` when it would edit the read-only prefix; true then.
    bool refusedAtPrefix(QEvent *event) const;
    void setEditorReadOnly(bool readOnly);
    void guardPrefix();
    bool editReachesPrefix(const QEvent *event) const;

    QPlainTextEdit *m_memText = nullptr;
    NotebookDocument &m_notebook;
    QLabel *m_title = nullptr;
    LinkDispatcher *m_dispatcher = nullptr;
    std::function<void(TLink &current)> m_addToHist;
    QSet<int> m_keysDown; // keys whose press reached the editor, until released
    // While a selection reaches into the read-only prefix the editor is read-only;
    // m_readOnlyBelow is the state it returns to afterwards.
    bool m_prefixLocked = false;
    bool m_readOnlyBelow = false;
};
