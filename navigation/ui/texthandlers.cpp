/*
 * Turns mouse events and the follow command into moves through the notebook. The event methods
 * only read what they need from the event and queue the real work, which runs once the editor has
 * dealt with the event. Following a link goes in two steps that share the editor's selection: a
 * word is selected, then the selection and its line are given to LinkAtCaret, whose plan says
 * whether to do nothing, go to a footnote or run a link. The navigator and the dispatcher hold the
 * state that outlasts a click.
 */
#include "navigation/ui/texthandlers.h"

#include "editing/ui/findinmemo.h"
#include "navigation/linkatcaret.h"
#include "navigation/ui/linkdispatcher.h"
#include "navigation/ui/navigator.h"
#include "storage/ui/editorcaret.h"
#include "text/notebooktext.h"
#include "text/textutils.h"
#include "tree/contentmodel.h"
#include "tree/ui/contenttree.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

using NotebookText::Nbsp;
using NotebookText::VisibleHardSpace;

TextHandlers::TextHandlers(const Parts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{
}

bool TextHandlers::mousePress(QMouseEvent *event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool readOnly = m_parts.memText->isReadOnly();
    // The read-only state is taken at the press, because by the time the queued call runs the
    // caret may stand in another section. The call is dropped if this object is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, alt, readOnly] { memTextMouseDown(alt, readOnly); }, Qt::QueuedConnection);
    return false;
}

bool TextHandlers::mouseDoubleClick(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    // The event is gone when the queued call runs, so the text position under the mouse is worked
    // out now and only the number is passed on.
    const int position = m_parts.memText->cursorForPosition(event->position().toPoint())
                             .position();
    QMetaObject::invokeMethod(
        this, [this, position] { memTextDoubleClick(position); }, Qt::QueuedConnection);
    return true; // the stretch it selects is the recognizer's, not the editor's word
}

bool TextHandlers::mouseRelease(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        QMetaObject::invokeMethod(
            this, [this, shift] { memTextMouseUp(shift); }, Qt::QueuedConnection);
    }
    return false;
}

void TextHandlers::memTextMouseDown(bool alt, bool wasReadOnly)
{
    Navigator *navigator = m_parts.navigator;
    // The switch comes before SetTitle, so that call already runs with the new ProtectOn.
    if (alt && wasReadOnly)
        navigator->ProtectOn = !navigator->ProtectOn;
    navigator->SetTitle(Navigator::Move::ByUser);
}

void TextHandlers::switchProtection()
{
    m_parts.navigator->ProtectOn = !m_parts.navigator->ProtectOn;
    m_parts.navigator->SetTitle(Navigator::Move::ByCommand);
}

void TextHandlers::memTextDoubleClick(int position)
{
    selectWordAt(position);
    followTextAtCaret();
}

void TextHandlers::mmiRunLinkClick()
{
    // With nothing selected, the word at the caret is followed as a double click on it
    // would follow it; on a blank the line around the caret is read.
    const QTextCursor cursor = m_parts.memText->textCursor();
    if (!cursor.hasSelection())
        selectWordAt(cursor.position());
    followTextAtCaret();
}

void TextHandlers::selectWordAt(int position)
{
    // The word as the recognizer reads words (WordAt), not the editor's own.
    const QTextBlock block = m_parts.memText->document()->findBlock(position);
    const LinkAtCaret::Stretch word =
        LinkAtCaret::WordAt(block.text(), position - block.position());
    QTextCursor cursor(block);
    // WordAt counts from the start of the line, so the block's position is added back. In a block
    // at 120, position 127 is offset 7; a word at 5 of length 6 selects 125 to 131. A stretch of
    // length 0 leaves only a caret, and followTextAtCaret() then works without a selection.
    cursor.setPosition(block.position() + int(word.start));
    cursor.setPosition(block.position() + int(word.start + word.length), QTextCursor::KeepAnchor);
    m_parts.memText->setTextCursor(cursor);
}

void TextHandlers::followTextAtCaret()
{
    QPlainTextEdit *memText = m_parts.memText;
    Navigator *navigator = m_parts.navigator;
    navigator->AddToHist(); // the place being left

    QTextCursor cursor = memText->textCursor();
    const int start = cursor.selectionStart();
    const QTextBlock block = memText->document()->findBlock(start);
    // The logical line, also while the editor wraps it; hard spaces read as NBSP.
    QString line = block.text();
    QString selected = cursor.selectedText();
    // The plan's offsets are used on the real document below, so this exchange must keep the
    // length of the text.
    if (navigator->HardSpaceVisible) {
        line.replace(VisibleHardSpace, Nbsp);
        selected.replace(VisibleHardSpace, Nbsp);
    }
    const ContentModel *tree = m_parts.tvCntData;
    const LinkAtCaret::Plan plan = LinkAtCaret::PlanAtCaret(
        line, start - block.position(), selected,
        [tree](const QString &name) { return tree->FindNameInCnt(name); });

    if (!selected.isEmpty()) {
        // The narrowed stretch counts from the start of the selection, not of the line: with start
        // 125, a stretch at 1 of length 4 selects 126 to 130.
        cursor.setPosition(start + int(plan.narrowed.start));
        cursor.setPosition(start + int(plan.narrowed.start + plan.narrowed.length),
                           QTextCursor::KeepAnchor);
        memText->setTextCursor(cursor);
    }

    // The current link is the last link the rules read, also when nothing is followed:
    // a later move by hand is recorded from it.
    if (plan.action != LinkAtCaret::Plan::Action::Follow)
        m_parts.dispatcher->CurrentLink() = plan.decoded;

    switch (plan.action) {
    case LinkAtCaret::Plan::Action::Nothing:
        return;
    case LinkAtCaret::Plan::Action::Footnote: {
        // The footnote rule after the caret, then the footnote line below it.
        QString footnote = plan.footnote;
        if (navigator->HardSpaceVisible)
            footnote.replace(Nbsp, VisibleHardSpace);
        // The second search starts from the selection as this one leaves it, so the two cannot
        // change places.
        FindInMemo(memText, *m_parts.notebook, QString(NotebookText::FootnoteRuleLength, NotebookText::Macron),
                   memText->textCursor().selectionStart());
        FindInMemo(memText, *m_parts.notebook, footnote, memText->textCursor().selectionStart());
        QTextCursor found = memText->textCursor();
        const int from = found.selectionStart();
        found.setPosition(from);
        // The last two characters of the footnote text stay out of the selection: a text of 5
        // characters found at 900 selects 900 to 903.
        found.setPosition(from + int(footnote.size()) - 2, QTextCursor::KeepAnchor);
        memText->setTextCursor(found);
        return;
    }
    case LinkAtCaret::Plan::Action::Follow:
        navigator->LinkRun(plan.link, plan.record);
        return;
    }
}

void TextHandlers::memTextMouseUp(bool shift)
{
    const QString line = EditorCaret::CaretLine(m_parts.memText);
    if (!line.startsWith(NotebookText::SectionSign))
        return;
    QString title = line;
    const QString head = TextUtils::CutFirst(u" ", title);
    // A header with nothing after its head lends the head as title. Only the title loses its
    // leading section sign and hard spaces: "§12" gives the title "12", while the link below ends
    // in the head with its sign.
    if (title.isEmpty())
        title = head;
    title = TextUtils::TrimLeftChars(title, u"\u00A7\u00A0");
    const QString link = LinkCodec::ParseLink(m_parts.sectionListText()).Topic
                         + LinkCodec::EscapeCaption(title) + QStringLiteral(":#") + head;
    m_parts.browser->AddToContent(title, link,
                                  shift ? ContentModel::AttachMode::AddChild
                                        : ContentModel::AttachMode::Insert);
}
