#pragma once

#include "editing/ui/editordecoration.h"
#include "editing/ui/editorinput.h"
#include "editing/ui/notebookeditor.h"
#include "spelling/wordrules.h"
#include "storage/notebookedit.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class Dictionaries;
class QDeadlineTimer;
class NotebookDocument;
class QTextBlock;

// Spell checking of the notebook editor's lines: the words WordRules picks in the lines
// shown and the lines edited are looked up in the chosen dictionaries, a few milliseconds
// at a time, each line's result kept on its block until the line changes; the unknown
// ones get a red wavy line, drawn over the text, and the editor's popup offers
// suggestions for them. The notebook is never walked whole, and nothing here edits the
// text but a suggestion chosen (one undo step). Sections the user cannot change
// (protected, fixed) are not checked. As an input of the editor it only notes letter
// keys: the word a letter was just typed at the end of is not marked until the caret
// leaves it.
class SpellChecker : public QObject, public EditorDecoration, public EditorInput
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<bool()> hardSpacesShown; // the text holds U+2017 for hard spaces
        std::function<bool()> protectOn;       // protected sections are read-only
        std::function<void(const QString &)> tell; // a message for the user
    };

    // A word marked, by its place in the document.
    struct Mark
    {
        int position = 0;
        int length = 0;
        friend bool operator==(const Mark &, const Mark &) = default;
    };

    SpellChecker(NotebookEditor *editor, NotebookDocument *notebook, Hooks hooks,
                 QObject *parent = nullptr);
    ~SpellChecker() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The dictionaries to check with; nullptr or none: nothing is marked.
    void setDictionaries(std::shared_ptr<Dictionaries> dictionaries);
    Dictionaries *dictionaries() const { return m_dictionaries.get(); }

    // The unknown words of `block`, from what is kept on it while it is unchanged.
    QList<WordRules::Word> unknownWords(const QTextBlock &block);
    // The marks drawn by the last paint.
    const QList<Mark> &paintedMarks() const { return m_painted; }
    // The last paint left lines shown unchecked (each paint checks for a few
    // milliseconds); the next paint is on its way.
    bool unfinished() const { return m_unfinished; }

    void paint(QPainter &painter) override;
    void extendMenu(QMenu &menu, const QPoint &position) override;
    bool keyPress(QKeyEvent *event) override;

    // The popup's entries, also run by the window: `word` kept for good or for this run.
    void addWord(const QString &word);
    void ignoreWord(const QString &word);
    // Drops what is kept of every line: the lines shown are checked again.
    void checkAgain();

signals:
    // A line's marks may have changed.
    void marksChanged();

private:
    bool active() const;
    // As unknownWords(block); a line not kept is checked only before `deadline`.
    QList<WordRules::Word> unknownWords(const QTextBlock &block, const QDeadlineTimer &deadline);
    bool isReadOnlySection(const QTextBlock &block) const;
    void noteEdit(const NotebookEdit &edit);
    void replaceWord(int position, const QString &word, const QString &replacement);

    QPointer<NotebookEditor> m_editor; // gone first while the window is taken down
    NotebookDocument *m_notebook = nullptr;
    Hooks m_hooks;
    std::shared_ptr<Dictionaries> m_dictionaries;
    bool m_enabled = false;
    quint64 m_generation = 1; // changes when every kept line must be checked again
    int m_typedAt = -1;       // where the last letter typed ended, or -1
    bool m_letterKey = false; // a key with a letter is being pressed
    bool m_unfinished = false;
    QList<Mark> m_painted;
};
