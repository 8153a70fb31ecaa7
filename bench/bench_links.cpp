// Following links in the text and stepping through the history on the 50 MB notebook,
// each beside the search the dispatcher makes for the same place; the name lookup in a
// 20k-node tree beside one pass over its captions; the hover hint beside a plain label
// window shown with the same text.
#include "benchharness.h"
#include "notebookgenerator.h"

#include "editing/ui/findinmemo.h"
#include "navigation/linkatcaret.h"
#include "navigation/ui/hintform.h"
#include "navigation/ui/historycontrols.h"
#include "navigation/ui/linkdispatcher.h"
#include "navigation/ui/navigator.h"
#include "navigation/ui/texthandlers.h"
#include "storage/textfile.h"
#include "storage/ui/notebookdocument.h"
#include "storage/treefile.h"
#include "text/notebooktext.h"
#include "tree/contentmodel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>

namespace {

constexpr int Runs = 5;

void select(QPlainTextEdit &editor, int position, int length = 0)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString address = NotebookText::HeaderPrefix.toString();
    QString text =
        TextFile::DecodeText(NotebookGenerator::text(50 * NotebookGenerator::OneMB, 3)).text;
    // A contents line at the top leading to the last section of the text.
    const qsizetype lastHeader = text.lastIndexOf(QStringLiteral("\n") + address) + 1;
    const QString lastId =
        NotebookText::SectionIdentifier(QStringView(text).mid(lastHeader, 200).split(u'\n')[0]);
    const QString contents = QStringLiteral("  Koniec.........:#") + lastId + u'\n';
    text.prepend(contents);

    QWidget window;
    QPlainTextEdit editor(&window);
    QLabel title(&window);
    QToolButton prior(&window);
    QToolButton next(&window);
    prior.setGeometry(0, 0, 23, 25);
    next.setGeometry(23, 0, 23, 25);
    window.resize(800, 450);
    editor.setGeometry(0, 30, 800, 420);
    NotebookDocument notebook(editor.document());
    LinkDispatcher dispatcher(&editor, notebook);
    Navigator navigator(&editor, notebook, &title, &dispatcher);
    HistoryControls history({&prior, &next, &title, &editor, &window}, &navigator);
    navigator.setHistoryRecorder([&history](TLink &current) { history.AddToHist(current); });

    ContentModel tree;
    tree.setNodes(TreeFile::ParseTree(NotebookGenerator::tree(20000, 3)).nodes);
    const QString lastCaption = tree.caption(tree.indexAt(tree.nodeCount() - 1));
    TextHandlers handlers({&editor, &notebook, &navigator, &dispatcher, &tree, nullptr, [] { return QString(); }});
    editor.setPlainText(text);
    window.show();

    // F9 on the contents line: to the last section, near the end of the text.
    const QString target = address + lastId;
    const double jump = bench::fastestMs(Runs, [&] {
        select(editor, 2);
        handlers.mmiRunLinkClick();
    });
    const double jumpFloor = bench::fastestMs(Runs, [&] {
        select(editor, 2);
        FindInMemo(&editor, notebook, target, -1);
    });
    bench::report("F9 on a contents line, target at the end", jump,
                  "FindInMemo of the same address", jumpFloor);

    // F9 on a word with a footnote mark: the footnote rule and line after it.
    const qsizetype mark = text.indexOf(NotebookText::FootnoteMarks()[0], 25 * NotebookGenerator::OneMB);
    qsizetype wordStart = mark;
    while (wordStart > 0 && text[wordStart - 1] != u' ' && text[wordStart - 1] != u'\n')
        --wordStart;
    const QString footnote = LinkAtCaret::IsFootNote(QStringView(text).mid(wordStart, mark - wordStart + 1));
    const double note = bench::fastestMs(Runs, [&] {
        select(editor, int(wordStart), int(mark - wordStart + 1));
        handlers.mmiRunLinkClick();
    });
    const double noteFloor = bench::fastestMs(Runs, [&] {
        select(editor, int(wordStart), int(mark - wordStart + 1));
        FindInMemo(&editor, notebook, QString(8, NotebookText::Macron), int(wordStart));
        FindInMemo(&editor, notebook, footnote, editor.textCursor().selectionStart());
    });
    bench::report("F9 on a footnote mark", note, "FindInMemo of rule and footnote line",
                  noteFloor);

    // A name link: the caption of the last node of a 20k-node tree, written differently.
    const QString line = QStringLiteral("viď ") + lastCaption.toUpper() + QStringLiteral(" tu");
    const auto lookup = [&tree](const QString &name) { return tree.FindNameInCnt(name); };
    const double name = bench::fastestMs(Runs, [&] {
        bench::keep(LinkAtCaret::PlanAtCaret(line, 4, QStringView(line).mid(4, lastCaption.size()),
                                             lookup));
    });
    QStringList captions;
    for (int i = 0; i < tree.nodeCount(); ++i)
        captions << tree.caption(tree.indexAt(i));
    const QString key = lastCaption.toUpper();
    const double nameFloor = bench::fastestMs(Runs, [&] {
        int found = -1;
        for (qsizetype i = 0; i < captions.size(); ++i) {
            if (captions[i].compare(key, Qt::CaseInsensitive) == 0) {
                found = int(i);
                break;
            }
        }
        bench::keep(found);
    });
    bench::report("name link through a 20k-node tree", name, "one pass over the captions",
                  nameFloor);

    // History: the top and the last section recorded; a step back and forward.
    navigator.LinkRun(QStringLiteral(":#") + address + lastId, true);
    select(editor, 0);
    navigator.LinkRun(QStringLiteral(":#") + address + QStringLiteral("1"), true);
    const QString firstAddress = LinkCodec::ParseLink(history.history().entries().last()).Anchor;
    const double steps = bench::fastestMs(Runs, [&] {
        history.sbHistPriorClick();
        history.sbHistNextClick();
    });
    const double stepsFloor = bench::fastestMs(Runs, [&] {
        FindInMemo(&editor, notebook, target, -1);
        FindInMemo(&editor, notebook, firstAddress, -1);
    });
    bench::report("history step back and forward", steps, "FindInMemo of both addresses",
                  stepsFloor);

    // Hovering the forward arrow after a step back: the hint window placed, sized, shown.
    history.sbHistPriorClick();
    const double hover = bench::fastestMs(Runs, [&] {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), next.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&next, &enter);
        bench::keep(history.FormHint()->isVisible());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&next, &leave);
        QApplication::processEvents();
    });
    QLabel plain(nullptr, Qt::ToolTip);
    const QString label = history.history().nextLabel();
    const double hoverFloor = bench::fastestMs(Runs, [&] {
        plain.setText(QStringLiteral(u"Choď na: ") + label);
        plain.adjustSize();
        plain.move(next.mapToGlobal(QPoint(0, 26)));
        plain.show();
        plain.hide();
        QApplication::processEvents();
    });
    bench::report("hover over an arrow", hover, "a label window shown with the text",
                  hoverFloor);
    return 0;
}
