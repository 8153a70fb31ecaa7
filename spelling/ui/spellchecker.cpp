/*
 * Finds misspelt words line by line, draws waves under them and adds entries for them to the
 * editor's popup. Edits, paints and the popup all go through unknownWords(), which answers from
 * the SpellingLine kept on the block or checks the line and stores the outcome there. Edits and
 * paints share out the work under a short deadline, and a paint that runs out of time asks for
 * another. A change of dictionaries or word lists raises m_generation, which makes the kept
 * results stale without visiting their blocks.
 */
#include "spelling/ui/spellchecker.h"

#include "editing/ui/notebookeditor.h"
#include "navigation/currentsection.h"
#include "spelling/dictionaries.h"
#include "spelling/ui/spellingline.h"
#include "storage/ui/addressindex.h"
#include "storage/ui/notebookdocument.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

namespace {

// Lines checked at once after one edit; a longer paste is checked as it comes into view.
constexpr int MaxEditedLines = 50;
// The time one paint or one edit spends checking lines; the rest wait for the next turn.
constexpr int TurnMs = 3;
constexpr int SuggestionCount = 5;
const QColor MarkColour(230, 0, 0);

// A wave from x `left` to `right` with its middle at `y`.
void drawWave(QPainter &painter, qreal left, qreal right, qreal y)
{
    constexpr qreal Step = 2.0;
    QPainterPath path(QPointF(left, y));
    bool up = true;
    // The last step is cut at `right`: from 10 to 15 the points are 12, 14 and 15, going up, down
    // and up.
    for (qreal x = left + Step; x < right + Step; x += Step, up = !up)
        path.lineTo(std::min(x, right), y + (up ? -1.0 : 1.0));
    painter.drawPath(path);
}

} // namespace

SpellChecker::SpellChecker(NotebookEditor *editor, NotebookDocument *notebook, Hooks hooks,
                           QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_notebook(notebook)
    , m_hooks(std::move(hooks))
{
    connect(m_notebook, &NotebookDocument::edited, this, &SpellChecker::noteEdit);
    m_editor->setDecoration(this);
}

SpellChecker::~SpellChecker() = default;

void SpellChecker::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_typedAt = -1;
    m_painted.clear();
    if (m_editor)
        m_editor->viewport()->update();
    emit marksChanged();
}

void SpellChecker::setDictionaries(std::shared_ptr<Dictionaries> dictionaries)
{
    m_dictionaries = std::move(dictionaries);
    checkAgain();
}

void SpellChecker::checkAgain()
{
    ++m_generation;
    if (m_editor)
        m_editor->viewport()->update();
    emit marksChanged();
}

bool SpellChecker::active() const
{
    // The callers test this before they use m_dictionaries, which may be null.
    return m_enabled && m_dictionaries && !m_dictionaries->isEmpty();
}

bool SpellChecker::isReadOnlySection(const QTextBlock &block) const
{
    const bool shown = m_hooks.hardSpacesShown && m_hooks.hardSpacesShown();
    // The section is that of the nearest header at or above the block. Lines before the first
    // header have none and count as editable.
    const AddressIndex::Entry *header = m_notebook->addresses().headerAtOrBefore(
        block.position(), CurrentSection::HeaderPrefixFor(shown));
    if (!header)
        return false;
    QStringView line = header->head;
    if (line.endsWith(u'\n'))
        line.chop(1);
    // Without this hook protection counts as on, while a missing hardSpacesShown counts as off.
    const bool protectOn = !m_hooks.protectOn || m_hooks.protectOn();
    return CurrentSection::Describe(line, protectOn).readOnly;
}

QList<WordRules::Word> SpellChecker::unknownWords(const QTextBlock &block)
{
    return unknownWords(block, QDeadlineTimer(QDeadlineTimer::Forever));
}

QList<WordRules::Word> SpellChecker::unknownWords(const QTextBlock &block,
                                                  const QDeadlineTimer &deadline)
{
    // Whether a section is read-only can change while this line's text stays the same, so it is
    // asked before the kept result is used.
    if (!active() || !block.isValid() || isReadOnlySection(block))
        return {};
    const bool shown = m_hooks.hardSpacesShown && m_hooks.hardSpacesShown();
    const QString text = block.text();
    const size_t hash = qHash(text);
    auto *kept = static_cast<SpellingLine *>(block.userData());
    // Looked up before the deadline is tested, so a line already checked keeps its marks even when
    // the turn's time is used up.
    if (kept && kept->generation == m_generation && kept->textHash == hash
        && kept->textLength == text.size() && kept->hardSpacesShown == shown) {
        return kept->unknown;
    }
    if (deadline.hasExpired()) {
        // Checked in a later turn: what is drawn or typed now does not wait for it.
        m_unfinished = true;
        return {};
    }
    if (!kept) {
        kept = new SpellingLine;
        // The block takes ownership of the data. setUserData() is not const, so it is called on a
        // copy of the handle, which refers to the same block.
        QTextBlock(block).setUserData(kept);
    }
    kept->textHash = hash;
    kept->textLength = text.size();
    kept->hardSpacesShown = shown;
    kept->generation = m_generation;
    kept->unknown.clear();
    // The words' positions count from the start of the line, so they stay right when text above
    // the block moves it.
    const QList<WordRules::Word> words = WordRules::WordsToCheck(text, shown);
    for (const WordRules::Word &word : words) {
        if (!m_dictionaries->isCorrect(QStringView(text).sliced(word.start, word.length)))
            kept->unknown.append(word);
    }
    return kept->unknown;
}

void SpellChecker::noteEdit(const NotebookEdit &edit)
{
    m_typedAt = -1;
    if (!edit.known || !active())
        return;
    // A letter typed at the end of a word: that word is not marked until it is left.
    if (m_letterKey && edit.removed == 0 && edit.added == 1)
        m_typedAt = edit.position + 1;
    const QTextDocument *document = m_notebook->textDocument();
    QTextBlock block = document->findBlock(edit.position);
    // When text was only removed, `added` is 0 and this is the first block again, so one line is
    // checked.
    const QTextBlock last = document->findBlock(edit.position + edit.added);
    const QDeadlineTimer deadline(TurnMs);
    for (int n = 0; block.isValid() && n < MaxEditedLines; block = block.next(), ++n) {
        // The result is not needed here: the call leaves it on the block for the next paint to
        // pick up.
        unknownWords(block, deadline);
        if (block == last)
            break;
    }
}

bool SpellChecker::keyPress(QKeyEvent *event)
{
    const QString text = event->text();
    m_letterKey = text.size() == 1 && text.front().isLetter();
    if (m_letterKey) {
        // The editor handles the key after the inputs; the flag lasts while it does.
        QMetaObject::invokeMethod(this, [this] { m_letterKey = false; }, Qt::QueuedConnection);
    }
    return false;
}

void SpellChecker::paint(QPainter &painter)
{
    // Cleared before the test below, so paintedMarks() is empty after a paint with checking off.
    m_painted.clear();
    if (!active())
        return;
    const QDeadlineTimer deadline(TurnMs);
    // Set again by unknownWords() for a line it has to put off.
    m_unfinished = false;
    const int height = m_editor->viewport()->height();
    const int caret = m_editor->textCursor().position();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(MarkColour, 1));
    painter.setBrush(Qt::NoBrush);
    for (QTextBlock block = m_editor->firstShownBlock(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        const QRectF rect = m_editor->shownBlockRect(block);
        // Blocks come from top to bottom, so the first one below the viewport ends the walk.
        if (rect.top() > height)
            break;
        const QList<WordRules::Word> unknown = unknownWords(block, deadline);
        if (unknown.isEmpty())
            continue;
        const QTextLayout *layout = block.layout();
        for (const WordRules::Word &word : unknown) {
            const int position = block.position() + int(word.start);
            // A word at 38 of length 4 is passed over while the caret and m_typedAt are both 42.
            // Once the caret moves, the next paint marks the word.
            if (caret == m_typedAt && caret == position + int(word.length))
                continue; // being typed
            // The lines of a wrapped line the word lies on, from the one it starts in.
            const QTextLine first = layout->lineForTextPosition(int(word.start));
            for (int i = first.isValid() ? first.lineNumber() : 0; i < layout->lineCount();
                 ++i) {
                const QTextLine line = layout->lineAt(i);
                const qsizetype lineEnd = line.textStart() + line.textLength();
                if (line.textStart() >= word.end())
                    break;
                if (lineEnd <= word.start)
                    continue;
                // The wave is clipped to each layout line. With lines of 10 units, a word from 8
                // to 13 gets one wave from 8 to 10 and another from 10 to 13.
                const qreal left = line.cursorToX(int(std::max<qsizetype>(word.start,
                                                                         line.textStart())));
                const qreal right = line.cursorToX(int(std::min(word.end(), lineEnd)));
                // Layout lines are placed relative to their block, so the block's top is added;
                // the wave runs 2 units under the baseline.
                const qreal y = rect.top() + line.y() + line.ascent() + 2;
                drawWave(painter, rect.left() + left, rect.left() + right, y);
            }
            m_painted.append({position, int(word.length)});
        }
    }
    painter.restore();
    if (m_unfinished) {
        // The lines left unchecked are checked in the next paint, after other events.
        QTimer::singleShot(0, m_editor->viewport(), qOverload<>(&QWidget::update));
    }
}

void SpellChecker::extendMenu(QMenu &menu, const QPoint &position)
{
    if (!active())
        return;
    const QTextCursor at = m_editor->cursorForPosition(position);
    const QTextBlock block = at.block();
    const qsizetype column = at.position() - block.position();
    // Checked without a deadline, so the popup has an answer even for a line that paint() has put
    // off.
    const QList<WordRules::Word> unknown = unknownWords(block);
    const auto word = std::find_if(unknown.begin(), unknown.end(), [column](const auto &w) {
        // The end is included, so a click just behind the last letter counts: a word at 4 of
        // length 5 matches columns 4 to 9.
        return w.start <= column && column <= w.end();
    });
    if (word == unknown.end())
        return;
    const QString text = block.text().mid(word->start, word->length);
    const int place = block.position() + int(word->start);

    // Each entry goes in before this action, so the new ones stand on top in the order they are
    // inserted. In an empty menu it is null and they are appended.
    QAction *first = menu.actions().value(0);
    const auto insert = [&menu, first](const QString &caption, const char *name) {
        auto *action = new QAction(caption, &menu);
        action->setObjectName(QLatin1String(name));
        menu.insertAction(first, action);
        return action;
    };
    if (!m_editor->isReadOnly()) {
        const QStringList suggestions = m_dictionaries->suggestions(text, SuggestionCount);
        for (const QString &suggestion : suggestions) {
            // The place and the word are captured by value, because the text may change before the
            // entry is chosen; replaceWord() compares them with the document again.
            connect(insert(suggestion, "spellingSuggestion"), &QAction::triggered, this,
                    [this, place, text, suggestion] { replaceWord(place, text, suggestion); });
        }
        // A disabled entry tells the user that the word was looked up and nothing was found.
        if (suggestions.isEmpty())
            insert(tr("(žiadne návrhy)"), "spellingNoSuggestion")->setEnabled(false);
        menu.insertSeparator(first);
    }
    connect(insert(tr("Pridať do slovníka"), "spellingAdd"), &QAction::triggered, this,
            [this, text] { addWord(text); });
    connect(insert(tr("Ignorovať"), "spellingIgnore"), &QAction::triggered, this,
            [this, text] { ignoreWord(text); });
    menu.insertSeparator(first);
}

void SpellChecker::replaceWord(int position, const QString &word, const QString &replacement)
{
    QTextDocument *document = m_notebook->textDocument();
    if (m_editor->isReadOnly() || position + word.size() > document->characterCount())
        return;
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(position + int(word.size()), QTextCursor::KeepAnchor);
    if (cursor.selectedText() != word)
        return; // the text changed since the menu opened
    // One undo step.
    cursor.beginEditBlock();
    cursor.insertText(replacement);
    cursor.endEditBlock();
    // insertText() leaves the cursor behind the new text, so the caret ends up after the
    // replacement.
    m_editor->setTextCursor(cursor);
}

void SpellChecker::addWord(const QString &word)
{
    if (!m_dictionaries)
        return;
    QString error;
    if (!m_dictionaries->addPersonal(word, &error) && m_hooks.tell) {
        m_hooks.tell(tr("Slovo sa nedá uložiť do osobného slovníka %1: %2")
                         .arg(m_dictionaries->personalFile(), error));
    }
    // Runs whether or not the word could be saved.
    checkAgain();
}

void SpellChecker::ignoreWord(const QString &word)
{
    if (!m_dictionaries)
        return;
    m_dictionaries->ignore(word);
    checkAgain();
}
