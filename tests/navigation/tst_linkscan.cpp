/*
 * Checks how a notebook's text is read for links and where those links lead. Sections finds the
 * headers, ScanLinks lists the links line by line, and an AddressResolver built from text and
 * headers lets SectionOf turn a link into the index of a section. CheckTarget and IsFileOrAddress
 * judge the links that lead outside instead, and QuickJump ranks sections for a typed query. Small
 * cases run on a short fixture. The larger ones run on the built-in notebook and compare two
 * independent ways to the same answer, such as the scan against a click on each word, with minimum
 * counts so that an empty result cannot pass.
 */
#include "navigation/linkscan.h"
#include "navigation/quickjump.h"
#include "storage/defaultnotebook.h"
#include "storage/notebookfiles.h"
#include "storage/textfile.h"
#include "storage/treefile.h"
#include "text/textutils.h"
#include "tree/link.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <set>
#include <QTemporaryDir>
#include <QTest>

using namespace LinkScan;

namespace {
const QString nbsp = QStringLiteral(u"\u00A0");
constexpr QChar Nbsp = u'\u00A0';
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
// A tree item as stored: caption "Obsah", an icon and a node type, then an anchor that is the full
// address of section 1.
const QString obsahNode = QStringLiteral(u"Obsah|iEmpty|tDefault:#\u00A7\u00A0\u00A0\u00A01:>");

// Follows the lookup convention used throughout: a name the tree does not know comes back
// unchanged, and a known one comes back as the whole text of its item. Letter case does not
// matter.
QString findName(const QString &name)
{
    return name.toLower() == u"obsah" ? obsahNode : name;
}

// Collects every link of the text in the order the scan reports them. Pass shown as true when the
// hard spaces in the text have been replaced by their visible sign.
QList<FoundLink> scanAll(const QString &text, bool shown = false)
{
    QList<FoundLink> links;
    ScanLinks(text, 0, text.size(), shown, findName,
              [&links](FoundLink &&link) { links.append(std::move(link)); });
    return links;
}

// A small notebook: sections 0, 1, 2, 2.1, 2.4.1, F1.1 with a fragment address, and a
// glossary entry whose identifier holds "(".
QString fixture()
{
    // The tests count on this content. Sections returns seven entries, with 2.1 at index 3 and
    // F1.1 at index 5, and the only link the scan finds is "Kontakty....:#2.1". A line added here
    // changes those numbers.
    return prefix + "0            Stručne o programe\n"
           "Text.\n" + prefix + "1 Obsah\n"
           "  Kontakty....:#2.1\n" + prefix + "2 Poznámky\n"
           + prefix + "2.1 Kontakty\n" + prefix + "2.4.1 Hlboko\n"
           + prefix + "F1.1 Manuál\n  (" + prefix + "F1.1.2)\n"
           + prefix + "Mriežka" + nbsp + "(#)\n";
}

// The tree's name lookup over the built-in tree: the first item of a caption.
struct BuiltInNames
{
    // Kept as a member, not only used to fill the hash, because a test below walks the items and
    // holds pointers into this list.
    QList<TreeFile::Node> nodes = TreeFile::ParseTree(DefaultNotebook::tree()).nodes;
    QHash<QString, QString> byName;
    BuiltInNames()
    {
        for (const TreeFile::Node &node : nodes) {
            // Captions are stored in lower case and looked up the same way. When several items
            // share a caption the first in the tree wins, so later ones cannot be reached by name.
            const QString key = LinkCodec::ParseLink(node.text).Caption.toLower();
            if (!byName.contains(key))
                byName.insert(key, node.text);
        }
    }
    QString operator()(const QString &name) const { return byName.value(name.toLower(), name); }
};

QString builtInText()
{
    QString text = TextFile::DecodeText(DefaultNotebook::text()).text;
    // The tests split the text at "\n". A "\r" left at the end of a line would keep the "$" after
    // ".exe" in the program pattern from matching.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
} // namespace

class TestLinkScan : public QObject
{
    Q_OBJECT

private slots:
    void sections();
    void scanLine_data();
    void scanLine();
    void scanResumesAtLineStarts();
    void visibleHardSpaces();
    void nameLinks();
    void resolve_data();
    void resolve();
    void sectionOf_data();
    void sectionOf();
    void checkTarget_data();
    void checkTarget();
    void fileOrAddress_data();
    void fileOrAddress();
    void builtInNotebookHasNoBrokenLinks();
    void scanFindsEveryLinkAClickFollows();
    void builtInLinesLeadWhereTheyShow_data();
    void builtInLinesLeadWhereTheyShow();
    void linksToSectionInLinesHoldingItsAddresses_data();
    void linksToSectionInLinesHoldingItsAddresses();
    void sectionsAtSignsAsSections();
    void quickJump_data();
    void quickJump();
    void quickJumpFindsFragments();
};

void TestLinkScan::sections()
{
    // The second line holds the header sign after a space. Only a sign at the very start of a line
    // makes a section, so "no" must not appear among the identifiers.
    const QString text = "x\n " + prefix + "no\n" + fixture();
    const QList<Section> found = Sections(text);
    QStringList ids;
    for (const Section &s : found)
        ids << s.identifier;
    QCOMPARE(ids, QStringList({"0", "1", "2", "2.1", "2.4.1", "F1.1", "Mriežka" + nbsp + "(#)"}));
    // The run of blanks between the identifier and the title belongs to neither of them.
    QCOMPARE(found[0].title, QStringLiteral("Stručne o programe"));
    QCOMPARE(found[0].address, prefix + "0");
    QCOMPARE(text.mid(found[1].position, 4 + 1), prefix + "1");
    // SectionAt gives the last section that starts at or before a position: -1 before the first
    // header, 1 exactly where section 1 starts, 0 one unit earlier, and the last index at the end
    // of the text.
    QCOMPARE(SectionAt(found, 0), -1);
    QCOMPARE(SectionAt(found, found[1].position), 1);
    QCOMPARE(SectionAt(found, found[1].position - 1), 0);
    QCOMPARE(SectionAt(found, text.size()), found.size() - 1);
}

void TestLinkScan::scanLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("link");

    // The word in the text includes the dot leader, but the link has only the caption. The short
    // "#2.1" is written out as the full address with the header sign.
    QTest::newRow("contents line") << "  Kontakty" + QString(10, u'.') + ":#2.1"
                                   << "Kontakty" + QString(10, u'.') + ":#2.1"
                                   << "Kontakty:#" + prefix + "2.1";
    QTest::newRow("address written whole")
        << "Pozri Obsah:#" + prefix + "1 teraz" << "Obsah:#" + prefix + "1"
        << "Obsah:#" + prefix + "1";
    QTest::newRow("hash and identifier") << "Pozri #2.1; a iné" << "#2.1"
                                         << ":#" + prefix + "2.1";
    // The two hard spaces after the identifier part it from the title as a blank would.
    QTest::newRow("identifier link") << nbsp + nbsp + nbsp + "F1.1.1" + nbsp + nbsp + "Navigácia"
                                     << nbsp + nbsp + nbsp + "F1.1.1"
                                     << ":#" + prefix + "F1.1.1";
    QTest::newRow("program line")
        << u"Kalkulačka"_qs + nbsp + nbsp + nbsp + nbsp + "calc.exe" << "calc.exe"
        << "|iEmpty|tDefault:calc.exe#:>";
    QTest::newRow("tab keeps identifier link off")
        << "\t" + nbsp + nbsp + nbsp + "2.1" + nbsp + nbsp + "Kontakty" << "" << "";
    QTest::newRow("web address") << "Stránka http://example.sk/a." << "http://example.sk/a"
                                 << "|iEmpty|tDefault:http://example.sk/a#:>";
    QTest::newRow("file name with colon") << "  - :ReadMe.txt" << ":ReadMe.txt"
                                          << "|iEmpty|tDefault:ReadMe.txt#:>";
    QTest::newRow("program name") << "Spusti Calc.exe teraz" << "Calc.exe"
                                  << "|iEmpty|tDefault:Calc.exe#:>";
    // A name with its dot missing still counts as a program when it ends in "exe". The brackets
    // and the full stop of the sentence stay out of the word.
    QTest::newRow("program name without a dot ends a sentence")
        << "Spusti (notepadexe)." << "notepadexe" << "|iEmpty|tDefault:notepadexe#:>";
    // Here the quotes belong to the word that is marked in the text, but not to the target that is
    // opened.
    QTest::newRow("text file name in quotes ends a sentence")
        << "Otvor \u201Epoznamkytxt\u201C." << "\u201Epoznamkytxt\u201C"
        << "|iEmpty|tDefault:poznamkytxt#:>";
    // findName knows "Obsah", yet ScanLinks must pass over it. Plain words that match a tree item
    // are the work of NameLinksOf.
    QTest::newRow("prose and a tree name are not scanned") << "Napr. Obsah, hotovo." << ""
                                                           << "";
}

void TestLinkScan::scanLine()
{
    QFETCH(QString, line);
    QFETCH(QString, word);
    QFETCH(QString, link);
    // The line is set between two others, so a position counted from the start of the line instead
    // of the start of the text would pick the wrong word.
    const QString text = "x\n" + line + "\ny";
    const QList<FoundLink> links = scanAll(text);
    if (link.isEmpty()) {
        QVERIFY2(links.isEmpty(), qPrintable(links.value(0).link));
        return;
    }
    QCOMPARE(links.size(), 1);
    QCOMPARE(text.mid(links[0].position, links[0].length), word);
    QCOMPARE(links[0].link, link);
    // The scan hands out target and anchor next to the link text. They must be the same as the
    // parts gained by parsing that text again.
    const TLink decoded = LinkCodec::ParseLink(link);
    QCOMPARE(links[0].target, decoded.Target);
    QCOMPARE(links[0].anchor, decoded.Anchor);
}

void TestLinkScan::scanResumesAtLineStarts()
{
    const QString text = fixture() + "#1\n#2\n";
    const QList<FoundLink> whole = scanAll(text);
    QList<FoundLink> pieces;
    for (qsizetype from = 0; from < text.size();) {
        // The end given may fall inside a line, or past the end of the text in the last round. A
        // line that starts before it is read whole, and the value returned is where the next piece
        // has to start. Without that, a link cut by a piece's end would be lost or listed twice.
        from = ScanLinks(text, from, from + 7, false, findName,
                         [&pieces](FoundLink &&link) { pieces.append(std::move(link)); });
    }
    QCOMPARE(pieces.size(), whole.size());
    // One link from the fixture, plus "#1" and "#2" from the lines added here.
    QCOMPARE(whole.size(), 3);
    for (qsizetype i = 0; i < whole.size(); ++i)
        QCOMPARE(pieces[i].position, whole[i].position);
}

void TestLinkScan::visibleHardSpaces()
{
    QString text = fixture();
    // One unit replaces one unit, so every position stays as it was. Only the sign that stands for
    // a hard space differs.
    text.replace(nbsp, QStringLiteral(u"\u2017"));
    const QList<Section> shown = Sections(text, true);
    QCOMPARE(shown.size(), 7);
    // Addresses are given with real hard spaces even when the text shows the visible sign, so they
    // can be compared with those stored in links.
    QCOMPARE(shown[3].address, prefix + "2.1");
    const QList<FoundLink> links = scanAll(text, true);
    QCOMPARE(links.size(), 1);
    QCOMPARE(links[0].anchor, prefix + "2.1");
    const AddressResolver index(text, shown, true);
    // F1.1.2 is no header but a fragment address in the text of F1.1, hence that section's index,
    // 5.
    QCOMPARE(index.Resolve(prefix + "F1.1.2"), 5);
}

void TestLinkScan::nameLinks()
{
    // After an item delimiter a word is read with the words before it: not a name link.
    const QString text = "Pozri Obsah, tiež obsahu a Obsah.\nOBSAH je tu.\n" + prefix
                         + "1 Obsah\n";
    const QList<FoundLink> links = NameLinksOf(text, "Obsah", obsahNode, false, findName);
    // The three are "Obsah" at 6, "OBSAH" at 34 and the title at 53. "obsahu" is a longer word,
    // and the "Obsah" at 27 falls under the rule above.
    QCOMPARE(links.size(), 3); // the header's title is a name link too
    QCOMPARE(text.mid(links[0].position, links[0].length), QStringLiteral("Obsah"));
    QCOMPARE(links[0].position, 6);
    QCOMPARE(text.mid(links[1].position, links[1].length), QStringLiteral("OBSAH"));
    QCOMPARE(links[1].link, obsahNode);
    // A place counts only if the lookup leads its word to the given item. For "Obsah" findName
    // returns obsahNode, so nothing is listed for another item.
    QVERIFY(NameLinksOf(text, "Obsah", "Iný:#x", false, findName).isEmpty());
    // A slice of the text: places that start in it.
    QCOMPARE(NameLinksOf(text, "Obsah", obsahNode, false, findName, 7, links[2].position).size(),
             1);
}

void TestLinkScan::resolve_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("identifier"); // "" when it leads nowhere

    QTest::newRow("exact") << prefix + "2.1" << "2.1";
    QTest::newRow("exact beats longer ones") << prefix + "2" << "2";
    QTest::newRow("letter case ignored") << prefix + "f1.1" << "F1.1";
    // This address has no header of its own. It stands in brackets in the text of F1.1, and the
    // section around it is the answer.
    QTest::newRow("fragment address") << prefix + "F1.1.2" << "F1.1";
    // There is no section 2.4, so the address leads to the section whose identifier begins with
    // it. The row for "2" shows that an exact match goes before such a longer one.
    QTest::newRow("prefix of a longer identifier") << prefix + "2.4" << "2.4.1";
    QTest::newRow("anchor cut before a bracket") << prefix + "Mriežka" + nbsp
                                                 << "Mriežka" + nbsp + "(#)";
    QTest::newRow("missing") << prefix + "9" << "";
    // Every header begins with this prefix, so taking it as the start of an identifier would lead
    // to an arbitrary section.
    QTest::newRow("bare header prefix") << prefix << "";
}

void TestLinkScan::resolve()
{
    QFETCH(QString, address);
    QFETCH(QString, identifier);
    const QString text = fixture();
    const QList<Section> found = Sections(text);
    const AddressResolver index(text, found);
    const qsizetype section = index.Resolve(address);
    QCOMPARE(section < 0 ? QString() : found[section].identifier, identifier);
    // The second call must give the same answer, also for an address that leads nowhere.
    QCOMPARE(index.Resolve(address), section); // answered again from its memory
}

void TestLinkScan::sectionOf_data()
{
    // Each line is added after the fixture and read there. The bareHash column tells whether the
    // link is a "#" with no ":" before it, which may just as well be ordinary prose.
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("bareHash");
    QTest::addColumn<QString>("identifier"); // "none", "not a section" or the identifier

    QTest::newRow("address link") << "  Kontakty....:#2.1" << false << "2.1";
    QTest::newRow("missing address") << "  Iné....:#9" << false << "none";
    QTest::newRow("full stop after it") << ":#F1.1.2. Ďalej" << false << "F1.1";
    QTest::newRow("bare hash and identifier") << "Pozri #2.1; a" << true << "2.1";
    // The name after "#" is no identifier. It is looked up in the tree, where "Obsah" leads to
    // section 1.
    QTest::newRow("see-also name") << "\t#" + nbsp + nbsp + "Obsah" << true << "1";
    QTest::newRow("bare hash in prose") << "#3A, teda mriežka" << true << "none";
    QTest::newRow("footnote line is no address")
        << nbsp + nbsp + "a)" + nbsp + nbsp + "Poznámka" << false << "not a section";
    QTest::newRow("outside target") << "  - :ReadMe.txt" << false << "not a section";
}

void TestLinkScan::sectionOf()
{
    QFETCH(QString, line);
    QFETCH(bool, bareHash);
    QFETCH(QString, identifier);
    const QString text = fixture() + line + "\n";
    const QList<Section> found = Sections(text);
    const AddressResolver index(text, found);
    QList<FoundLink> links;
    // Starts at the appended line, found by going back its length and its line break. The
    // fixture's own link is thus left out, and exactly one link must be found.
    ScanLinks(text, text.size() - line.size() - 1, text.size(), false, findName,
              [&links](FoundLink &&link) { links.append(std::move(link)); });
    QCOMPARE(links.size(), 1);
    QCOMPARE(links[0].bareHash, bareHash);
    const qsizetype section = SectionOf(links[0], index, findName);
    const QString actual = section == NoSection    ? QStringLiteral("none")
                           : section == NotASection ? QStringLiteral("not a section")
                                                    : found[section].identifier;
    QCOMPARE(actual, identifier);
}

void TestLinkScan::checkTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("state");

    QTest::newRow("file beside the notebook") << "here.txt" << int(TargetState::Exists);
    QTest::newRow("missing file") << "gone.txt" << int(TargetState::Missing);
    QTest::newRow("file in a subfolder") << "sub/in.png" << int(TargetState::Exists);
    // The file is not in the test's folder. A bare program name is looked for on the search path
    // too.
    QTest::newRow("program on the search path") << "sh" << int(TargetState::Exists);
    QTest::newRow("missing program") << "nikde-nie-je" << int(TargetState::Missing);
#ifndef Q_OS_WIN
    // Away from Windows such names and drive paths cannot be judged, so they count as not checked
    // and not as missing.
    QTest::newRow("windows program") << "calc.exe" << int(TargetState::NotChecked);
    QTest::newRow("windows path") << "C:\\Dokumenty\\a.xls" << int(TargetState::NotChecked);
#endif
    QTest::newRow("web") << "http://example.sk/a" << int(TargetState::NotChecked);
    QTest::newRow("repaired web") << "HTTP://www.example.sk" << int(TargetState::NotChecked);
    QTest::newRow("mail") << "mailto:ja@example.sk" << int(TargetState::NotChecked);
    QTest::newRow("mail without scheme") << "ja@example.sk" << int(TargetState::NotChecked);
}

void TestLinkScan::fileOrAddress_data()
{
    // IsFileOrAddress separates targets worth checking from prose that only looks like a target
    // because it follows a colon.
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("checked");

    QTest::newRow("file") << "ReadMe.txt" << true;
    // Spaces are accepted here because the text starts like a path, with a drive. "aj ReadMe.txt"
    // below also ends in a file name but has no such start, so it is prose.
    QTest::newRow("path with spaces") << "C:\\Moje súbory\\plán.ods" << true;
    QTest::newRow("folder path") << "docs/" << true;
    QTest::newRow("web") << "http://example.sk" << true;
    QTest::newRow("mail") << "mailto:ja@example.sk" << true;
    QTest::newRow("mail without scheme") << "ja@example.sk" << true;
    QTest::newRow("prose ending in a file name") << "aj ReadMe.txt" << false;
    QTest::newRow("prose after a colon") << "hlavička poznámky začína znakom" << false;
    QTest::newRow("sentence with a full stop") << "prenesie na poznámku. Položky" << false;
    QTest::newRow("sum with a slash") << "12 × 96 / 72" << false;
    // Dots between short parts do not make a file name: this is a section identifier.
    QTest::newRow("identifier") << "F1.1.1" << false;
    QTest::newRow("unix path with spaces") << "/home/ja/moje veci.txt" << true;
    QTest::newRow("tab and a word") << "\t\tJo" << false;
}

void TestLinkScan::fileOrAddress()
{
    QFETCH(QString, target);
    QFETCH(bool, checked);
    QCOMPARE(IsFileOrAddress(target), checked);
}

void TestLinkScan::checkTarget()
{
    QFETCH(QString, target);
    QFETCH(int, state);
    QTemporaryDir dir;
    // The folder must exist before the loop, as QFile does not create missing folders when it
    // opens "sub/in.png".
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    for (const QString &name : {QStringLiteral("here.txt"), QStringLiteral("sub/in.png")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Relative names are resolved against the folder passed in, not against the process's current
    // one, so the result does not depend on where the test is started.
    QCOMPARE(int(CheckTarget(target, dir.path())), state);
}

void TestLinkScan::builtInNotebookHasNoBrokenLinks()
{
    // The read-only lines stand in front of the text, so the sections and links are read from both
    // together.
    const QString text = NotebookFiles::ReadOnlyPrefix(DefaultNotebook::readOnlyLines())
                         + builtInText();
    const QList<Section> found = Sections(text);
    const AddressResolver index(text, found);
    QTemporaryDir dir;
    // The files the program writes beside the notebook at start-up.
    for (const QString &name : {QStringLiteral("ReadMe.txt"), QStringLiteral("Notepad.bmp")}) {
        // Opening for writing is enough to create the file. It stays empty, since CheckTarget only
        // has to find it.
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // The tree's name lookup over the built-in tree.
    const QList<TreeFile::Node> nodes = TreeFile::ParseTree(DefaultNotebook::tree()).nodes;
    QHash<QString, QString> names;
    for (const TreeFile::Node &node : nodes) {
        const QString key = LinkCodec::ParseLink(node.text).Caption.toLower();
        if (!names.contains(key))
            names.insert(key, node.text);
    }
    const auto lookup = [&names](const QString &name) {
        return names.value(name.toLower(), name);
    };

    QStringList broken;
    int inside = 0;
    int web = 0;
    QList<FoundLink> links;
    ScanLinks(text, 0, text.size(), false, lookup,
              [&links](FoundLink &&link) { links.append(std::move(link)); });
    for (const FoundLink &link : links) {
        // A link with a target leads outside the notebook and is never resolved as a section. The
        // others go on to SectionOf.
        if (!link.target.isEmpty()) {
            if (!IsFileOrAddress(link.target))
                continue; // prose such as "word: more words", not a name
            const TargetState state = CheckTarget(link.target, dir.path());
            // Adds one for each target that is not checked. That covers mail as well as web
            // addresses and, away from Windows, names such as "calc.exe".
            web += state == TargetState::NotChecked;
            if (state == TargetState::Missing)
                broken << link.link;
            continue;
        }
        const qsizetype section = SectionOf(link, index, lookup);
        inside += section >= 0;
        // An unresolved link with a bare "#" is not reported, because a text like "#3A, teda
        // mriežka" is prose and not a broken address.
        if (section == NoSection && !link.bareHash)
            broken << link.link;
    }
    for (const TreeFile::Node &node : nodes) {
        const TLink decoded = LinkCodec::ParseLink(node.text);
        // Only anchors that hold the header prefix and something after it are section addresses.
        // Other anchors are left alone, as is any item with a target.
        if (decoded.Target.isEmpty() && decoded.Anchor.size() > prefix.size()
            && decoded.Anchor.startsWith(prefix) && index.Resolve(decoded.Anchor) < 0) {
            broken << node.text;
        }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
    // Without these two minimums the test would also pass if the scan found no links at all.
    QVERIFY(inside > 50);
    QVERIFY(web > 10);
}

void TestLinkScan::scanFindsEveryLinkAClickFollows()
{
    // The scan reads a link at the word that holds its "#" or ":" (or its leading hard
    // spaces) and rejects many words quickly. Whatever section a double click on such
    // a word leads to, the scan lists there, and nothing else: the quick rejection drops
    // no link to a section. (A click on another word of a link's caption may follow the
    // link too; the scan lists it once, at its own word.)
    const QString text = builtInText() + u'\n' + fixture();
    const QList<Section> found = Sections(text);
    const AddressResolver index(text, found);
    using Place = std::pair<qsizetype, qsizetype>; // word, section
    // Sets, so the order in which the two sides find a place does not matter, and a difference in
    // either direction makes them unequal.
    std::set<Place> clicked;
    qsizetype lineStart = 0;
    for (const QString &line : text.split(u'\n')) {
        // A word that begins with a hard space is tried only when nothing but ordinary spaces
        // stands before it. This follows the rule for identifier links, which must open their
        // line.
        qsizetype indent = 0; // ordinary spaces before an identifier link
        while (indent < line.size() && line[indent] == u' ')
            ++indent;
        for (qsizetype column = 0; column < line.size(); ++column) {
            const LinkAtCaret::Stretch word = LinkAtCaret::WordAt(line, column);
            const QStringView selected = QStringView(line).sliced(word.start, word.length);
            const bool looked = selected.contains(u'#') || selected.contains(u':')
                                || (word.start == indent && selected.startsWith(u'\u00A0'));
            // WordAt gives the same word for each column inside it. Taking it only at its first
            // column tries every word once.
            if (word.length == 0 || word.start != column || !looked)
                continue;
            // The empty lookup here and in the scan below keeps tree names out of the comparison
            // on both sides.
            const LinkAtCaret::Plan plan = LinkAtCaret::PlanAtCaret(line, word.start, selected, {});
            // Builds a link by hand from the plan. Position and length are left at 0, since the
            // section depends only on the link's text, target and anchor.
            const qsizetype section = SectionOf(
                {0, 0, plan.link, plan.decoded.Target, plan.decoded.Anchor}, index, {});
            if (plan.action == LinkAtCaret::Plan::Action::Follow && section >= 0)
                clicked.insert({lineStart + word.start + plan.narrowed.start, section});
        }
        // The extra one is the line break that split took away.
        lineStart += line.size() + 1;
    }
    std::set<Place> scanned;
    ScanLinks(text, 0, text.size(), false, {}, [&](FoundLink &&link) {
        const qsizetype section = SectionOf(link, index, {});
        if (section >= 0)
            scanned.insert({link.position, section});
    });
    QVERIFY(scanned.size() > 100);
    QVERIFY(scanned == clicked);
}

void TestLinkScan::builtInLinesLeadWhereTheyShow_data()
{
    // Every line of the built-in notebook with two hard spaces in a row: a program
    // line (label, hard spaces, program), an identifier line, a header, a see-also line,
    // a footnote line. What each word of it leads to is told by the line's own shape.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected"); // the program, or the identifier's address

    // The label is matched as short as possible and the hard spaces as long as possible. In
    // "Kalkulačka", four hard spaces and "calc.exe", the run takes all four and the second group
    // is exactly "calc.exe".
    const QRegularExpression program(u"^(\\S+?)\u00A0{2,}(\\S+\\.exe)$"_qs);
    // The first group holds the hard spaces, the second the identifier. For three hard spaces,
    // "F1.1.1", two hard spaces and a title they give three hard spaces and "F1.1.1".
    const QRegularExpression identifier(u"^ ?(\u00A0{2,})([^\u00A0 ]+)\u00A0\u00A0\\S"_qs);
    const QStringList lines = builtInText().split(u'\n');
    int rows = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (!line.contains(nbsp + nbsp))
            continue;
        // Lines that fit neither pattern are tested as well, but only for the rule that a target
        // never spans two hard spaces in a row.
        QString kind = "other";
        QString expected;
        if (const QRegularExpressionMatch m = program.match(line); m.hasMatch()) {
            kind = "program";
            expected = m.captured(2);
        } else if (const QRegularExpressionMatch m = identifier.match(line);
                   m.hasMatch() && !m.captured(2).endsWith(u')')) {
            // A mark that ends in ")" was kept out by the condition, because "a)" opens a footnote
            // line and is not an address.
            kind = "identifier";
            // Putting the section sign before the captured hard spaces and identifier gives the
            // full address, so "F1.1.1" after three hard spaces becomes prefix + "F1.1.1".
            expected = u'\u00A7' + m.captured(1) + m.captured(2);
        }
        QTest::addRow("line %d, %s", int(i + 1), qPrintable(kind)) << line << kind << expected;
        ++rows;
    }
    QVERIFY(rows > 100);
}

void TestLinkScan::builtInLinesLeadWhereTheyShow()
{
    QFETCH(QString, line);
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    const BuiltInNames names;
    const auto lookup = [&names](const QString &name) { return names(name); };

    // Each word a double click can take, and where it leads.
    int programs = 0;
    for (qsizetype column = 0; column < line.size(); ++column) {
        const LinkAtCaret::Stretch word = LinkAtCaret::WordAt(line, column);
        if (word.length == 0 || word.start != column)
            continue;
        const QStringView selected = QStringView(line).sliced(word.start, word.length);
        const LinkAtCaret::Plan plan =
            LinkAtCaret::PlanAtCaret(line, word.start, selected, lookup);
        // Stays empty unless the plan is to follow a link, so a word that leads nowhere compares
        // equal to an empty QString below.
        const QString target = plan.action == LinkAtCaret::Plan::Action::Follow
                                   ? plan.decoded.Target
                                   : QString();
        // No outside target is a stretch the hard spaces part.
        QVERIFY2(!target.contains(nbsp + nbsp), qPrintable(target));
        if (kind == "program") {
            // The selection may carry blanks at its edges, hence the trimming. Any word other than
            // the program's name, the label included, must have no target.
            const bool name = selected.trimmed() == expected;
            QCOMPARE(target, name ? expected : QString());
            programs += name;
        } else if (kind == "identifier"
                   && !TextUtils::TrimmedLeft(QStringView(line).first(column), u" ")
                           .contains(u' ')) {
            // The identifier and its title up to the first ordinary space after them.
            QCOMPARE(int(plan.action), int(LinkAtCaret::Plan::Action::Follow));
            // Words of the title lead to the same address as the identifier itself, as long as no
            // ordinary space separates them from it.
            QCOMPARE(plan.decoded.Anchor, expected);
        }
    }
    if (kind == "program") {
        // Exactly one word of the line may be the program's name. Zero would mean that the loop
        // never came to it and the checks above proved little.
        QCOMPARE(programs, 1);
        // The scan lists the program alone, at its name.
        QList<FoundLink> links;
        ScanLinks(line, 0, line.size(), false, lookup,
                  [&links](FoundLink &&link) { links.append(std::move(link)); });
        QCOMPARE(links.size(), 1);
        QCOMPARE(links[0].target, expected);
        QCOMPARE(line.mid(links[0].position, links[0].length), expected);
    }
}

void TestLinkScan::linksToSectionInLinesHoldingItsAddresses_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("hard spaces") << false;
    QTest::newRow("hard spaces shown") << true;
}

// For each section two lists of positions are built. One comes from scanning the whole text, the
// other from scanning only the lines that LinesHolding picks for the section's addresses and
// captions. They must be equal, which shows that the quick choice of lines loses no link.
void TestLinkScan::linksToSectionInLinesHoldingItsAddresses()
{
    // What links here reads only the lines that hold an address leading to the section
    // or the caption of a tree item leading there; for every section of the built-in
    // notebook it finds exactly the links (and name links) a scan of the whole text
    // finds.
    QFETCH(bool, shown);
    QString text = builtInText() + u'\n' + fixture();
    if (shown)
        text.replace(Nbsp, QChar(0x2017));
    const QList<Section> found = Sections(text, shown);
    const AddressResolver index(text, found, shown);
    const BuiltInNames names;
    const auto lookup = [&names](const QString &name) { return names(name); };

    QList<FoundLink> all;
    ScanLinks(text, 0, text.size(), shown, lookup,
              [&all](FoundLink &&link) { all.append(std::move(link)); });
    int reached = 0;
    for (qsizetype section = 0; section < found.size(); ++section) {
        // The spellings of an address that lead to this section. The captions of tree items
        // leading here are added below, since a line may name the section without any address.
        QStringList needles = index.AddressesLeadingTo(section);
        QList<const TreeFile::Node *> items;
        for (const TreeFile::Node &node : names.nodes) {
            const TLink decoded = LinkCodec::ParseLink(node.text);
            // An item belongs to the section when its own link leads there. The lookup is left
            // empty because the item's full text is already at hand.
            if (SectionOf({0, 0, node.text, decoded.Target, decoded.Anchor}, index, {})
                == section) {
                needles << decoded.Caption;
                // Points into names.nodes, which stays unchanged until the end of the test.
                items << &node;
            }
        }
        QList<qsizetype> expected;
        for (const FoundLink &link : all) {
            if (SectionOf(link, index, lookup) == section)
                expected << link.position;
        }
        for (const TreeFile::Node *node : items) {
            const QString caption = LinkCodec::ParseLink(node->text).Caption;
            for (const FoundLink &link : NameLinksOf(text, caption, node->text, shown, lookup))
                expected << link.position;
        }

        QList<qsizetype> filtered;
        for (const LineSpan &line : LinesHolding(text, needles, 0, text.size())) {
            // An end just one unit after the start is enough, because a line that starts before
            // the end is read whole and the next one is not touched.
            ScanLinks(text, line.start, line.start + 1, shown, lookup,
                      [&](FoundLink &&link) {
                          if (SectionOf(link, index, lookup) == section)
                              filtered << link.position;
                      });
            for (const TreeFile::Node *node : items) {
                const QString caption = LinkCodec::ParseLink(node->text).Caption;
                // NameLinksOf takes places that start inside the slice. One past the line's length
                // takes in its line break and stops before the next line.
                for (const FoundLink &link :
                     NameLinksOf(text, caption, node->text, shown, lookup, line.start,
                                 line.start + line.length + 1)) {
                    filtered << link.position;
                }
            }
        }
        // One list was gathered link kind by link kind, the other line by line, so both are sorted
        // first. Repeated positions are kept: a line picked twice would show up as extra entries.
        std::sort(expected.begin(), expected.end());
        std::sort(filtered.begin(), filtered.end());
        QCOMPARE(filtered, expected);
        // Counts the sections that have at least one link. The minimum after the loop makes sure
        // that not only empty lists were compared.
        reached += !expected.isEmpty();
    }
    QVERIFY(reached > 20);
}

void TestLinkScan::sectionsAtSignsAsSections()
{
    const QString text = builtInText() + u'\n' + fixture();
    QList<qsizetype> signs;
    // Takes every section sign, also those inside links and fragment addresses. SectionsAt must
    // therefore pick out the ones that open a header, just as Sections does on the full text.
    for (qsizetype at = text.indexOf(u'\u00A7'); at >= 0; at = text.indexOf(u'\u00A7', at + 1))
        signs << at;
    const QList<Section> read = Sections(text);
    const QList<Section> kept = SectionsAt(text, signs);
    QCOMPARE(kept.size(), read.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        QCOMPARE(kept[i].position, read[i].position);
        QCOMPARE(kept[i].address, read[i].address);
        QCOMPARE(kept[i].title, read[i].title);
    }
    // Fragment addresses found among the signs lead where those found in the text do.
    const AddressResolver searched(text, read);
    // Given the places of the signs, this resolver can look for fragment addresses there. Its
    // answers have to match those of the one that has only the text.
    const AddressResolver fromSigns(text, read, false, &signs);
    for (const Section &section : read) {
        // Tries every shortened form of each address with at least one unit after the prefix. For
        // 2.4.1 these are "2", "2.", "2.4", "2.4." and "2.4.1", so exact, partial and failing
        // addresses are all compared.
        for (qsizetype length = prefix.size() + 1; length <= section.address.size(); ++length)
            QCOMPARE(fromSigns.Resolve(section.address.first(length)),
                     searched.Resolve(section.address.first(length)));
    }
    QCOMPARE(fromSigns.Resolve(prefix + "F1.1.2"), searched.Resolve(prefix + "F1.1.2"));
}

void TestLinkScan::quickJump_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("identifiers");

    // The identifiers 2 and 2.1 begin with the query and come first. F1.2 follows only because its
    // title ends in the word "2"; the "2" inside its identifier is not at the start.
    QTest::newRow("identifier prefix first") << "2" << QStringList{"2", "2.1", "F1.2"};
    // A word may begin after a bracket as well as after a blank: X is found by "(program)". All
    // three match equally well, so they stay in text order.
    QTest::newRow("title word starts") << "pro" << QStringList{"0", "F1.2", "X"};
    QTest::newRow("then anywhere, text order") << "ont" << QStringList{"2.1"};
    // The blank typed in the query matches the hard space in the identifier.
    QTest::newRow("letter case and hard space")
        << "SLOVNÍČEK p" << QStringList{"Slovníček" + nbsp + "pojmov"};
    QTest::newRow("empty shows all")
        << "" << QStringList{"0", "1", "2", "2.1", "F1.2", "Slovníček" + nbsp + "pojmov", "X"};
    QTest::newRow("nothing") << "qq" << QStringList{};
}

void TestLinkScan::quickJump()
{
    QFETCH(QString, query);
    QFETCH(QStringList, identifiers);
    const QString text = prefix + "0 Stručne o programe\n" + prefix + "1 Obsah\n" + prefix
                         + "2 Poznámky\n" + prefix + "2.1 Kontakty\n" + prefix
                         + "F1.2 Ovládanie programu 2\n" + prefix + "Slovníček" + nbsp
                         + "pojmov\n" + prefix + "X Nepro-gram, (program)\n";
    const QList<Section> found = Sections(text);
    QStringList ranked;
    // Rank returns indexes into the list the QuickJump was built from, best match first, which is
    // why they are read back through found.
    const QList<qsizetype> order = QuickJump(found).Rank(query);
    for (const qsizetype i : order)
        ranked << found[i].identifier;
    QCOMPARE(ranked, identifiers);
}

void TestLinkScan::quickJumpFindsFragments()
{
    // A fragment address in a section's text ranks like a section: by its identifier
    // and by the words of its line before it. An empty query lists the sections alone.
    const QString text = prefix + "F1 Manuál\n" + prefix + "F1.2 Odkazy\n"
                         + "8. Zoznam názvov        (" + prefix + "F1.2.8)\n"
                         + "9. Poznámky pod čiarou  (" + prefix + "F1.2.9)\n"
                         + prefix + "F2 Iné\n";
    const QList<Section> sections = Sections(text);
    const QList<Section> fragments = Fragments(text);
    // Only the two addresses in brackets count. The three headers are sections and must not be
    // listed a second time as fragments.
    QCOMPARE(fragments.size(), 2);
    QCOMPARE(fragments[0].identifier, "F1.2.8");
    QCOMPARE(fragments[0].title, u"8. Zoznam názvov"_qs);
    // The position is that of the section sign inside the brackets, not the start of the line the
    // title was taken from.
    QCOMPARE(text.mid(fragments[0].position, fragments[0].address.size()), prefix + "F1.2.8");
    const QuickJump jump(sections, fragments);
    const auto ranked = [&](const QString &query) {
        QStringList identifiers;
        for (const qsizetype i : jump.Rank(query)) {
            // Indexes run through the sections first and the fragments after them. With three
            // sections, index 3 is the first fragment, F1.2.8. The brackets added here only tell
            // the two kinds apart in the results.
            identifiers << (i < sections.size() ? sections[i].identifier
                                                : "(" + fragments[i - sections.size()].identifier
                                                      + ")");
        }
        return identifiers;
    };
    QCOMPARE(ranked("F1.2.8"), QStringList{"(F1.2.8)"});
    // All three identifiers begin with the query once letter case is ignored, and the section
    // comes before its fragments.
    QCOMPARE(ranked("f1.2"), QStringList({"F1.2", "(F1.2.8)", "(F1.2.9)"}));
    QCOMPARE(ranked(u"poznámky"_qs), QStringList{"(F1.2.9)"});
    QCOMPARE(ranked(""), QStringList({"F1", "F1.2", "F2"}));
}

// Nothing here needs a window, so a main function without a GUI application is enough and the test
// can run without a display.
QTEST_GUILESS_MAIN(TestLinkScan)
#include "tst_linkscan.moc"
