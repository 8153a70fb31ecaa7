/*
 * Checks the arithmetic of the window frame without opening a window: the resize zone a point
 * falls in, the size a drag gives, the width left to the navigation panel and the limits of
 * zooming. Each method ending in "_data" fills a table, and Qt Test runs the method of the same
 * name once per row. The functions get all they need as arguments, so the rows share no state and
 * their order does not matter.
 */
#include "app/frame/framegeometry.h"

#include <QTest>

using namespace FrameGeometry;

// Lets the data tables hold a ResizeZone, since QTest stores and fetches column values by their
// meta type.
Q_DECLARE_METATYPE(FrameGeometry::ResizeZone)

class TestFrameGeometry : public QObject
{
    Q_OBJECT

private slots:
    void zoneAt_data();
    void zoneAt();
    void draggedSize_data();
    void draggedSize();
    void navigationWidth_data();
    void navigationWidth();
    void zoomStaysWithinLimits();
};

void TestFrameGeometry::zoneAt_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<ResizeZone>("zone");

    // Window 800 x 450 with a margin of 4.
    QTest::newRow("inside") << QPoint(400, 200) << ResizeZone::None;
    // The margin is compared strictly: 800 - 4 = 796 is still inside, so 797 to 799 make the zone.
    QTest::newRow("right edge, last 3 pixels") << QPoint(797, 200) << ResizeZone::Horizontal;
    QTest::newRow("right edge, 4 from the edge") << QPoint(796, 200) << ResizeZone::None;
    QTest::newRow("bottom edge") << QPoint(400, 447) << ResizeZone::Vertical;
    // The corner reaches further along an edge than the margin: 11 pixels, x from 789 or y from
    // 439, as the rows below show from both sides.
    QTest::newRow("bottom edge near the corner") << QPoint(789, 447) << ResizeZone::Diagonal;
    QTest::newRow("bottom edge just outside the corner")
        << QPoint(788, 447) << ResizeZone::Vertical;
    QTest::newRow("right edge near the corner") << QPoint(797, 439) << ResizeZone::Diagonal;
    QTest::newRow("right edge just above the corner")
        << QPoint(797, 438) << ResizeZone::Horizontal;
}

void TestFrameGeometry::zoneAt()
{
    QFETCH(QPoint, pos);
    QFETCH(ResizeZone, zone);
    QCOMPARE(ZoneAt(pos, QSize(800, 450), 4), zone);
}

void TestFrameGeometry::draggedSize_data()
{
    QTest::addColumn<ResizeZone>("zone");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");

    QTest::newRow("wider") << ResizeZone::Horizontal << QPoint(900, 100) << QSize(900, 450);
    QTest::newRow("horizontal ignores height")
        << ResizeZone::Horizontal << QPoint(900, 600) << QSize(900, 450);
    // There are two lower limits. 300 is raised to the minimum of 480, while 200 in the next row
    // is dropped altogether and the old width of 800 stays.
    QTest::newRow("narrower than 480 stops at 480")
        << ResizeZone::Horizontal << QPoint(300, 100) << QSize(480, 450);
    QTest::newRow("width of 200 or less not applied")
        << ResizeZone::Horizontal << QPoint(200, 100) << QSize(800, 450);
    QTest::newRow("taller") << ResizeZone::Vertical << QPoint(10, 600) << QSize(800, 600);
    QTest::newRow("height of 80 or less not applied")
        << ResizeZone::Vertical << QPoint(10, 80) << QSize(800, 450);
    QTest::newRow("diagonal both") << ResizeZone::Diagonal << QPoint(700, 300)
                                   << QSize(700, 300);
    QTest::newRow("no zone") << ResizeZone::None << QPoint(700, 300) << QSize(800, 450);
}

void TestFrameGeometry::draggedSize()
{
    QFETCH(ResizeZone, zone);
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    QCOMPARE(DraggedSize(QSize(800, 450), pos, zone), size);
}

void TestFrameGeometry::navigationWidth_data()
{
    QTest::addColumn<int>("textArea");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("navigation");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("expected");

    QTest::newRow("wide enough: left alone") << 400 << 800 << 160 << 160 << 160;
    // The panel gets what the window leaves: 800 - 481 = 319. In the next row 480 - 481 is -1,
    // which must come out as 0.
    QTest::newRow("too narrow: window less 481") << 399 << 800 << 500 << 160 << 319;
    QTest::newRow("narrowest window: nothing") << 100 << 480 << 160 << 160 << 0;
    QTest::newRow("wider window: back to the chosen width") << 424 << 800 << 0 << 160 << 160;
    // With at least 400 for the text the panel grows towards the chosen width, but only into free
    // room: 560 - 481 = 79, less than 160.
    QTest::newRow("a little wider: as far as it fits") << 424 << 560 << 0 << 160 << 79;
    // The room would be 600 - 481 = 119, yet a panel already 130 wide keeps its width.
    QTest::newRow("growing never narrows") << 410 << 600 << 130 << 160 << 130;
    QTest::newRow("wider than chosen: left alone") << 500 << 900 << 200 << 160 << 200;
}

void TestFrameGeometry::navigationWidth()
{
    QFETCH(int, textArea);
    QFETCH(int, window);
    QFETCH(int, navigation);
    QFETCH(int, chosen);
    QFETCH(int, expected);
    QCOMPARE(NavigationWidthFor(textArea, window, navigation, chosen), expected);
}

void TestFrameGeometry::zoomStaysWithinLimits()
{
    // The step is one point and stops at 26 and 6, so a call at the limit returns its argument.
    QCOMPARE(ZoomIn(25), 26);
    QCOMPARE(ZoomIn(26), 26);
    QCOMPARE(ZoomOut(7), 6);
    QCOMPARE(ZoomOut(6), 6);
}

// No widget is made here, so the test runs without a GUI application and needs no display.
QTEST_GUILESS_MAIN(TestFrameGeometry)
#include "tst_framegeometry.moc"
