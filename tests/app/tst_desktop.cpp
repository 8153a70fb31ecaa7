// The window on a desktop: the keys beside the menu's own, the font dialog, a dark
// palette, the toolkit's Slovak texts and what the desktop is told about the program.
#include "app/desktopidentity.h"
#include "app/mainform.h"
#include "app/mainmenus.h"
#include "app/panels/topicpanel.h"
#include "app/panels/treecolumn.h"
#include "editing/ui/linkform.h"
#include "navigation/ui/navigator.h"
#include "navigation/ui/resultspanel.h"
#include "tree/contentmodel.h"
#include "tree/desktopopener.h"
#include "tree/ui/contenttreeview.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The section sign and three no-break spaces that stand before a section's number, in the text's
// headings and in the tree's anchors alike.
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

// Swallows requests to open a file, so that no test starts another program.
class NoOpener : public DesktopOpener
{
public:
    void open(const QString &) override {}
};

// The scripted answers, but the real font dialog.
class RealFontDialog : public ScriptedDialogs
{
public:
    std::optional<QFont> chooseFont(QWidget *parent, const QFont &current) override
    {
        // Only this question goes to the desktop; the others keep the scripted answers of the base
        // class.
        return DesktopDialogs().chooseFont(parent, current);
    }
};

// Writes `text` as UTF-8 with CRLF line ends. The text must come with bare line feeds, as a CRLF
// already in it would get a second CR.
void writeFile(const QString &name, const QString &text)
{
    QFile file(name);
    // Opened without the Text flag, so the line ends go out as they are on any platform.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8());
}

// Makes the notebook that the tests share, in the current folder, so init has to change the folder
// first.
void writeNotebook()
{
    // Four sections. "Jano" stands in 2.1, where the tests that search look for it.
    writeFile("Notepad.text",
              "\n" + prefix + "0 O programe\nO programe.\n\n" + prefix
                  + "1 Obsah\n  Kontakty....:#2.1\n\n" + prefix + "2 Poznámky\nMoje poznámky.\n\n"
                  + prefix + "2.1 Kontakty\nJano\tTel.\n");
    // Five items, a tab marking a child: "O programe" over "Obsah", and "Poznámky" over "Kontakty"
    // and "Súbor". The last one names a file instead of a section and is the leaf that the delete
    // test removes.
    writeFile("Notepad.tree", "O programe:#" + prefix + "0\n"
                                  "\tObsah:#" + prefix + "1\n"
                                  "Poznámky:#" + prefix + "2\n"
                                  "\tKontakty:#" + prefix + "2.1\n"
                                  "\tSúbor:nie.txt\n");
    writeFile("Notepad.bmp", "BM");
}

// Runs `act` on the modal dialog or popup menu as soon as it is open.
void whenOpen(std::function<bool()> act)
{
    // A modal dialog runs an event loop of its own inside the key press that opens it, so the test
    // cannot go on to serve it; a timer still fires in that loop. Call this before the key press.
    // `act` is run every 10 ms until it returns true, so it must return false while its window is
    // not ready, and what it captures by reference must live until then.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        // Deleted later, because the timer is still sending its signal here.
        if (act())
            timer->deleteLater();
    });
    timer->start();
}

// Counts the presses of one key that reach the widget it watches.
class KeyCounter : public QObject
{
public:
    // `count` belongs to the caller and must outlive the filter.
    KeyCounter(Qt::Key key, int *count)
        : m_key(key)
        , m_count(count)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++*m_count;
        // The event goes on to the widget, so that counting does not change what the key does.
        return false;
    }

private:
    Qt::Key m_key;
    int *m_count;
};

// Relative luminance, from 0 for black to 1 for white.
double luminance(QRgb rgb)
{
    // Turns an sRGB channel into linear light: a straight line near black, a power curve above it.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, with green counting most, as the eye sees it.
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb))
           + 0.0722 * channel(qBlue(rgb));
}

// The contrast of the drawn text in `area` of `image`: the background is the commonest
// colour there, the ink the colour that stands out most from it (WCAG's ratio, 1 to 21).
double inkContrast(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    // QRect's bottom and right are the last row and column inside it, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // The alpha is set to opaque, so that pixels that differ in nothing else count as one
        // colour.
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    QRgb background = 0;
    // Below any real count, so the first colour seen is taken.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    const double back = luminance(background);
    // 1 is the ratio of a colour to itself. An area of one colour, or an empty one, gives 1 and so
    // fails a test for contrast.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ink = luminance(it.key());
        // The lighter goes on top whichever it is: black on white gives (1 + 0.05) / (0 + 0.05) =
        // 21.
        const double ratio = (std::max(ink, back) + 0.05) / (std::min(ink, back) + 0.05);
        best = std::max(best, ratio);
    }
    return best;
}

QPalette darkPalette()
{
    // What a dark desktop theme hands the program.
    QPalette dark;
    // Without a colour group, setColor sets the role for active, inactive and disabled widgets
    // alike.
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(50, 50, 50));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(40, 90, 160));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
    dark.setColor(QPalette::ToolTipText, Qt::white);
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    return dark;
}

} // namespace

// Qt Test calls initTestCase once, and init and cleanup around each data row, so a row starts with
// a new folder and notebook and no window. A test calls start itself, which lets it set up things
// such as the palette before the window is made. A slot ending in _data fills the table for the
// test of the same name.
class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void zoomKeys_data();
    void zoomKeys();
    void zoomWithTheWheel_data();
    void zoomWithTheWheel();
    void deleteKeyDeletesLikeKeypadMinus_data();
    void deleteKeyDeletesLikeKeypadMinus();
    void protectionAndHardSpaceKeys_data();
    void protectionAndHardSpaceKeys();
    void f10OpensTheProgramMenu();
    void escapeInTheEditorClosesTheResults();
    void escapeWithoutResultsLeavesTheText();
    void ctrlTabLeavesMultiLineFields_data();
    void ctrlTabLeavesMultiLineFields();
    void tabLeavesListsInOrder_data();
    void tabLeavesListsInOrder();
    void fontDialog_data();
    void fontDialog();
    void labelsReadableInAnyPalette_data();
    void labelsReadableInAnyPalette();
    void editorMenuInSlovak();
    void desktopKnowsTheProgram();

private:
    void start();
    // Valid only after start, as is tree(): both reach into the window.
    QPlainTextEdit *editor() const { return m_form->memText(); }
    ContentTreeView *tree() const { return m_form->tvCntText(); }
    QModelIndex nodeWithAnchor(const QString &anchor) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    // The folder that cleanup returns to.
    QString m_previousDir;
    RealFontDialog m_dialogs;
    NoOpener m_opener;
    // Declared after the dialogs and the opener, whose addresses it is given, so that it is
    // destroyed before them.
    std::unique_ptr<MainForm> m_form;
    // Whether the toolkit's Slovak texts were found; without them editorMenuInSlovak is skipped.
    bool m_slovak = false;
};

void TestDesktop::initTestCase()
{
    // One style everywhere, so that what is drawn does not depend on the machine's theme.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    m_slovak = DesktopIdentity::Apply(*qApp);
}

void TestDesktop::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    // The notebook's files are named without a folder, so the current folder decides where they
    // are written.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // A fresh value drops the messages and questions recorded by the row before, while the object
    // keeps its address.
    m_dialogs = RealFontDialog();
    writeNotebook();
}

void TestDesktop::cleanup()
{
    // The window goes first, while its folder and files are still there.
    m_form.reset();
    // Undoes the dark palette, which is set for the whole application and would reach the next
    // row.
    QApplication::setPalette(QApplication::style()->standardPalette());
    // Left before the folder is removed, since some systems refuse to remove the current folder.
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void TestDesktop::start()
{
    m_form = std::make_unique<MainForm>(&m_dialogs, &m_opener);
    m_form->show();
    m_form->activateWindow();
    // Keys and focus count only in an active window, so the tests wait for that before they go on.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // The notebook may appear after the window does; QTRY_VERIFY keeps the event loop running
    // while it waits.
    QTRY_VERIFY(m_form->isNotebookShown());
}

// Finds an item by the end of its text; the index is invalid if there is none.
QModelIndex TestDesktop::nodeWithAnchor(const QString &anchor) const
{
    ContentModel &model = m_form->tvCntData();
    for (int i = 0; i < model.nodeCount(); ++i) {
        const QModelIndex index = model.indexAt(i);
        // An anchor passed with its prefix is not taken for the end of a longer number: prefix +
        // "1" does not match an item that ends in prefix + "2.1".
        if (model.nodeText(index).endsWith(anchor))
            return index;
    }
    return {};
}

void TestDesktop::zoomKeys_data()
{
    QTest::addColumn<bool>("inTree");
    QTest::addColumn<QList<int>>("keys"); // each a key with its modifiers
    // The sizes expected rest on an editor that starts at 10 points and a tree that starts at 11,
    // a step being one point.
    QTest::addColumn<int>("points");

    const int ctrl = int(Qt::ControlModifier);
    const int keypad = int(Qt::KeypadModifier);
    QTest::newRow("Ctrl+plus") << false << QList<int>{ctrl | Qt::Key_Plus} << 11;
    QTest::newRow("Ctrl+= (plus without Shift)") << false << QList<int>{ctrl | Qt::Key_Equal}
                                                  << 11;
    QTest::newRow("Ctrl+minus twice") << false
                                      << QList<int>{ctrl | Qt::Key_Minus, ctrl | Qt::Key_Minus}
                                      << 8;
    QTest::newRow("Ctrl+plus, Ctrl+0")
        << false << QList<int>{ctrl | Qt::Key_Plus, ctrl | Qt::Key_0} << 10;
    // A Slovak keyboard types é on the key of the 0, so the shortcut has to answer to that key
    // code too.
    QTest::newRow("Ctrl+plus, Ctrl+é (0 of a Slovak keyboard)")
        << false << QList<int>{ctrl | Qt::Key_Plus, ctrl | Qt::Key_Eacute} << 10;
    QTest::newRow("keypad keys still") << false
                                       << QList<int>{ctrl | keypad | Qt::Key_Plus,
                                                     ctrl | keypad | Qt::Key_Plus}
                                       << 12;
    QTest::newRow("tree: Ctrl+plus") << true << QList<int>{ctrl | Qt::Key_Plus} << 12;
    QTest::newRow("tree: Ctrl+minus, Ctrl+0") << true
                                              << QList<int>{ctrl | Qt::Key_Minus, ctrl | Qt::Key_0}
                                              << 11;
}

void TestDesktop::zoomKeys()
{
    QFETCH(bool, inTree);
    QFETCH(QList<int>, keys);
    QFETCH(int, points);
    start();
    // The cast gives both branches of the choice one type.
    QWidget *target = inTree ? static_cast<QWidget *>(tree()) : editor();
    QWidget *other = inTree ? static_cast<QWidget *>(editor()) : tree();
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    // Zooming one of the two must leave the other's size alone.
    const int otherPoints = other->font().pointSize();
    const QString text = m_form->editorText();
    for (const int key : keys) {
        // Splits the number from the table back into its key and its modifiers.
        const auto combination = QKeyCombination::fromCombined(key);
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }
    QCOMPARE(target->font().pointSize(), points);
    QCOMPARE(other->font().pointSize(), otherPoints);
    // No key typed anything.
    QCOMPARE(m_form->editorText(), text);
}

void TestDesktop::zoomWithTheWheel_data()
{
    QTest::addColumn<bool>("overTree");
    QTest::addColumn<QList<int>>("turns"); // eighths of a degree
    QTest::addColumn<int>("change");

    // A notch of an ordinary wheel is 15 degrees, which makes 120 of these units.
    QTest::newRow("editor: one notch up") << false << QList<int>{120} << 1;
    QTest::newRow("editor: two down") << false << QList<int>{-120, -120} << -2;
    // Four times 40 is 160: one whole notch and 40 left over, so one step. The parts have to be
    // added up, as none of them reaches 120 alone.
    QTest::newRow("editor: a touchpad's parts of a notch") << false << QList<int>{40, 40, 40, 40}
                                                           << 1;
    QTest::newRow("tree: one notch up") << true << QList<int>{120} << 1;
}

void TestDesktop::zoomWithTheWheel()
{
    QFETCH(bool, overTree);
    QFETCH(QList<int>, turns);
    QFETCH(int, change);
    start();
    // The focus stays in the editor: the wheel zooms what is under the mouse.
    editor()->setFocus();
    QAbstractScrollArea *area = overTree ? static_cast<QAbstractScrollArea *>(tree())
                                         : static_cast<QAbstractScrollArea *>(editor());
    QAbstractScrollArea *other = overTree ? static_cast<QAbstractScrollArea *>(editor())
                                          : static_cast<QAbstractScrollArea *>(tree());
    const int before = area->font().pointSize();
    const int otherBefore = other->font().pointSize();
    // Kept to show that a turn that zooms does not scroll as well.
    const int scroll = area->verticalScrollBar()->value();
    QWidget *viewport = area->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    for (const int turn : turns) {
        // The pixel distance is left empty and the turn is given as an angle, as a plain mouse
        // wheel reports it.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, turn),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        // Sent straight to the viewport, so the place of the real mouse does not matter.
        QApplication::sendEvent(viewport, &wheel);
    }
    QCOMPARE(area->font().pointSize(), before + change);
    QCOMPARE(other->font().pointSize(), otherBefore);
    QCOMPARE(area->verticalScrollBar()->value(), scroll);

    // Without Ctrl the wheel scrolls and zooms nothing.
    QWheelEvent plain(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The size is compared with the one after the zooming above, not with the first.
    QApplication::sendEvent(viewport, &plain);
    QCOMPARE(area->font().pointSize(), before + change);
}

void TestDesktop::deleteKeyDeletesLikeKeypadMinus_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<bool>("deleted");

    // Two keys with three items make six rows, which hold both keys to the same rules.
    for (const auto &[name, key, modifiers] :
         {std::tuple{"Delete", Qt::Key_Delete, Qt::KeyboardModifiers()},
          std::tuple{"keypad minus", Qt::Key_Minus, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
        QTest::newRow(qPrintable(QStringLiteral("%1: a leaf").arg(QLatin1String(name))))
            << key << modifiers << QStringLiteral("nie.txt") << true;
        QTest::newRow(qPrintable(QStringLiteral("%1: an item with children").arg(
            QLatin1String(name))))
            << key << modifiers << (prefix + "2") << false;
        // The first item has to stay whichever key is pressed.
        QTest::newRow(qPrintable(QStringLiteral("%1: the first item").arg(QLatin1String(name))))
            << key << modifiers << (prefix + "0") << false;
    }
}

void TestDesktop::deleteKeyDeletesLikeKeypadMinus()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, anchor);
    QFETCH(bool, deleted);
    start();
    const QModelIndex node = nodeWithAnchor(anchor);
    QVERIFY(node.isValid());
    // Taken before the key press, since a deletion makes the index `node` out of date.
    const int index = m_form->tvCntData().absoluteIndex(node);
    const int count = m_form->tvCntData().nodeCount();
    tree()->setFocus();
    tree()->setCurrentIndex(node);
    QTRY_VERIFY(tree()->hasFocus());
    QTest::keyClick(tree(), key, modifiers);
    if (deleted) {
        QCOMPARE(m_form->tvCntData().nodeCount(), count - 1);
        // The item before the deleted one becomes the current one: here "Kontakty", which stands
        // above "Súbor".
        QCOMPARE(m_form->tvCntData().absoluteIndex(tree()->currentIndex()), index - 1);
        QVERIFY(m_dialogs.messages.isEmpty());
    } else {
        QCOMPARE(m_form->tvCntData().nodeCount(), count);
        // A refusal leaves the tree whole and tells the user so once.
        QCOMPARE(m_dialogs.messages.size(), 1);
    }
}

void TestDesktop::protectionAndHardSpaceKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("protection"); // which switch the key is expected to turn

    QTest::newRow("Shift+Ctrl+P") << Qt::Key_P << true;
    QTest::newRow("Shift+Ctrl+H") << Qt::Key_H << false;
}

void TestDesktop::protectionAndHardSpaceKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(bool, protection);
    start();
    Navigator *navigator = m_form->navigator();
    // The hard-space view's record is the check mark of its menu entry.
    QAction *hardSpaces = m_form->menus()->action(MainMenus::Entry::PopupHardSpaceVisible);
    const bool protectBefore = navigator->ProtectOn;
    const bool hardBefore = hardSpaces->isChecked();
    const QString text = m_form->editorText();
    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
    // The first press turns the switch and the second turns it back; the switch that belongs to
    // the other key must not move at either press.
    for (int press = 1; press <= 2; ++press) {
        QTest::keyClick(editor(), key, Qt::ControlModifier | Qt::ShiftModifier);
        // True after press 1, false after press 2.
        const bool switched = press % 2 == 1;
        QCOMPARE(navigator->ProtectOn, protection && switched ? !protectBefore : protectBefore);
        QCOMPARE(hardSpaces->isChecked(), !protection && switched ? !hardBefore : hardBefore);
    }
    // Neither key may leave a character in the text.
    QCOMPARE(m_form->editorText(), text);
    // The same key from the tree.
    tree()->setFocus();
    QTRY_VERIFY(tree()->hasFocus());
    QTest::keyClick(tree(), key, Qt::ControlModifier | Qt::ShiftModifier);
    // After the two presses above the switch is back where it began, so this single one must leave
    // it turned.
    QCOMPARE(protection ? navigator->ProtectOn : hardSpaces->isChecked(),
             protection ? !protectBefore : !hardBefore);
}

void TestDesktop::f10OpensTheProgramMenu()
{
    start();
    // F10 has to work from both the text and the tree, so the whole course is run from each.
    for (QWidget *from : {static_cast<QWidget *>(editor()), static_cast<QWidget *>(tree())}) {
        from->setFocus();
        QTRY_VERIFY(from->hasFocus());
        QMenu *popup = m_form->menus()->popup();
        QVERIFY(!popup->isVisible());
        QTest::keyClick(from, Qt::Key_F10);
        QTRY_VERIFY(popup->isVisible());
        // The menu opens at the window's own place for it, not at the mouse.
        QCOMPARE(popup->pos(), m_form->popupPosition());
        // Its entries are reached with the arrows: Down, Right opens "Súbor".
        QTest::keyClick(popup, Qt::Key_Down);
        QCOMPARE(popup->activeAction()->text(), QString(QStringLiteral("Súbor")));
        // Closed and waited for, because the next turn starts by checking that the menu is hidden.
        popup->close();
        QTRY_VERIFY(!popup->isVisible());
    }
}

void TestDesktop::escapeInTheEditorClosesTheResults()
{
    start();
    ResultsPanel *results = m_form->pnlTopic()->pnlResults();
    // "Hľadať všade" opens the list with the focus in its field.
    QTest::keyClick(editor(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(results->isVisible());
    // Gives the list something to search for, so that it is in use when the focus leaves it.
    QTest::keyClicks(results->edtResults(), QStringLiteral("Jano"));
    // Back in the text, Escape closes the list.
    QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_VERIFY(editor()->hasFocus());
    const QString text = m_form->editorText();
    QTest::keyClick(editor(), Qt::Key_Escape);
    QVERIFY(!results->isVisible());
    // Closing the list must not take the focus out of the text.
    QVERIFY(editor()->hasFocus());
    QCOMPARE(m_form->editorText(), text);
}

void TestDesktop::escapeWithoutResultsLeavesTheText()
{
    start();
    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
    // With no list open, Escape reaches the editor as any key does.
    int escapes = 0;
    KeyCounter counter(Qt::Key_Escape, &escapes);
    // A filter sees the key before the editor does, so the count tells whether it was delivered
    // there or caught on the way.
    editor()->installEventFilter(&counter);
    const QString text = m_form->editorText();
    QTest::keyClick(editor(), Qt::Key_Escape);
    QCOMPARE(escapes, 1);
    QCOMPARE(m_form->editorText(), text);
    QVERIFY(editor()->hasFocus());
    QVERIFY(!m_form->pnlTopic()->pnlResults()->isVisible());

    // Open and closed again, the list leaves Escape to the editor once more.
    QTest::keyClick(editor(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(m_form->pnlTopic()->pnlResults()->isVisible());
    // Pressed in the results field, which the counter does not watch, so the count stays at 1.
    QTest::keyClick(m_form->pnlTopic()->pnlResults()->edtResults(), Qt::Key_Escape);
    QVERIFY(!m_form->pnlTopic()->pnlResults()->isVisible());
    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
    QTest::keyClick(editor(), Qt::Key_Escape);
    // One press before the list was opened and one after it was closed.
    QCOMPARE(escapes, 2);
}

void TestDesktop::ctrlTabLeavesMultiLineFields_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("next"); // object name of the field that gets the focus

    // Shift+Tab arrives as Backtab.
    QTest::newRow("Ctrl+Tab") << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << QString();
    QTest::newRow("Shift+Ctrl+Tab")
        << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
        << QStringLiteral("edtId");
}

void TestDesktop::ctrlTabLeavesMultiLineFields()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, next);
    start();

    // The notebook editor takes Tab as text and is left with Ctrl+Tab.
    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
    // Compared after the key press, to show that Ctrl+Tab typed no tab into the notebook.
    const QString notebookText = m_form->editorText();
    QTest::keyClick(editor(), key, modifiers);
    QVERIFY(QApplication::focusWidget());
    QVERIFY(QApplication::focusWidget() != editor());
    QCOMPARE(m_form->editorText(), notebookText);

    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
    // Filled by the function below while the dialog is open, and checked after it has closed.
    QString focusedAfter;
    QString textAfter;
    bool plainTabTyped = false;
    // Set up before Ctrl+N is pressed, since that opens the modal dialog in which this runs.
    whenOpen([&] {
        // The keys go where the user's would: into the dialog once it is the active window.
        auto *form = qobject_cast<LinkForm *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible() || !form->isActiveWindow())
            return false;
        auto *text = form->findChild<QPlainTextEdit *>(QStringLiteral("memTopic"));
        text->setFocus();
        // The focus may arrive late; returning false tries again at the next tick.
        if (!text->hasFocus())
            return false;
        // A plain Tab is text in the note.
        QTest::keyClick(text, Qt::Key_Tab);
        // Shows that the field does take Tab as text, without which leaving it with Ctrl+Tab would
        // prove nothing.
        plainTabTyped = text->toPlainText() == QStringLiteral("\t") && text->hasFocus();
        QTest::keyClick(text, key, modifiers);
        QWidget *focus = QApplication::focusWidget();
        const auto *button = qobject_cast<QPushButton *>(focus);
        // A button is recorded by its caption behind a mark, so that it cannot be mistaken for a
        // field's object name.
        focusedAfter = !focus                            ? QString()
                       : button                          ? u"QPushButton:"_s + button->text()
                       : QString(focus->objectName());
        textAfter = text->toPlainText();
        // Closes the dialog, which lets the key press that opened it return.
        QTest::keyClick(form, Qt::Key_Escape);
        return true;
    });
    QTest::keyClick(editor(), Qt::Key_N, Qt::ControlModifier);
    // Either value shows that the function has run, even if the field turned out empty.
    QTRY_VERIFY(!textAfter.isNull() || plainTabTyped);
    QVERIFY(plainTabTyped);
    QCOMPARE(textAfter, QStringLiteral("\t"));
    // An empty `next` stands for a push button with any caption.
    if (next.isEmpty())
        QVERIFY2(focusedAfter.startsWith(u"QPushButton:"_s), qPrintable(focusedAfter));
    else
        QCOMPARE(focusedAfter, next);
}

void TestDesktop::tabLeavesListsInOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("next");     // after Tab
    // The third column names the starting field again: Shift+Tab must undo the Tab before it.
    QTest::addColumn<QString>("previous"); // after Shift+Tab from there

    QTest::newRow("tree to text") << u"tvCntText"_s << u"memText"_s << u"tvCntText"_s;
    QTest::newRow("results field to list") << u"edtResults"_s << u"lstResults"_s
                                           << u"edtResults"_s;
    QTest::newRow("results list to its x") << u"lstResults"_s << u"sbHideResults"_s
                                           << u"lstResults"_s;
}

void TestDesktop::tabLeavesListsInOrder()
{
    QFETCH(QString, from);
    QFETCH(QString, next);
    QFETCH(QString, previous);
    start();
    // The results are opened in all rows, also for the tree, so that the order is tested with the
    // same fields on show.
    QTest::keyClick(editor(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(m_form->pnlTopic()->pnlResults()->isVisible());
    QTest::keyClicks(m_form->pnlTopic()->pnlResults()->edtResults(), u"Jano"_s);
    // From here on the name hides the member function start, which has already been called.
    auto *start = m_form->findChild<QWidget *>(from);
    QVERIFY(start);
    start->setFocus();
    QTRY_VERIFY(start->hasFocus());
    const QString text = m_form->editorText();
    const auto focusName = [] {
        // No focus at all gives an empty name, which fails the comparison instead of reading
        // through a null pointer.
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                           : QString();
    };
    QTest::keyClick(start, Qt::Key_Tab);
    QCOMPARE(focusName(), next);
    // Shift+Tab arrives as Backtab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(), previous);
    // The text is on the way in one of the rows, and no Tab may be typed into it.
    QCOMPARE(m_form->editorText(), text);
}

void TestDesktop::fontDialog_data()
{
    QTest::addColumn<QString>("asked");      // the editor's font family before
    QTest::addColumn<int>("zoomSteps");      // Ctrl+plus presses before the dialog
    QTest::addColumn<QString>("typedSize");  // typed into the size field; empty: untouched
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("points");

    QTest::newRow("OK, nothing changed") << QString() << 0 << QString() << true << 10;
    // Two steps up from 10 points: OK has to keep the zoomed 12 and not go back to 10.
    QTest::newRow("OK after zooming") << QString() << 2 << QString() << true << 12;
    // The screen shows a substitute for this face, and the dialog has to open on that substitute.
    QTest::newRow("OK, a face that is not installed") << QStringLiteral("No Such Mono Face") << 0
                                                       << QString() << true << 10;
    QTest::newRow("a new size") << QString() << 0 << QStringLiteral("14") << true << 14;
    // The 20 is typed and then dropped by Escape, so the size stays at 10.
    QTest::newRow("cancelled") << QString() << 0 << QStringLiteral("20") << false << 10;
}

void TestDesktop::fontDialog()
{
    QFETCH(QString, asked);
    QFETCH(int, zoomSteps);
    QFETCH(QString, typedSize);
    QFETCH(bool, accepted);
    QFETCH(int, points);
    start();
    if (!asked.isEmpty()) {
        QFont font = editor()->font();
        font.setFamily(asked);
        editor()->setFont(font);
    }
    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
    for (int i = 0; i < zoomSteps; ++i)
        QTest::keyClick(editor(), Qt::Key_Plus, Qt::ControlModifier);
    const QFont before = editor()->font();
    // QFont holds the face asked for, QFontInfo the one really drawn; the two differ when the face
    // is not installed.
    const QFontInfo drawnBefore(before);

    QString shownFamily;
    bool done = false;
    whenOpen([&] {
        auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return false;
        shownFamily = QFontInfo(dialog->currentFont()).family();
        if (!typedSize.isEmpty()) {
            // The size field is the dialog's one line edit that takes only numbers.
            QLineEdit *size = nullptr;
            for (QLineEdit *field : dialog->findChildren<QLineEdit *>()) {
                // The validator is what sets the size field apart from the other line edits.
                if (field->validator())
                    size = field;
            }
            if (!size)
                return true;
            size->selectAll();
            QTest::keyClicks(size, typedSize);
        }
        // Return accepts the dialog and Escape cancels it.
        QTest::keyClick(dialog, accepted ? Qt::Key_Return : Qt::Key_Escape);
        done = true;
        return true;
    });
    // Alt+F opens the font dialog, and the function above works in it.
    QTest::keyClick(editor(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(done);
    // The dialog opened on the face on the screen, not on some other default.
    QCOMPARE(shownFamily, drawnBefore.family());
    const QFont after = editor()->font();
    QCOMPARE(after.pointSize(), points);
    const QFontInfo drawnAfter(after);
    QCOMPARE(drawnAfter.family(), drawnBefore.family());
    // Fonts compare by what was asked for, so an OK with nothing changed must keep even the name
    // of a face that is not installed.
    if (typedSize.isEmpty() || !accepted)
        QCOMPARE(after, before);
    // Dot leaders line up: every character as wide as another.
    const QFontMetrics metrics(after);
    // A narrow character against a wide one: four of each take the same room only in a fixed-width
    // face.
    QCOMPARE(metrics.horizontalAdvance(u"...."_s), metrics.horizontalAdvance(u"WWWW"_s));
}

void TestDesktop::labelsReadableInAnyPalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("widget");

    // Two palettes with five widgets make ten rows.
    for (const bool dark : {false, true}) {
        for (const char *name : {"lblCnt", "lblApplTitle", "lblResultsCaption", "lblResultsCount",
                                 "sbHideResults"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2")
                                         .arg(dark ? u"dark"_s : u"light"_s,
                                              QLatin1String(name))))
                << dark << QString::fromLatin1(name);
        }
    }
}

void TestDesktop::labelsReadableInAnyPalette()
{
    QFETCH(bool, dark);
    QFETCH(QString, widget);
    // Set before the window is made, so that it is built in these colours; cleanup puts the
    // standard palette back.
    if (dark)
        QApplication::setPalette(darkPalette());
    start();
    // The results bar, with its caption, its count and its "x".
    QTest::keyClick(editor(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ResultsPanel *results = m_form->pnlTopic()->pnlResults();
    QTRY_VERIFY(results->isVisible());
    QTest::keyClicks(results->edtResults(), QStringLiteral("Jano"));
    // The count is empty until the search has answered, and an empty label would have no ink to
    // measure.
    QTRY_VERIFY(!results->lblResultsCount()->text().isEmpty());

    QWidget *shown = m_form->findChild<QWidget *>(widget);
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    // Draws the window into an image, so that other windows on the screen do not matter.
    const QImage image = m_form->grab().toImage();
    // The widget's place is turned into the window's coordinates, which are those of the image.
    const QRect area(shown->mapTo(m_form.get(), QPoint(0, 0)), shown->size());
    // Cut to the image, so that no pixel is read outside it.
    const double contrast = inkContrast(image, area & image.rect());
    // 4.5 is the least contrast that WCAG's level AA asks of text of ordinary size.
    QVERIFY2(contrast >= 4.5,
             qPrintable(QStringLiteral("%1: contrast %2").arg(widget).arg(contrast)));
}

void TestDesktop::editorMenuInSlovak()
{
    if (!m_slovak)
        QSKIP("the toolkit's Slovak texts are not installed (package qt6-translations-l10n)");
    start();
    // A section that may be edited: the tree's next item.
    tree()->setFocus();
    QTRY_VERIFY(tree()->hasFocus());
    // Moves from the first item, whose section is read-only, to the next one.
    QTest::keyClick(tree(), Qt::Key_Down);
    QTRY_VERIFY(!editor()->isReadOnly());
    QStringList entries;
    // Set up before the event is sent, so that the menu is caught even if it holds up the call
    // that opens it.
    whenOpen([&entries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        for (const QAction *action : menu->actions()) {
            // A separator has no text and would only add an empty entry to the list.
            if (!action->isSeparator())
                entries << action->text();
        }
        // The texts are copied by now, so nothing needs the menu any more.
        menu->close();
        return true;
    });
    const QPoint at = editor()->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(editor()->viewport(), &event);
    QTRY_VERIFY(!entries.isEmpty());
    // Looked up in the toolkit's own context, so the test need not spell out the Slovak words.
    const QString undo = QCoreApplication::translate("QWidgetTextControl", "&Undo");
    const QString paste = QCoreApplication::translate("QWidgetTextControl", "&Paste");
    // Without this a missing translation would pass, as English would be compared with English.
    QVERIFY(undo != QStringLiteral("&Undo"));
    // Only the start is compared, because an entry's text can carry its shortcut behind the words.
    QVERIFY2(entries.first().startsWith(undo), qPrintable(entries.join(u", ")));
    // Exactly one, so an entry for pasting is neither missing nor doubled.
    QVERIFY2(entries.filter(paste).size() == 1, qPrintable(entries.join(u", ")));
}

void TestDesktop::desktopKnowsTheProgram()
{
    start();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("sk.tarn.Notepad"));
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Tarn - Notepad"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tarn - Notepad"));
    // The window's icon has a drawing of its own at every usual size, and no background.
    const QIcon icon = m_form->windowIcon();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QList<QSize> sizes = icon.availableSizes();
        // The size has to be among the icon's own, since pixmap could otherwise scale another
        // drawing to it.
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // The bottom left corner is fully transparent, which shows that there is no background.
        QCOMPARE(qAlpha(image.pixel(0, size - 1)), 0);
        // The centre is fully opaque, so an empty picture does not pass.
        QVERIFY(qAlpha(image.pixel(size / 2, size / 2)) == 255);
    }
}

// Makes the application object and runs the slots. The include after it is needed because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
