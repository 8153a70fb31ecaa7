/*
 * Holds the built-in notebook's text, tree, read-only lines, icon and read-me against fixed tables
 * and layout rules. initTestCase() runs first and fills the shared lists of lines, header
 * positions, addresses and decoded tree nodes, which the later tests only read. Tests of structure
 * compare these lists with the tables by position, so the order of sections and nodes matters.
 * Tests of links look their targets up among the collected addresses or tree captions. Table text
 * goes through nb() before it is compared, so a hard space and an ordinary one count as different.
 */
#include "storage/defaultnotebook.h"
#include "storage/textfile.h"
#include "storage/treefile.h"
#include "text/notebooktext.h"
#include "tree/link.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>

// The built-in notebook is the manual every user reads first and the data every link of the
// program is tried on: these tests check its structure, not its prose.

namespace {

using namespace NotebookText;

const QString headerPrefix = HeaderPrefix.toString();
const QString rule = RuleLine();
const QString crlf = QStringLiteral("\r\n");

// Tables below write NBSP as a middle dot so that they stay readable.
QString nb(QString s)
{
    // The string is taken by value, so the caller's copy keeps its dots. "Nová·poznámka" then
    // equals only a caption with a hard space, while "Ostatné poznámky" asks for an ordinary one.
    return s.replace(QChar(0x00B7), Nbsp);
}

// A footnote mark other than the asterisk, which also stands in key names and bullets.
bool isLetterMark(QChar c)
{
    // PlainForMark() gives a null character for anything that is not a mark, and that is what ends
    // a run of marks in footnoteMarksLeadToFootnotes().
    return c != u'*' && !PlainForMark(c).isNull();
}

// A tree node with its text both parsed by LinkCodec and taken apart by hand, so that the tests
// can tell a full identifier from one the parser has shortened.
struct Node
{
    int level = 0;
    QString text;
    TLink link;
    QString anchor; // as written, before a link cuts it at "(" and the like
    // True when the text carries both the "|iEmpty|tDefault" options and the closing ":>"; one
    // without the other counts as the short form.
    bool longForm = false;
};

// A node of the default tree: caption ["|iEmpty|tDefault"] ":#" anchor [":>"].
Node decodeNode(const TreeFile::Node &read)
{
    Node node;
    node.level = read.level;
    node.text = read.text;
    node.link = LinkCodec::ParseLink(read.text);
    node.longForm = read.text.contains(QStringLiteral("|iEmpty|tDefault:#"))
        && read.text.endsWith(QStringLiteral(":>"));
    // Everything after the first ":#" is kept. For "O·programe|iEmpty|tDefault:#§···0:>" that is
    // "§···0:>", and dropping the two closing characters leaves "§···0".
    node.anchor = read.text.section(QStringLiteral(":#"), 1);
    if (node.longForm)
        node.anchor.chop(2);
    return node;
}

// The expected tree: the outline of named items, then the letter groups of the glossary
// ("caption=identifier" where they differ, "!" for the long form, "F=" for an empty id).
const char *const expectedOutline =
    "- O·programe → 0 (long, expanded)\n"
    "  - Obsah → 1 (long)\n"
    "  - Manuál → F1 (short, expanded)\n"
    "    - Klávesové skratky → F1.1 (short, expanded)\n"
    "      - Navigácia·v·texte → F1.1.1 (long)\n"
    "      - Výber·textu → F1.1.2 (long)\n"
    "      - Editovanie·textu → F1.1.3 (long)\n"
    "      - Vyhľadávanie → F1.1.4 (short)\n"
    "      - Zobrazenie → F1.1.5 (short)\n"
    "      - Navigácia·v·dokumente → F1.1.6 (short)\n"
    "    - Typografické pravidlá → F1.2 (long, expanded)\n"
    "      - Členenie textu → F1.2.1 (short)\n"
    "      - Hlavička·poznámky → F1.2.2 (short)\n"
    "      - Adresa·fragmentu → F1.2.3 (short)\n"
    "      - Identifikátor·fragmentu → F1.2.4 (long)\n"
    "      - Odkaz·na·adresu·fragmentu → F1.2.5 (long)\n"
    "      - Odkaz·na·Id·fragmentu → F1.2.6 (long)\n"
    "      - Zoznam odkazov v riadku → F1.2.7 (short)\n"
    "      - Zoznam·odkazov → F1.2.8 (long)\n"
    "      - Poznámky·pod·čiarou → F1.2.9 (long)\n"
    "      - Odkaz na poznámku pod čiarou → F1.2.10 (short)\n"
    "      - Zvýrazňovanie dôležitých častí textu → F1.2.11 (short)\n"
    "      - Výpočet·bodov → F1.2.12 (short)\n"
    "    - Slovníček pojmov → F1.3 (short, expanded)\n"
    "  - Ako·na·to → 3 (short, expanded)\n"
    "    - Nová·poznámka → 3.1 (long)\n"
    "    - Nová·položka·do·nav.·stromu → 3.2 (long)\n"
    "    - Pevná·medzera → 3.3 (short)\n"
    "    - Výpočet·bodov → 3.4 (short)\n"
    "  - O verzii → Version (long)\n"
    "  - Licencia → License (long)\n"
    "- Poznámky → 2 (long, expanded)\n"
    "  - Kontakty → 2.1 (short)\n"
    "  - Ostatné poznámky → 2.2 (short)\n"
    "  - Súbory → 2.3 (short)\n"
    "  - Nástroje → 2.4 (long, expanded)\n"
    "    - Príslušenstvo·MS·Window → 2.4.1 (short)\n"
    "    - Na prácu s pdf → 2.4.2 (short)\n"
    "  - Web → 2.5 (long, expanded)\n"
    "    - Slovníky → 2.5.3 (short)\n"
    "    - Hypertext → 2.5.2 (short)\n"
    "    - Typografické·pravidlá → 2.5.1 (short)\n"
    "    - Editory prostého textu → 2.5.4 (short)\n"
    "    - Fonty → 2.5.5 (short)\n";

// Each line is one letter node with its children, expanded by treeNodes(). "F=" means caption F
// with no identifier. "Obsah·=Obsah!" means a caption ending in a hard space, the identifier
// "Obsah" and the long form. "C:" has no entries, so its node has no children and must not be
// expanded.
const char *const expectedLetters =
    "A: Adresa, Adresovanie, Anchor, Atribút\n"
    "B: Backup, Bodka, Bodkočiarka\n"
    "C:\n"
    "Č: Čistý·text, Členenie·textu\n"
    "D: Dokument, Dvojbodka, Dvojklik\n"
    "E: Editovanie·zoznamu, Emailová·adresa, Elipsa\n"
    "F=: Font, Formátovaný·text, Fragment\n"
    "G=: Graficky, Grafický\n"
    "H: História, Hlavička·poznámky, Holý·text, Hyperlink, Hypertext, Hypertextový·editor\n"
    "Ch: Chránený·text\n"
    "I: Identifikátor·fragmentu, Identifikátor·poznámky, Interpunkčné·znamienko\n"
    "K: Klávesové·skratky, Kódovanie, Kotva\n"
    "L: Link\n"
    "M: Manuál, Medzera, Metadáta, Mriežka·(#)\n"
    "N: Načítať·Notepad, Nadpis, Navigačný·strom, Názov, Názov·odkazu, Notepad\n"
    "O: Obsah·=Obsah!, Oddiel, Odkaz, Odsek\n"
    "P: Paragraf, Pevná·medzera, Plain·text, Pododdiel, Potiahni·a·pusť, Poznámka, "
    "Poznámka·pod·čiarou, Priečinok, Prostý·text\n"
    "R: Reťazec\n"
    "S: Tarn, Tarn·-·Notepad, Slovníček·pojmov, Slovníky, Slovo, Softvér, "
    "Stromová·štruktúra·adresárov, Syntax, Súbory\n"
    "Š: Špeciálne·znaky\n"
    "T: Tematický·celok, Textový·procesor, Typografické·pravidlá, Typ·súboru\n"
    "U: Uložiť·Notepad, URI, URL, URN\n"
    "V: Výpočet·bodov!, Výpustka\n"
    "W: Webová·adresa, Wysiwyg·editor\n"
    "Z: Zalomenie·riadkov, Zakázané·znaky, Značky, Znak, Znovu·načítať, Zoznam, "
    "Zoznam·názvov, Zvláštne·znaky\n";

// 87 glossary sections follow the manual, in this order, each with no title.
const char *const expectedGlossary =
    "Adresa, Adresovanie, Anchor, Atribút, Backup, Bodka, Bodkočiarka, C, Čistý·text, "
    "Členenie·textu, Dokument, Dvojbodka, Dvojklik, Editovanie·zoznamu, Elipsa, "
    "Emailová·adresa, Font, Formátovaný·text, Fragment, Graficky, Grafický, História, "
    "Hlavička·poznámky, Holý·text, Hyperlink, Hypertext, Hypertextový·editor, Chránený·text, "
    "Identifikátor·fragmentu, Identifikátor·poznámky, Interpunkčné·znamienko, "
    "Klávesové·skratky, Kódovanie, Kotva, Link, Manuál, Medzera, Metadáta, Mriežka·(#), "
    "Načítať·Notepad, Nadpis, Navigačný·strom, Názov·odkazu, Notepad, Obsah, Oddiel, Odkaz, "
    "Odsek, Paragraf, Pevná·medzera, Plain·text, Pododdiel, Potiahni·a·pusť, Poznámka, "
    "Poznámka·pod·čiarou, Priečinok, Prostý·text, Reťazec, Tarn, Tarn·-·Notepad, Slovníky, "
    "Slovo, Softvér, Stromová·štruktúra·adresárov, Syntax, Súbory, Špeciálne·znaky, "
    "Tematický·celok, Textový·procesor, Typografické·pravidlá, Typ·súboru, Uložiť·Notepad, "
    "URI, URL, URN, Výpočet·bodov, Výpustka, Webová·adresa, Wysiwyg·editor, Zakázané·znaky, "
    "Zalomenie·riadkov, Značky, Znak, Znovu·načítať, Zoznam, Zoznam·názvov, Zvláštne·znaky";

} // namespace

class TestDefaultNotebook : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot before the others, and if it fails none of them run, so they can
    // rely on the lists being filled.
    void initTestCase();
    void fileFormats();
    void filesReadBackUnchanged();
    void sections_data();
    void sections();
    void glossarySections();
    void sectionLayout();
    void addressesStandOnlyInHeadersAndFragments();
    void contents_data();
    void contents();
    void treeNodes();
    void treeLinksResolve();
    void linksInTextResolve();
    void nameLinksNameTreeItems();
    void footnoteMarksLeadToFootnotes();
    void readOnlyText();
    void icon();
    void readMe();

private:
    bool addressExists(const QString &address, bool prefixAllowed) const;
    int headerLine(const QString &identifier) const;

    QStringList m_lines;
    QStringList m_readOnly;
    // Indexes into m_lines in ascending order, for the editable text only. The position in this
    // list is the section's number in the text, which sections() and glossarySections() use.
    QList<int> m_headers;
    QStringList m_addresses; // header and fragment addresses of both texts
    // In file order, parents before children, so an index here is also the index that
    // expandedNodes() speaks of.
    QList<Node> m_nodes;
};

void TestDefaultNotebook::initTestCase()
{
    // Splitting keeps empty parts: text that begins and ends with CR LF gives an empty first and
    // last item, and later line numbers count from that first empty one.
    m_lines = QString::fromUtf8(DefaultNotebook::text()).split(crlf);
    m_readOnly = DefaultNotebook::readOnlyLines();
    QVERIFY(m_lines.size() > 1);
    QVERIFY(!m_readOnly.isEmpty());

    // Captures an address in round brackets without the brackets: "(§···F1.3)" gives "§···F1.3".
    // It ends at the first closing bracket.
    static const QRegularExpression fragment(QStringLiteral("\\((") + headerPrefix
                                             + QStringLiteral("[^)]*)\\)"));
    // The loop goes over pointers so that the body can tell by comparing them which text it is in.
    // Both texts give addresses, but only the editable one gives header positions, because
    // m_headers indexes m_lines alone.
    for (const QStringList *lines : {&m_readOnly, &m_lines}) {
        for (int i = 0; i < lines->size(); ++i) {
            const QString &line = lines->at(i);
            if (IsHeaderLine(line)) {
                m_addresses.append(SectionAddress(line));
                if (lines == &m_lines)
                    m_headers.append(i);
            }
            // Header lines are searched too: the header of "Slovníček·pojmov" carries the fragment
            // address of F1.3 in place of a title.
            auto it = fragment.globalMatch(line);
            while (it.hasNext())
                m_addresses.append(it.next().captured(1));
        }
    }

    // The nodes come from the program's own parser; an empty error string means that it read the
    // tree to the end.
    const TreeFile::ReadResult tree = TreeFile::ParseTree(DefaultNotebook::tree());
    QCOMPARE(tree.error, QString());
    for (const TreeFile::Node &node : tree.nodes)
        m_nodes.append(decodeNode(node));
}

// Looks for an address among those of both texts, ignoring case. With prefixAllowed a known
// address may also go on after the given one, as "§···Mriežka·(#)" does after "§···Mriežka";
// callers allow this only for links the parser has cut.
bool TestDefaultNotebook::addressExists(const QString &address, bool prefixAllowed) const
{
    for (const QString &known : m_addresses) {
        if (known.compare(address, Qt::CaseInsensitive) == 0)
            return true;
        if (prefixAllowed && known.startsWith(address, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int TestDefaultNotebook::headerLine(const QString &identifier) const
{
    for (int line : m_headers) {
        if (SectionIdentifier(m_lines.at(line)) == identifier)
            return line;
    }
    return -1;
}

void TestDefaultNotebook::fileFormats()
{
    for (const QByteArray &bytes : {DefaultNotebook::text(), DefaultNotebook::tree(),
                                    DefaultNotebook::readMe()}) {
        // The files carry no UTF-8 byte order mark.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        // QString::fromUtf8() would quietly put replacement characters in place of bad bytes. The
        // decoder remembers them, so hasError() has to be asked after decode().
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder.decode(bytes);
        QVERIFY(!decoder.hasError());
        // Line breaks are CR LF only.
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        // Together the two counts rule out stray breaks: "\r\n\n" has two LF but one CR LF, and
        // "\r\r\n" has two CR but one CR LF.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        // The visible hard space is a display form; stored text holds only NBSP.
        QVERIFY(!decoded.contains(VisibleHardSpace));
    }
    // The number of items after splitting, one more than the number of CR LF pairs, so the empty
    // item behind the last break is included.
    QCOMPARE(m_lines.size(), 4237);
    QCOMPARE(m_lines.first(), QString());
    QCOMPARE(m_lines.last(), QString()); // the file ends with CR LF
    // The 24 sections listed in sections_data() and the 87 of the glossary.
    QCOMPARE(m_headers.size(), 111);
    QCOMPARE(m_headers.first(), 1);
}

void TestDefaultNotebook::filesReadBackUnchanged()
{
    // A notebook opened and saved without changes keeps the default files byte for byte.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TextFile::ReadResult text = TextFile::DecodeText(DefaultNotebook::text());
    QCOMPARE(text.encoding, QString(TextFile::Utf8Encoding));
    const QString textFile = dir.filePath(QStringLiteral("Notepad.text"));
    // WriteTextFile() reports failure as a message, so an empty string is the success value.
    QCOMPARE(TextFile::WriteTextFile(textFile, text.text), QString());
    QFile written(textFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Raw bytes are compared, which covers encoding, line breaks and the end of the file at once.
    QCOMPARE(written.readAll(), DefaultNotebook::text());

    QList<TreeFile::Node> nodes;
    // Nodes are rebuilt from level and untouched text. The parsed link would not do here, since
    // its anchor can be shorter than what was written.
    for (const Node &node : std::as_const(m_nodes))
        nodes.append({node.level, node.text});
    QCOMPARE(TreeFile::SerializeTree(nodes), DefaultNotebook::tree());
}

void TestDefaultNotebook::sections_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("spaces");
    QTest::addColumn<int>("length");

    const struct { const char *id, *title; int spaces, length; } table[] = {
        {"0", "Stručne o programe", 12, 30}, {"1", "O b s a h", 12, 77},
        {"2", "Poznámkový blok (Notepad)", 1, 39}, {"2.1", "Kontakty", 1, 21},
        {"2.2", "Ostatné poznámky", 1, 10}, {"2.3", "Súbory", 1, 27},
        {"2.4", "Nástroje (Tools)", 1, 26}, {"2.4.1", "Príslušenstvo·MS·Window", 1, 32},
        {"2.4.2", "Na prácu s pdf", 1, 13}, {"2.5", "Web", 1, 19},
        {"2.5.1", "Typografické·pravidlá", 1, 38}, {"2.5.2", "Hypertext", 1, 18},
        {"2.5.3", "Slovníky", 1, 36}, {"2.5.4", "Editory prostého textu", 1, 30},
        {"2.5.5", "Fonty", 1, 24}, {"3", "Ako na to", 1, 32},
        {"3.1", "Nová poznámka", 1, 47},
        {"3.2", "Nová·položka·do·navigačného·stromu", 1, 44},
        {"3.3", "Pevná·medzera", 1, 19}, {"3.4", "Výpočet·bodov", 1, 79},
        {"F1", "Manuál", 1, 27}, {"F1.1", "Klávesové skratky", 1, 103},
        {"F1.2", "Typografické pravidlá", 1, 311},
        {"Slovníček·pojmov", "(§···F1.3)", 29, 43},
    };
    int order = 0;
    // The running number makes each tag unique and tells sections() which header to look at, so a
    // row added or moved here shifts the rows below it.
    for (const auto &row : table) {
        QTest::addRow("%d %s", order++, row.id)
            << nb(QString::fromUtf8(row.id)) << nb(QString::fromUtf8(row.title)) << row.spaces
            << row.length;
    }
}

void TestDefaultNotebook::sections()
{
    QFETCH(QString, identifier);
    QFETCH(QString, title);
    QFETCH(int, spaces);
    QFETCH(int, length);

    // Rows are in text order: the data tag starts with the section's position.
    const int order = QString::fromLatin1(QTest::currentDataTag()).section(u' ', 0, 0).toInt();
    // The length is measured to the following header, so one must exist. For the last row, number
    // 23, it is the first glossary header.
    QVERIFY(order + 1 < m_headers.size());
    const int line = m_headers.at(order);
    // The complete line is compared, so a wrong number of spaces or anything after the title fails
    // as well.
    QCOMPARE(m_lines.at(line), headerPrefix + identifier + QString(spaces, u' ') + title);
    QCOMPARE(m_headers.at(order + 1) - line, length);
}

void TestDefaultNotebook::glossarySections()
{
    // Names are parted by a comma and an ordinary space; the spaces inside them are hard ones and
    // stay whole.
    const QStringList glossary =
        nb(QString::fromUtf8(expectedGlossary)).split(QStringLiteral(", "));
    QCOMPARE(glossary.size(), 87);
    // Glossary headers begin at position 24, right behind the rows 0 to 23 of sections_data().
    // Adding a section to the manual means changing this number in both places in this test.
    QCOMPARE(m_headers.size(), 24 + glossary.size());
    for (int i = 0; i < glossary.size(); ++i)
        QCOMPARE(m_lines.at(m_headers.at(24 + i)), headerPrefix + glossary.at(i));
}

// Checks the frame around each section: a rule under the header, then the body, an empty line, the
// closing rule, any footnotes and five empty lines. The lower part is read from the bottom up,
// because the length of the body is not fixed.
void TestDefaultNotebook::sectionLayout()
{
    static const QRegularExpression footnoteLine(
        QStringLiteral(u"^\u00A0\u00A0[^\u00A0)]+\\)\u00A0\u00A0\\S"));
    // Ties the pattern to FootnoteLineStart(), so a change in the way footnote lines begin shows
    // here and not as a puzzling failure in some section.
    QVERIFY(footnoteLine.match(FootnoteLineStart(u"ab") + u'x').hasMatch());
    for (int h = 0; h < m_headers.size(); ++h) {
        const int first = m_headers.at(h);
        // The last section has no header after it and runs to the end of the list. One of its five
        // empty lines is then the empty item behind the final CR LF.
        const int end = h + 1 < m_headers.size() ? m_headers.at(h + 1) : m_lines.size();
        const QString where = m_lines.at(first);
        QVERIFY2(m_lines.at(first + 1) == rule, qPrintable(where));
        for (int i = end - 5; i < end; ++i)
            QVERIFY2(m_lines.at(i).isEmpty(), qPrintable(where));
        // Above the five empty lines: footnote lines (wrapped ones go on indented), then
        // the closing rule after an empty line.
        int i = end - 6;
        // Stops at the rule under the header at the latest, so a section without a closing rule
        // ends the loop with i at first + 1 and fails the check below.
        while (i > first + 1 && m_lines.at(i) != rule) {
            QVERIFY2(footnoteLine.match(m_lines.at(i)).hasMatch()
                         || m_lines.at(i).startsWith(QStringLiteral("      ")),
                     qPrintable(where + QStringLiteral(" / ") + m_lines.at(i)));
            --i;
        }
        // The closing rule has to be a different line from the one under the header, with at least
        // the empty line between the two.
        QVERIFY2(i > first + 2 && m_lines.at(i - 1).isEmpty(), qPrintable(where));
    }
}

void TestDefaultNotebook::addressesStandOnlyInHeadersAndFragments()
{
    // A link is found by searching the text for its address; a stray address in running
    // text would catch links meant for the header.
    for (const QStringList *lines : {&m_readOnly, &m_lines}) {
        for (const QString &line : *lines) {
            // Searching on from at + 1 finds further addresses on the same line, so each one is
            // checked and not just the first.
            for (int at = line.indexOf(headerPrefix); at >= 0;
                 at = line.indexOf(headerPrefix, at + 1)) {
                // The test for position 0 has to come first, as it keeps at(at - 1) from reading
                // before the line. A missing closing bracket gives -1, which is not greater than
                // at, and fails.
                QVERIFY2(at == 0 || (line.at(at - 1) == u'(' && line.indexOf(u')', at) > at),
                         qPrintable(line));
            }
        }
    }
}

void TestDefaultNotebook::contents_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("identifier");

    // Entries read "depth:caption→identifier" and are parted by semicolons, so a caption here can
    // hold neither a semicolon nor an arrow. "2:Kontakty→2.1" gives depth 2, caption "Kontakty"
    // and identifier "2.1", which is also the row's tag.
    const char *const table =
        "1:O·programe→0;2:O·verzii→Version;2:Licencia→License;1:Obsah→1;1:Poznámky→2;"
        "2:Kontakty→2.1;2:Ostatné·poznámky→2.2;2:Súbory→2.3;2:Nástroje→2.4;"
        "3:Príslušenstvo·MS·Window→2.4.1;3:Na·prácu·s·pdf→2.4.2;2:Web→2.5;"
        "3:Typografické pravidlá→2.5.1;3:Hypertext→2.5.2;3:Slovníky→2.5.3;1:Ako·na·to→3;"
        "2:Nová·poznámka→3.1;2:Nová·položka·do·nav.·stromu→3.2;2:Pevná·medzera→3.3;"
        "2:Výpočet·bodov→3.4;1:Manuál→F1;2:Klávesové·skratky→F1.1;"
        "3:Navigácia·v·texte→F1.1.1;3:Výber·textu→F1.1.2;3:Editovanie·textu→F1.1.3;"
        "3:Vyhľadávanie→F1.1.4;3:Zobrazenie→F1.1.5;3:Navigácia·v·dokumente→F1.1.6;"
        "2:Typografické·pravidlá→F1.2;3:Členenie·textu→F1.2.1;3:Hlavička·poznámky→F1.2.2;"
        "3:Adresa·fragmentu→F1.2.3;3:Identifikátor·fragmentu→F1.2.4;"
        "3:Odkaz·na·adresu·fragmentu→F1.2.5;3:Odkaz·na·Id·fragmentu→F1.2.6;"
        "3:Zoznam·odkazov·v·riadku→F1.2.7;3:Zoznam·odkazov→F1.2.8;"
        "3:Poznámky·pod·čiarou→F1.2.9;3:Odkaz·na·poznámku·pod·čiarou→F1.2.10;"
        "3:Zvýrazňovanie·dôležitého·textu→F1.2.11;3:Výpočet·bodov→F1.2.12;"
        "2:Slovníček·pojmov→F1.3";
    const QStringList entries = nb(QString::fromUtf8(table)).split(u';');
    // Must equal the number of lines that contents() takes from the contents section.
    QCOMPARE(entries.size(), 42);
    for (const QString &entry : entries) {
        const QString caption = entry.section(u':', 1).section(QStringLiteral("→"), 0, 0);
        QTest::newRow(qPrintable(entry.section(QStringLiteral("→"), 1)))
            << entry.section(u':', 0, 0).toInt() << caption
            << entry.section(QStringLiteral("→"), 1);
    }
}

void TestDefaultNotebook::contents()
{
    QFETCH(int, depth);
    QFETCH(QString, caption);
    QFETCH(QString, identifier);

    const int header = headerLine(QStringLiteral("1"));
    QVERIFY(header > 0);
    const QStringList lines = m_lines.mid(header + 2, 42);
    // Looks for the line by its target, so the order of the lines is not compared. The ":#" in the
    // search keeps "2.1" from matching a line that ends in ":#F1.2.1". If nothing is found the
    // index equals the size of the list, which the next check catches.
    const int index = std::find_if(lines.cbegin(), lines.cend(), [&](const QString &line) {
        return line.endsWith(QStringLiteral(":#") + identifier);
    }) - lines.cbegin();
    QVERIFY2(index < lines.size(), "no contents line leads there");
    const QString line = lines.at(index);

    // The caption is matched lazily and ends only where nothing but dots is left before ":#". The
    // full stop inside "nav.·stromu" therefore stays in the caption.
    static const QRegularExpression shape(QStringLiteral("^( *)(\\S.*?)\\.+:#(\\S+)$"));
    const QRegularExpressionMatch m = shape.match(line);
    QVERIFY2(m.hasMatch(), qPrintable(line));
    QCOMPARE(m.captured(1).size(), 2 * depth);
    QCOMPARE(m.captured(2), caption);
    // Dots fill each line up to a common column: "Obsah" at depth 1 has 2 spaces, 5 letters and 35
    // dots, which makes 42.
    QCOMPARE(line.indexOf(QStringLiteral(":#")), 42);
    // The target may be a header or a fragment in either text; "Version" and "License" are found
    // only because the read-only lines were collected too.
    QVERIFY2(addressExists(headerPrefix + identifier, false), qPrintable(identifier));
}

// Builds the complete expected tree from the two tables as one flat list in file order, then
// compares it with the parsed nodes index by index. A missing or extra node is caught by the size
// checks before that.
void TestDefaultNotebook::treeNodes()
{
    struct Expected { int level; QString caption, identifier; bool longForm, expanded; };
    QList<Expected> expected;
    static const QRegularExpression item(
        QStringLiteral("^( *)- (.+) → (\\S+) \\((long|short)(, expanded)?\\)$"));
    const QStringList outline =
        nb(QString::fromUtf8(expectedOutline)).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : outline) {
        const QRegularExpressionMatch m = item.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        // Two spaces of indent make one level. The fifth group is absent in items that are not
        // expanded, and its captured length is then not above zero.
        expected.append({int(m.captured(1).size() / 2), m.captured(2), m.captured(3),
                         m.captured(4) == QStringLiteral("long"), m.capturedLength(5) > 0});
        // The letter groups are children of the glossary node, so they have to be added right
        // behind it, before the next outline item, to keep the file order.
        if (m.captured(3) != QStringLiteral("F1.3"))
            continue;
        const QStringList letters =
            nb(QString::fromUtf8(expectedLetters)).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &group : letters) {
            QString letter = group.section(u':', 0, 0);
            const bool emptyId = letter.endsWith(u'=');
            if (emptyId)
                letter.chop(1);
            const QString entries = group.section(u':', 1).trimmed();
            // The glossary node is at level 2, which puts letters at 3 and their entries at 4. A
            // letter is expected to be expanded exactly when it has entries.
            expected.append({3, letter, emptyId ? QString() : letter, false, !entries.isEmpty()});
            const QStringList list =
                entries.isEmpty() ? QStringList() : entries.split(QStringLiteral(", "));
            for (QString entry : list) {
                // The "!" has to go before the entry is split at "=", or "Obsah·=Obsah!" would
                // give the identifier "Obsah!" in place of "Obsah".
                const bool longForm = entry.endsWith(u'!');
                if (longForm)
                    entry.chop(1);
                const QString caption = entry.section(u'=', 0, 0);
                const QString id = entry.contains(u'=') ? entry.section(u'=', 1) : caption;
                expected.append({4, caption, id, longForm, false});
            }
        }
    }
    // 44 outline items, 25 letters and 88 entries. A change in either table has to be matched
    // here.
    QCOMPARE(expected.size(), 157);
    QCOMPARE(m_nodes.size(), expected.size());

    const QList<int> expanded = DefaultNotebook::expandedNodes();
    int roots = 0;
    for (int i = 0; i < m_nodes.size(); ++i) {
        const Node &node = m_nodes.at(i);
        const Expected &want = expected.at(i);
        const QByteArray where = QByteArray::number(i) + ' ' + want.caption.toUtf8();
        QVERIFY2(node.level == want.level, where);
        QVERIFY2(node.link.Caption == want.caption, where);
        // Compares the anchor as written, since the parser's own may be cut. A letter with an
        // empty identifier must have the bare header prefix.
        QVERIFY2(node.anchor == headerPrefix + want.identifier, where);
        QVERIFY2(node.longForm == want.longForm, where);
        // Checks both directions: a node open without being marked expanded in the tables fails
        // just like one left closed.
        QVERIFY2(expanded.contains(i) == want.expanded, where);
        if (node.level == 0)
            ++roots;
    }
    QCOMPARE(roots, 2);

    // The exact opening lines every first start writes.
    const QByteArray opening = nb(QStringLiteral(
        "O·programe|iEmpty|tDefault:#§···0:>\r\n\tObsah|iEmpty|tDefault:#§···1:>\r\n"
        "\tManuál:#§···F1\r\n\t\tKlávesové skratky:#§···F1.1\r\n")).toUtf8();
    // Works on the raw bytes and so fixes what the parsed comparison does not see: one TAB for
    // each level, CR LF between nodes and the spelling of the options.
    QVERIFY(DefaultNotebook::tree().startsWith(opening));
}

void TestDefaultNotebook::treeLinksResolve()
{
    // The bars on both sides make the search match whole captions: without them "C" would also be
    // found inside "Ch", and other short captions could slip through as parts of the list.
    const QString bareLetters =
        QStringLiteral("|A|B|C|Č|D|E|F|G|H|Ch|I|K|L|M|N|O|P|R|S|Š|T|U|V|W|Z|");
    for (const Node &node : std::as_const(m_nodes)) {
        // Letter nodes group the glossary; "Názov" has no section of its own.
        if ((node.level == 3 && bareLetters.contains(u'|' + node.link.Caption + u'|'))
            || node.link.Caption == QStringLiteral("Názov"))
            continue;
        // A link whose identifier was cut (at "(" for instance) finds the first address
        // that begins with what is left.
        const bool cut = node.link.Anchor != node.anchor;
        // A shortened match is allowed only for cut anchors. Were it allowed for all, a link to
        // "§···F1.2.1" would still pass with that section gone, because "§···F1.2.10" begins the
        // same way.
        QVERIFY2(addressExists(node.link.Anchor, cut), qPrintable(node.text));
    }
}

void TestDefaultNotebook::linksInTextResolve()
{
    // Address links (":#" + identifier, in contents lines and running text) and identifier
    // links (three NBSPs, identifier, two NBSPs at the start of a line) of the manual must
    // lead somewhere. A trailing full stop ends a sentence, not the identifier.
    static const QRegularExpression addressLink(
        QStringLiteral(u":#([^ \t\u00A0,;=()\[][^ \t\u00A0,;=()]*)"));
    static const QRegularExpression identifierLink(
        QStringLiteral(u"^ *\u00A0{3}([^ \u00A0]+)\u00A0\u00A0"));
    int links = 0;
    for (const QString &line : std::as_const(m_lines)) {
        // One line can hold several address links but at most one identifier link, since that
        // pattern is tied to the start of the line.
        QStringList identifiers;
        for (auto it = addressLink.globalMatch(line); it.hasNext();)
            identifiers.append(it.next().captured(1));
        const QRegularExpressionMatch m = identifierLink.match(line);
        if (m.hasMatch())
            identifiers.append(m.captured(1));
        for (QString identifier : std::as_const(identifiers)) {
            // "F1.2." at the end of a sentence becomes "F1.2"; the loop also takes off a longer
            // row of dots.
            while (identifier.endsWith(u'.'))
                identifier.chop(1);
            QVERIFY2(addressExists(headerPrefix + identifier, false), qPrintable(line));
            ++links;
        }
    }
    // The contents section alone supplies 42 links, so the count must be higher to show that links
    // elsewhere in the text were recognised too.
    QVERIFY(links > 42);
}

// Checks links that go by name and not by address: the name has to be the caption of some tree
// node, compared in lower case on both sides.
void TestDefaultNotebook::nameLinksNameTreeItems()
{
    // See-also lines (TAB, "#", two NBSPs, a name) and the glossary index lines
    // ("A: Adresa, Adresovanie, …;") are followed as tree-item names.
    QStringList captions;
    for (const Node &node : std::as_const(m_nodes))
        captions.append(node.link.Caption.toLower());
    const QString seeAlso = QStringLiteral("\t#") + Nbsp + Nbsp;
    int names = 0;
    for (const QString &line : std::as_const(m_lines)) {
        if (line.startsWith(seeAlso)) {
            // The four characters skipped are the TAB, the "#" and the two hard spaces.
            QVERIFY2(captions.contains(line.mid(4).toLower()), qPrintable(line));
            ++names;
        }
    }
    const int index = headerLine(nb(QStringLiteral("Slovníček·pojmov")));
    QVERIFY(index > 0);
    // One or two characters for the letter, so that "Ch" fits as well, then the names up to the
    // closing semicolon.
    static const QRegularExpression group(QStringLiteral("^\\S{1,2}: (.*);$"));
    const int next = m_headers.indexOf(index) + 1;
    const int end = next < m_headers.size() ? m_headers.at(next) : m_lines.size();
    // Collects an index entry that is wrapped over several lines: "A: Adresa," and "Anchor;"
    // become "A: Adresa, Anchor;" before the pattern is tried.
    QString pending;
    for (int i = index + 2; i < end; ++i) {
        pending += (pending.isEmpty() ? QString() : QStringLiteral(" ")) + m_lines.at(i);
        // Reading goes on only while an entry has been opened by ": " and not yet closed by ";".
        // Other text, empty lines included, goes straight to the match, fails it and is dropped,
        // so it cannot stick to the front of the next entry.
        if (!pending.endsWith(u';') && !pending.isEmpty()
            && pending.contains(QStringLiteral(": ")))
            continue;
        const QRegularExpressionMatch m = group.match(pending);
        // Cleared before the early exit so that rejected text is not carried on. The match keeps
        // its own copy of the string, so captured(1) stays valid.
        pending.clear();
        if (!m.hasMatch())
            continue;
        const QStringList items = m.captured(1).split(QStringLiteral(", "));
        for (const QString &name : items) {
            QVERIFY2(captions.contains(name.toLower()), qPrintable(name));
            ++names;
        }
    }
    QVERIFY(names > 87);
}

void TestDefaultNotebook::footnoteMarksLeadToFootnotes()
{
    // Double-clicking a word that ends in marks searches on for the next footnote rule and
    // then for the footnote line; both must come before the next section.
    int found = 0;
    for (int h = 0; h < m_headers.size(); ++h) {
        const int end = h + 1 < m_headers.size() ? m_headers.at(h + 1) : m_lines.size();
        for (int i = m_headers.at(h); i < end; ++i) {
            const QString &line = m_lines.at(i);
            for (int at = 0; at < line.size(); ++at) {
                if (!isLetterMark(line.at(at)))
                    continue;
                QString id;
                // Neighbouring marks form one identifier: the marks for "a" and "b" side by side
                // ask for the footnote "ab". The loop leaves at on the first character that is not
                // a mark, so the outer step skips nothing of interest.
                while (at < line.size() && isLetterMark(line.at(at)))
                    id += PlainForMark(line.at(at++));
                const QString prefix = FootnoteLineStart(id);
                int r = i + 1;
                // The search starts below the line with the mark and stays within the section. If
                // there is no rule, r stops at end, f starts beyond it and the check below fails.
                while (r < end && !IsFootnoteRule(m_lines.at(r)))
                    ++r;
                int f = r + 1;
                // The start of a footnote line includes the closing bracket and the hard spaces
                // after it, so the mark "a" does not settle for the footnote "ab".
                while (f < end && !m_lines.at(f).startsWith(prefix))
                    ++f;
                QVERIFY2(f < end, qPrintable(line));
                ++found;
            }
        }
    }
    // Without a single mark the loops would pass having checked nothing.
    QVERIFY(found > 0);
}

// Fixes the read-only text line by line, since its two sections are expected at set positions:
// "Version" at index 101 and "License" at 164. A line added or removed in between shifts the
// indexes that follow.
void TestDefaultNotebook::readOnlyText()
{
    QCOMPARE(m_readOnly.size(), 191);
    for (int i = 0; i <= 100; ++i)
        QVERIFY(m_readOnly.at(i).isEmpty());
    QCOMPARE(m_readOnly.at(101), headerPrefix + QStringLiteral("Version"));
    QCOMPARE(m_readOnly.at(164), headerPrefix + QStringLiteral("License Licencia"));
    QVERIFY(m_readOnly.at(102).isEmpty() && m_readOnly.at(103).isEmpty());

    // The version box: 15 lines, indented by two spaces, 43 characters wide.
    const QStringList box = m_readOnly.mid(104, 15);
    QVERIFY(box.first().startsWith(QStringLiteral("  ╔")));
    QVERIFY(box.last().startsWith(QStringLiteral("  ╚")));
    bool versionLine = false;
    for (const QString &line : box) {
        // Each line must be 45 characters long, indent included, so that the right edge of the box
        // stays straight.
        QCOMPARE(line.size(), 2 + 43);
        QVERIFY(line.startsWith(QStringLiteral("  ")));
        versionLine = versionLine
            || line.contains(QStringLiteral("Verzia  1.0.1 (build 1) 28.10.2013"));
    }
    QVERIFY(versionLine);
    for (int i = 119; i <= 121; ++i)
        QVERIFY(m_readOnly.at(i).isEmpty());
    QCOMPARE(m_readOnly.at(122), QStringLiteral("Základné vlastnosti:"));
    for (int i = 159; i <= 163; ++i)
        QVERIFY(m_readOnly.at(i).isEmpty());
    QVERIFY(m_readOnly.at(165).isEmpty());
    // The last line with text; the three empty ones after it complete the 191.
    QVERIFY(!m_readOnly.at(187).isEmpty());
    for (int i = 188; i <= 190; ++i)
        QVERIFY(m_readOnly.at(i).isEmpty());

    // Only the two fixed sections live here, neither with a rule line.
    int headers = 0;
    for (const QString &line : std::as_const(m_readOnly))
        headers += IsHeaderLine(line) ? 1 : 0;
    QCOMPARE(headers, 2);
    QVERIFY(m_readOnly.at(102) != rule && m_readOnly.at(165) != rule);
}

void TestDefaultNotebook::icon()
{
    const QByteArray bytes = DefaultNotebook::icon();
    QCOMPARE(bytes.size(), 7990);
    // "BM" is the signature that opens a BMP file.
    QVERIFY(bytes.startsWith("BM"));
    QImage image;
    // Naming the format makes Qt read the bytes as BMP and not guess the type. Decoding also shows
    // that the data is a usable image, which size and signature alone do not.
    QVERIFY(image.loadFromData(bytes, "BMP"));
    QCOMPARE(image.size(), QSize(48, 48));
}

void TestDefaultNotebook::readMe()
{
    const QStringList lines = QString::fromUtf8(DefaultNotebook::readMe()).split(crlf);
    // Has to come before the fixed indexes below, as at() must not be called beyond the end of the
    // list.
    QVERIFY(lines.size() > 8);
    QCOMPARE(lines.at(0), QStringLiteral("Tarn - Notepad 1.0"));
    QCOMPARE(lines.at(1), rule);
    QVERIFY(lines.contains(QStringLiteral("Jednoduchý hypertextový editor poznámok.")));
    // The rule under the title is one of the two, which leaves exactly one more in the rest of the
    // text.
    QCOMPARE(lines.count(rule), 2);
    QCOMPARE(lines.last(), QString()); // the last line ends with CR LF
}

QTEST_MAIN(TestDefaultNotebook)
#include "tst_defaultnotebook.moc"
