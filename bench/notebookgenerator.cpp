#include "notebookgenerator.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace NotebookGenerator {

namespace {

constexpr QChar Nbsp(0x00A0);
constexpr QChar Macron(0x00AF);
constexpr QChar SectionSign(0x00A7);
// Superscript footnote marks for a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p in order.
constexpr char16_t FootnoteMarks[] = u"\u1D43\u1D47\u1D9C\u1D48\u1D49\u1DA0\u1D4D\u02B0"
                                     u"\u1DA6\u02B2\u1D4F\u02E1\u1D50\u207F\u1D52\u1D56";
constexpr int RuleLength = 42;
constexpr int ContentsColumn = 40;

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

    int below(int n) { return int(m_random.bounded(quint32(n))); }
    bool chance(int percent) { return below(100) < percent; }
    const QString &word() { return words().at(below(int(words().size()))); }

    QString capitalised(QString text)
    {
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        return text;
    }

    QString title(int maxWords)
    {
        QString result = capitalised(word());
        for (int i = below(maxWords); i > 0; --i)
            result += u' ' + word();
        return result;
    }

    // One line of prose; footnote marks are taken in order from `marks`.
    QString prose(int &marks)
    {
        QString line;
        const int length = 30 + below(170);
        bool sentenceStart = true;
        while (line.size() < length) {
            if (!line.isEmpty())
                line += chance(8) ? Nbsp : QChar(u' ');
            line += sentenceStart ? capitalised(word()) : word();
            sentenceStart = chance(12);
            if (sentenceStart)
                line += u'.';
            if (marks < 16 && chance(2))
                line += QChar(FootnoteMarks[marks++]);
        }
        if (!line.endsWith(u'.'))
            line += u'.';
        return line;
    }

    QString address(const QString &id) const
    {
        return QString(SectionSign) + QString(3, Nbsp) + id;
    }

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
        lines << header << QString(RuleLength, Macron);
        int marks = 0;
        const int body = 3 + below(20);
        for (int i = 0; i < body; ++i) {
            switch (below(12)) {
            case 0:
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
        lines << QString() << QString(RuleLength, Macron);
        static const QString plain = QStringLiteral("abcdefghijklmnop");
        int noMarks = 16; // footnotes carry no marks of their own
        for (int i = 0; i < marks; ++i)
            lines << QString(2, Nbsp) + plain[i] + u')' + QString(2, Nbsp) + prose(noMarks);
        for (int i = 0; i < 5; ++i)
            lines << QString();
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
    result.reserve(bytes + 64 * 1024);
    QStringList start;
    start << writer.address(QStringLiteral("0")) + QString(12, u' ')
                 + QString::fromUtf8("Stručne o programe")
          << QString(RuleLength, Macron);
    int marks = 16; // no footnotes in the first section
    for (int i = 0; i < 5; ++i)
        start << writer.prose(marks);
    start << QString() << writer.address(QStringLiteral("1")) + QStringLiteral(" Obsah")
          << QString(RuleLength, Macron);
    for (int i = 0; i < 120; ++i)
        start << writer.contentsLine(writer.title(2), writer.sectionId(i));
    start << QString() << QString();
    result += start.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    for (int n = 0; result.size() < bytes; ++n) {
        const QByteArray section = writer.section(n).toUtf8();
        if (result.size() + section.size() <= bytes) {
            result += section;
            continue;
        }
        // The last section is cut at the line end that reaches the size.
        const qsizetype end = section.indexOf("\r\n", bytes - result.size());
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
            const int move = writer.below(10);
            if (move < 3 && deepest < 5)
                level = deepest + 1;
            else if (move < 8)
                level = deepest;
            else
                level = writer.below(deepest + 1);
        }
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
