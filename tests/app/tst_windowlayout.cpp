#include "app/frame/titlebar.h"
#include "app/mainform.h"
#include "app/mainmenus.h"
#include "app/panels/topicpanel.h"
#include "app/panels/treecolumn.h"
#include "tree/contentmodel.h"
#include "tree/ui/contenttreeview.h"

#include "scripteddialogs.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Sends a mouse event at screen position `global` to `widget`, which holds the mouse.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Drags the splitter's handle by `dx` pixels with the left button, as a user does: the
// mouse moves over the screen while the handle may move under it.
void dragHandle(QSplitter *splitter, int dx)
{
    QWidget *handle = splitter->handle(1);
    const QPoint grip = handle->mapToGlobal(QPoint(handle->width() / 2, handle->height() / 2));
    sendMouse(handle, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        sendMouse(handle, QEvent::MouseMove, grip + QPoint(dx * step / 4, 0), Qt::NoButton,
                  Qt::LeftButton);
    }
    sendMouse(handle, QEvent::MouseButtonRelease, grip + QPoint(dx, 0), Qt::LeftButton,
              Qt::NoButton);
}

// The darkest grey level of a widget as it paints itself.
int darkestGrey(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
}

} // namespace

// The window's layout as the user shapes it: the dragged splitter, the narrowest
// window, the zoomed tree, the window buttons.
class TestWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void draggedSplitterKeepsTextAreaUsable();
    void narrowestWindowHidesNavigationUntilWider();
    void zoomedTreeRowsFollowFont();
    void treeCaptionsAreReadWhole();
    void windowButtonsReadAtAGlance();

private:
    void verifyColumnsSideBySide();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainForm> m_form;
};

void TestWindowLayout::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_form = std::make_unique<MainForm>(&m_dialogs);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->resize(800, 450);
    QTRY_COMPARE(m_form->width(), 800);
}

void TestWindowLayout::cleanup()
{
    m_form.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

// The navigation column, the splitter and the text column stand side by side without
// overlapping, and the text column keeps its section title row.
void TestWindowLayout::verifyColumnsSideBySide()
{
    const QRect tree = m_form->pnlLCnt()->geometry();
    const QRect handle = m_form->spltLeft()->handle(1)->geometry();
    const QRect topic = m_form->pnlTopic()->geometry();
    QVERIFY2(tree.right() < handle.left(), "the tree reaches into the splitter");
    QVERIFY2(handle.right() < topic.left(), "the splitter reaches into the text column");
    QVERIFY(m_form->pnlTopic()->width() >= 400);
    QWidget *titleRow = m_form->pnlTopic()->pnlTopicTitle();
    QVERIFY(titleRow->isVisible());
    QCOMPARE(titleRow->geometry(), QRect(0, 0, topic.width(), 25));
}

void TestWindowLayout::draggedSplitterKeepsTextAreaUsable()
{
    QSplitter *splitter = m_form->spltLeft();
    const int before = m_form->pnlLCnt()->width();

    // A moderate drag: the tree takes the width it was dragged to.
    dragHandle(splitter, 60);
    QTRY_COMPARE(m_form->pnlLCnt()->width(), before + 60);
    verifyColumnsSideBySide();
    if (QTest::currentTestFailed())
        return;

    // Dragged until the text area is narrower than 400: the tree gives way to the
    // window width less 481, and the layout stays whole.
    dragHandle(splitter, 400);
    QTRY_COMPARE(m_form->pnlLCnt()->width(), 800 - 481);
    verifyColumnsSideBySide();
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(50);
    QCOMPARE(m_form->pnlLCnt()->width(), 800 - 481);

    // The width left after the drag is the one the tree comes back to.
    m_form->resize(480, 450);
    QTRY_COMPARE(m_form->pnlLCnt()->width(), 0);
    m_form->resize(800, 450);
    QTRY_COMPARE(m_form->pnlLCnt()->width(), 800 - 481);
    verifyColumnsSideBySide();
    if (QTest::currentTestFailed())
        return;
}

void TestWindowLayout::narrowestWindowHidesNavigationUntilWider()
{
    const int designed = m_form->pnlLCnt()->width();
    QCOMPARE(designed, 160);

    m_form->resize(480, 450);
    QTRY_COMPARE(m_form->pnlLCnt()->width(), 0);
    verifyColumnsSideBySide();
    if (QTest::currentTestFailed())
        return;

    // A little wider: the tree comes back as far as the text area allows.
    m_form->resize(560, 450);
    QTRY_COMPARE(m_form->pnlLCnt()->width(), 560 - 481);
    verifyColumnsSideBySide();
    if (QTest::currentTestFailed())
        return;

    m_form->resize(900, 450);
    QTRY_COMPARE(m_form->pnlLCnt()->width(), designed);
    verifyColumnsSideBySide();
    if (QTest::currentTestFailed())
        return;
}

void TestWindowLayout::zoomedTreeRowsFollowFont()
{
    ContentTreeView *tree = m_form->tvCntText();
    const QModelIndex first = m_form->tvCntData().indexAt(0);
    const QModelIndex second = tree->indexBelow(first);
    QVERIFY(second.isValid());
    QCOMPARE(tree->visualRect(first).height(), 22);

    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    for (int step = 0; step < 9; ++step)
        m_form->menus()->action(MainMenus::Entry::ZoomIn)->trigger();
    QCOMPARE(tree->font().pointSize(), 20);

    // Each row holds its whole caption and the next row starts below it.
    QTRY_VERIFY(tree->visualRect(first).height() >= tree->fontMetrics().height());
    QVERIFY(tree->visualRect(first).height() > 22);
    QVERIFY(tree->visualRect(second).top() > tree->visualRect(first).bottom());

    m_form->menus()->action(MainMenus::Entry::ZoomDefault)->trigger();
    QTRY_COMPARE(tree->visualRect(first).height(), 22);
}

void TestWindowLayout::treeCaptionsAreReadWhole()
{
    ContentTreeView *tree = m_form->tvCntText();
    tree->expandAll();
    QTest::qWait(20);

    // Every caption, scrolled into view, is shown whole in its column; the tree scrolls
    // sideways to reach it.
    bool wider = false;
    for (QModelIndex index = m_form->tvCntData().indexAt(0); index.isValid();
         index = tree->indexBelow(index)) {
        tree->scrollTo(index);
        const QString caption = index.data().toString();
        const int needed = tree->fontMetrics().horizontalAdvance(caption);
        QTRY_VERIFY2(tree->visualRect(index).width() >= needed, qPrintable(caption));
        wider = wider || tree->visualRect(index).right() > tree->viewport()->width();
    }
    QVERIFY2(wider, "the built-in tree has captions wider than the column");
    QTRY_VERIFY(tree->horizontalScrollBar()->maximum() > 0);
}

void TestWindowLayout::windowButtonsReadAtAGlance()
{
    TitleBar *title = m_form->pnlTitle();
    // The pictures are drawn dark on the grey bar, not grey on grey.
    QVERIFY(darkestGrey(title->sbExit()) < 60);
    QVERIFY(darkestGrey(title->sbMaximize()) < 60);

    const QImage normal = title->sbMaximize()->icon().pixmap(12).toImage();
    QTest::mouseClick(title->sbMaximize(), Qt::LeftButton);
    QTRY_VERIFY(m_form->isMaximized());
    const QImage maximized = title->sbMaximize()->icon().pixmap(12).toImage();
    QVERIFY2(maximized != normal, "the maximise button shows no restore picture");
    QTest::mouseClick(title->sbMaximize(), Qt::LeftButton);
    QTRY_VERIFY(!m_form->isMaximized());
    QCOMPARE(title->sbMaximize()->icon().pixmap(12).toImage(), normal);
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
