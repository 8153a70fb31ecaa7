/*
 * Builds large notebook and tree texts out of random Slovak words. One Writer per call owns the
 * generator, and its small pieces (words, titles, prose lines, section numbers) are put together
 * into whole sections or node lines. The text is a fixed opening, sections "0" and "1", followed
 * by numbered sections until the wanted byte count is reached; the tree is a random walk over
 * nesting levels. Every draw advances the same generator, so adding, dropping or moving one
 * changes everything written after it.
 */
#include "notebookgenerator.h"

#include "text/notebooktext.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace NotebookGenerator {

namespace {

using NotebookText::Nbsp;

constexpr int ContentsColumn = 40;
constexpr char IntroTitle[] = "Stručne o programe"; // the title of section "0"
// Footnotes per section: the first marks, "a" to "p".
constexpr int MaxFootnotes = 16;

// Split once, on first use. Each piece of the literal but the last ends in a blank, without which
// two words would join where the pieces meet.
const QStringList &words()
{
    static const QStringList list = QString::fromUtf8(
        "a aj alebo ako ale ani až bol bola bude byť cez či čo dnes do ešte hneď iba ich "
        "jeho jej každý kde keď kniha ktorý krátko len mesto medzi môže na nad nie niečo "
        "obsah od okno opäť po pod podľa potom práca pred preto pri program rok s sa si "
        "slovo so stránka súbor svet tak takže text teda tiež to tu už v vo vždy z za že "
        "zoznam údaje úloha poznámka ďalší ľudia šťastie žltý kôň päť dôležitý rýchlo "
        "čítanie písmeno záložka odkaz riadok strom uzol vetva dátum čas hľadanie náhľad "
        "úprava voľba pravidlo stĺpec príloha príklad kapitola odsek veta význam")
        .split(u' ');
    return list;
}

class Writer
{
public:
    explicit Writer(quint32 seed)
        : m_random(seed)
    {
    }

    // Gives 0 to n - 1, so chance(8) holds for the 8 values 0 to 7 out of 100.
    int below(int n) { return int(m_random.bounded(quint32(n))); }
    bool chance(int percent) { return below(100) < percent; }
    const QString &word() { return words().at(below(int(words().size()))); }

    // Works on a copy, because word() returns a reference into the shared list.
    QString capitalised(QString text)
    {
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        return text;
    }

    QString title(int maxWords)
    {
        QString result = capitalised(word());
        // Adds 0 to maxWords - 1 further words, so a title has at least one word and at most
        // maxWords.
        for (int i = below(maxWords); i > 0; --i)
            result += u' ' + word();
        return result;
    }

    // One line of prose; footnote marks are taken in order from `marks`.
    QString prose(int &marks)
    {
        QString line;
        // A target of 30 to 199 units; the last word is added whole, so a line can run past it.
        const int length = 30 + below(170);
        bool sentenceStart = true;
        while (line.size() < length) {
            if (!line.isEmpty())
                line += chance(8) ? Nbsp : QChar(u' ');
            line += sentenceStart ? capitalised(word()) : word();
            sentenceStart = chance(12);
            if (sentenceStart)
                line += u'.';
            // Once `marks` reaches MaxFootnotes the chance is not drawn at all; a caller that
            // starts there gets prose without marks.
            if (marks < MaxFootnotes && chance(2))
                line += NotebookText::FootnoteMarks()[marks++];
        }
        if (!line.endsWith(u'.'))
            line += u'.';
        return line;
    }

    QString address(const QString &id) const
    {
        return NotebookText::HeaderPrefix.toString() + id;
    }

    // Dots fill the line up to ContentsColumn: a caption of 10 characters after the 2 blanks gets
    // 28 dots. A caption of 38 or more gets none and pushes the link to the right.
    QString contentsLine(const QString &caption, const QString &id)
    {
        QString line = QStringLiteral("  ") + caption;
        while (line.size() < ContentsColumn)
            line += u'.';
        return line + QStringLiteral(":#") + id;
    }

    // The identifier of the n-th section: "2", "2.1", "2.1.1" … "2.1.5", "2.2" … "2.10.5",
    // then "3" and so on.
    QString sectionId(int n) const
    {
        // One top section plus ten subsections of six each (itself and five children): 1 + 10 * 6.
        // For n = 8, rest is 8, and 7 / 6 + 1 = 2 with 7 % 6 = 1 gives "2.2.1"; n = 61 starts "3".
        const int perTop = 61;
        QString id = QString::number(2 + n / perTop);
        const int rest = n % perTop;
        if (rest > 0) {
            id += u'.' + QString::number((rest - 1) / 6 + 1);
            if ((rest - 1) % 6 > 0)
                id += u'.' + QString::number((rest - 1) % 6);
        }
        return id;
    }

    QString section(int n)
    {
        const QString id = sectionId(n);
        QStringList lines;
        QString header = address(id) + u' ' + title(4);
        if (chance(10))
            header += QString(8, u' ') + u'(' + address(id + QStringLiteral(".0")) + u')';
        lines << header << NotebookText::RuleLine();
        int marks = 0;
        const int body = 3 + below(20);
        for (int i = 0; i < body; ++i) {
            // Each numbered case comes up once in twelve draws; the other seven values give plain
            // prose.
            switch (below(12)) {
            case 0:
                // Drawing from 0 to n keeps the link on this section or an earlier one.
                lines << contentsLine(title(3), sectionId(below(n + 1)));
                break;
            case 1:
                lines << QString(3, Nbsp) + sectionId(below(n + 1)) + QString(2, Nbsp)
                             + title(3);
                break;
            case 2:
                lines << capitalised(word()) + QStringLiteral(": ") + word()
                             + QStringLiteral(", #") + sectionId(below(n + 1))
                             + QStringLiteral(", ") + word() + u';';
                break;
            case 3:
                lines << QString();
                break;
            case 4:
                lines << QStringLiteral("  - ") + prose(marks);
                break;
            default:
                lines << prose(marks);
            }
        }
        lines << QString() << NotebookText::RuleLine();
        int noMarks = MaxFootnotes; // footnotes carry no marks of their own
        // `marks` now counts the marks the body used, so each gets its footnote line, in the same
        // order.
        for (int i = 0; i < marks; ++i) {
            // Needs a name of its own: the view passed on the next line points at this variable.
            const QChar plain = NotebookText::FootnotePlains()[i];
            lines << NotebookText::FootnoteLineStart(QStringView(&plain, 1)) + prose(noMarks);
        }
        for (int i = 0; i < 5; ++i)
            lines << QString();
        // The join only separates lines; the extra line end closes the last one, so sections can
        // be appended directly.
        return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }

private:
    QRandomGenerator m_random;
};

} // namespace

QByteArray text(qint64 bytes, quint32 seed)
{
    Writer writer(seed);
    QByteArray result;
    // Leaves room for the opening and for the end of the last line, which may go past `bytes`.
    result.reserve(bytes + 64 * 1024);
    QStringList start;
    start << writer.address(QStringLiteral("0")) + QString(12, u' ')
                 + QString::fromUtf8(IntroTitle)
          << NotebookText::RuleLine();
    int marks = MaxFootnotes; // no footnotes in the first section
    for (int i = 0; i < 5; ++i)
        start << writer.prose(marks);
    start << QString() << writer.address(QStringLiteral("1")) + QStringLiteral(" Obsah")
          << NotebookText::RuleLine();
    // The list always names sections "2" to "3.10.3", however small `bytes` is.
    for (int i = 0; i < 120; ++i)
        start << writer.contentsLine(writer.title(2), writer.sectionId(i));
    start << QString() << QString();
    // Written whole before any size check, so a small `bytes` still yields the full opening.
    result += start.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    for (int n = 0; result.size() < bytes; ++n) {
        // Converted before measuring, since the size is in UTF-8 bytes and accented letters take
        // more than one.
        const QByteArray section = writer.section(n).toUtf8();
        if (result.size() + section.size() <= bytes) {
            result += section;
            continue;
        }
        // The last section is cut at the line end that reaches the size.
        const qsizetype end = section.indexOf("\r\n", bytes - result.size());
        // With 100 bytes wanting and the next line end at 130, 132 bytes are added. When no line
        // end is found from there on, the whole section goes in, which also passes the size, so
        // the loop ends.
        result += section.first(end < 0 ? section.size() : end + 2);
    }
    return result;
}

QByteArray tree(int nodes, quint32 seed)
{
    Writer writer(seed);
    QList<int> counters; // the numbering at each level down to the current node
    QString file;
    for (int i = 0; i < nodes; ++i) {
        int level = 0;
        if (!counters.isEmpty()) {
            const int deepest = int(counters.size()) - 1;
            // Of ten moves, 0 to 2 go one level deeper, up to 3 to 7 stay for a sibling, and 8 and
            // 9 pick any level down to the current one. At the sixth level, 0 to 2 fall through to
            // a sibling.
            const int move = writer.below(10);
            if (move < 3 && deepest < 5)
                level = deepest + 1;
            else if (move < 8)
                level = deepest;
            else
                level = writer.below(deepest + 1);
        }
        // Shrinking forgets the deeper numbers, and a new level starts at 0 before the increment:
        // from 2.3.1, a node at level 1 becomes 2.4, and a child of that 2.4.1.
        counters.resize(level + 1);
        ++counters[level];
        QStringList id;
        for (int counter : std::as_const(counters))
            id << QString::number(counter);
        file += QString(level, u'\t') + writer.title(3) + QStringLiteral(":#")
            + writer.address(id.join(u'.')) + QStringLiteral("\r\n");
    }
    return file.toUtf8();
}

} // namespace NotebookGenerator
