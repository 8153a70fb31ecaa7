// The hand-over of a text's pieces from the thread that decodes them to the window.

#include "storage/piecequeue.h"

#include <QTest>

#include <future>

class TestPieceQueue : public QObject
{
    Q_OBJECT

private slots:
    void piecesArriveInOrderWhileFewWait();
    void takerGivingUpReleasesTheMaker();
};

void TestPieceQueue::piecesArriveInOrderWhileFewWait()
{
    PieceQueue queue(2);
    auto making = std::async(std::launch::async, [&queue] {
        for (int i = 0; i < 200; ++i) {
            if (!queue.push(QString::number(i)))
                return false;
        }
        queue.finish(true);
        return true;
    });
    QStringList taken;
    while (!queue.done()) {
        if (std::optional<QString> piece = queue.take(1000))
            taken.append(*piece);
    }
    QVERIFY(making.get());
    QVERIFY(queue.whole());
    QCOMPARE(taken.size(), 200);
    for (int i = 0; i < 200; ++i)
        QCOMPARE(taken.at(i), QString::number(i));
}

// A maker waiting for room goes on (its push fails) once the taker wants no more, so the
// thread ends and nothing waits for it forever.
void TestPieceQueue::takerGivingUpReleasesTheMaker()
{
    PieceQueue queue(1);
    auto making = std::async(std::launch::async, [&queue] {
        int pushed = 0;
        while (queue.push(QStringLiteral("piece")))
            ++pushed;
        queue.finish(false);
        return pushed;
    });
    QCOMPARE(queue.take(5000), QStringLiteral("piece"));
    queue.cancel();
    QCOMPARE(making.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    QVERIFY(making.get() >= 1);
    QVERIFY(queue.done());
    QVERIFY(!queue.whole());
    QCOMPARE(queue.take(0), std::nullopt);
}

QTEST_GUILESS_MAIN(TestPieceQueue)
#include "tst_piecequeue.moc"
