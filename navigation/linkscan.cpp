#include "navigation/linkscan.h"

#include "text/textsearch.h"
#include "text/notebooktext.h"
#include "text/textutils.h"
#include "tree/link.h"
#include "tree/linktargets.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <bit>
#include <memory>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using NotebookText::Nbsp;
using NotebookText::VisibleHardSpace;

namespace LinkScan {

namespace {

// The line as the link rules read it: hard spaces as NBSP. `storage` keeps a copy
// only when one is needed.
QStringView withNbsp(QStringView line, bool hardSpacesShown, QString &storage)
{
    if (!hardSpacesShown || !line.contains(VisibleHardSpace))
        return line;
    storage = line.toString();
    storage.replace(VisibleHardSpace, Nbsp);
    return storage;
}

QString withNbsp(QStringView text)
{
    QString copy = text.toString();
    copy.replace(VisibleHardSpace, Nbsp);
    return copy;
}

// Whether a double click on `word` can lead anywhere but to a tree name: the test is
// loose (the link rules decide), it only spares them the plain words of the prose.
// The word as NarrowWord leaves it, without making copies.
QStringView narrowed(QStringView word)
{
    return TextUtils::TrimmedLeft(TextUtils::TrimmedRight(word, LinkAtCaret::WordEndTrim),
                                  LinkAtCaret::WordStartTrim);
}

// A name without the quotes written around it.
QStringView unquoted(QStringView name)
{
    while (!name.isEmpty() && name.back() == NotebookText::ClosingQuote)
        name.chop(1);
    while (!name.isEmpty() && name.front() == NotebookText::OpeningQuote)
        name = name.sliced(1);
    return name;
}

// Whether a bare name ends as a program or text file's name does (its dot not needed).
bool endsAsProgramOrText(QStringView bare)
{
    if (bare.size() < 3)
        return false;
    const QStringView last = bare.last(3);
    return TextUtils::StartsWithAsciiLower(last, u"exe")
           || TextUtils::StartsWithAsciiLower(last, u"bat")
           || TextUtils::StartsWithAsciiLower(last, u"txt");
}

bool mayBeLink(QStringView word)
{
    const QStringView w = narrowed(word);
    if (w.isEmpty())
        return false;
    if (w.front() == Nbsp
        || std::any_of(w.begin(), w.end(), [](QChar c) { return c == u'#' || c == u':'; })) {
        return true;
    }
    if (TextUtils::StartsWithAsciiLower(w, u"www."))
        return true;
    const QStringView bare = unquoted(w);
    return endsAsProgramOrText(bare) || LinkTargets::IsImageFile(bare);
}

// The found link of a plan to follow; its texts are moved out of the plan.
FoundLink foundFrom(QStringView line, qsizetype lineStart, const LinkAtCaret::Stretch &stretch,
                    LinkAtCaret::Plan &&plan)
{
    FoundLink found{lineStart + stretch.start + plan.narrowed.start, plan.narrowed.length,
                    std::move(plan.link), std::move(plan.decoded.Target),
                    std::move(plan.decoded.Anchor)};
    const QStringView word = line.sliced(stretch.start + plan.narrowed.start,
                                         plan.narrowed.length);
    const qsizetype hash = word.indexOf(u'#');
    found.bareHash = hash >= 0 && !word.first(hash).contains(u':')
                     && !word.sliced(hash).startsWith(u"#\u00A7") && !word.startsWith(Nbsp);
    return found;
}

// Case folded loosely: two units that have the same upper case, or the same lower case,
// fold alike; a shown hard space folds as a hard space, and every surrogate unit alike.
const char16_t *looseFold()
{
    static const std::unique_ptr<char16_t[]> table = [] {
        auto t = std::make_unique<char16_t[]>(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c) {
            char32_t folded = QChar::toLower(QChar::toUpper(c));
            if (c >= 0xD800 && c <= 0xDFFF)
                folded = 0xD800;
            else if (c == VisibleHardSpace.unicode())
                folded = Nbsp.unicode();
            t[c] = folded > 0xFFFF ? char16_t(c) : char16_t(folded);
        }
        return t;
    }();
    return table.get();
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The start of the word that holds `column`: after the last blank before it.
qsizetype wordStart(QStringView line, qsizetype column)
{
#if defined(__SSE2__)
    // Most words are found in the eight units before the column.
    if (column >= 8) {
        const __m128i block =
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(line.utf16() + column - 8));
        const __m128i blanks = _mm_or_si128(_mm_cmpeq_epi16(block, _mm_set1_epi16(u' ')),
                                            _mm_cmpeq_epi16(block, _mm_set1_epi16(u'\t')));
        const unsigned bits = unsigned(_mm_movemask_epi8(blanks));
        if (bits != 0)
            return column - 8 + (31 - std::countl_zero(bits)) / 2 + 1;
        column -= 8;
    }
#endif
    while (column > 0 && !isBlank(line[column - 1]))
        --column;
    return column;
}

// Whether the "." at `column` ends a word that mayBeLink turns away, told without taking
// the word: a word that ends at the full stop and holds no other "#", ":" or "." is no web
// address and no picture name, so only a hard space in front or a program or text file
// name at its end could make it a link. Most full stops of the prose end such words.
// `previousMark` is the place of the "#", ":" or "." before it in the line, or -1.
bool endsPlainWord(QStringView line, qsizetype column, qsizetype previousMark)
{
    if (column + 1 < line.size() && !isBlank(line[column + 1]))
        return false;
    const qsizetype start = wordStart(line, column);
    if (previousMark >= start)
        return false; // a "#", ":" or "." before it in the word
    // The word as mayBeLink reads it.
    const QStringView w = narrowed(line.sliced(start, column + 1 - start));
    if (w.isEmpty())
        return true;
    return w.front() != Nbsp && !endsAsProgramOrText(unquoted(w));
}

// Reads the links of one line; `columns` are the places of "#", ":" and "." in it.
void scanLine(QStringView line, qsizetype lineStart, const std::vector<qsizetype> &columns,
              const LinkAtCaret::NameLookup &findName,
              const std::function<void(FoundLink &&)> &found)
{
    qsizetype doneTo = 0;
    const auto tryAt = [&](qsizetype column) {
        if (column < doneTo)
            return;
        const LinkAtCaret::Stretch stretch = LinkAtCaret::WordAt(line, column);
        doneTo = std::max(column + 1, stretch.start + stretch.length);
        const QStringView word = line.sliced(stretch.start, stretch.length);
        if (stretch.length == 0 || !mayBeLink(word))
            return;
        LinkAtCaret::Plan plan = LinkAtCaret::PlanAtCaret(line, stretch.start, word, findName);
        if (plan.action == LinkAtCaret::Plan::Action::Follow)
            found(foundFrom(line, lineStart, stretch, std::move(plan)));
    };

    // An identifier link: hard spaces at the start, ordinary spaces before them.
    qsizetype first = 0;
    while (first < line.size() && line[first] == u' ')
        ++first;
    if (first < line.size() && line[first] == Nbsp)
        tryAt(first);

    qsizetype previous = -1;
    for (const qsizetype column : columns) {
        if (column < doneTo || line[column] != u'.' || !endsPlainWord(line, column, previous))
            tryAt(column); // else tryAt would take the word only to turn it away
        previous = column;
    }
}

// Appends the section whose header line begins at `at`, if one does; returns the end
// of that line, or `at` when it holds no header.
qsizetype appendSectionAt(QStringView text, qsizetype at, bool hardSpacesShown,
                          QList<Section> &sections)
{
    const QStringView prefix = hardSpacesShown ? NotebookText::VisibleHeaderPrefix
                                               : NotebookText::HeaderPrefix;
    if ((at > 0 && text[at - 1] != u'\n') || !text.sliced(at).startsWith(prefix))
        return at;
    qsizetype end = text.indexOf(u'\n', at);
    if (end < 0)
        end = text.size();
    QString storage;
    const QStringView line = withNbsp(text.sliced(at, end - at), hardSpacesShown, storage);
    sections.append({at, NotebookText::SectionIdentifier(line), NotebookText::SectionTitle(line),
                     NotebookText::SectionAddress(line)});
    return end;
}

} // namespace

QList<Section> Sections(QStringView text, bool hardSpacesShown)
{
    QList<Section> sections;
    for (qsizetype at = text.indexOf(NotebookText::SectionSign); at >= 0;
         at = text.indexOf(NotebookText::SectionSign, at + 1)) {
        at = std::max(at, appendSectionAt(text, at, hardSpacesShown, sections) - 1);
    }
    return sections;
}

QList<Section> SectionsAt(QStringView text, const QList<qsizetype> &positions,
                          bool hardSpacesShown)
{
    QList<Section> sections;
    for (const qsizetype at : positions) {
        if (at >= 0 && at < text.size() && text[at] == NotebookText::SectionSign)
            appendSectionAt(text, at, hardSpacesShown, sections);
    }
    return sections;
}

QList<Section> Fragments(QStringView text, bool hardSpacesShown)
{
    QList<Section> fragments;
    const QStringView prefix = hardSpacesShown ? NotebookText::VisibleHeaderPrefix
                                               : NotebookText::HeaderPrefix;
    const QString opening = u'(' + prefix.toString();
    for (qsizetype at = text.indexOf(opening); at >= 0; at = text.indexOf(opening, at + 1)) {
        const LineSpan line = LineAt(text, at);
        const QStringView rest = text.sliced(at, line.start + line.length - at);
        const qsizetype close = rest.indexOf(u')');
        if (close < 0)
            continue;
        const QString address = withNbsp(rest.sliced(1, close - 1));
        const QString identifier = address.sliced(prefix.size());
        if (identifier.isEmpty())
            continue;
        const QString title = text.sliced(line.start, at - line.start).trimmed().toString();
        fragments.append({at + 1, identifier, title.isEmpty() ? identifier : title, address});
    }
    return fragments;
}

qsizetype SectionAt(const QList<Section> &sections, qsizetype position)
{
    const auto after = std::upper_bound(
        sections.begin(), sections.end(), position,
        [](qsizetype p, const Section &section) { return p < section.position; });
    return (after - sections.begin()) - 1;
}

LineSpan LineAt(QStringView text, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    const qsizetype start = position > 0 ? text.lastIndexOf(u'\n', position - 1) + 1 : 0;
    qsizetype end = text.indexOf(u'\n', position);
    if (end < 0)
        end = text.size();
    return {start, end - start};
}

qsizetype ScanLinks(QStringView text, qsizetype from, qsizetype until, bool hardSpacesShown,
                    const LinkAtCaret::NameLookup &findName,
                    const std::function<void(FoundLink &&)> &found)
{
    qsizetype start = std::clamp<qsizetype>(from, 0, text.size());
    std::vector<qsizetype> columns; // of the marks in the line being read
    QString storage;
    const auto readLine = [&](qsizetype end) {
        const QStringView line = withNbsp(text.sliced(start, end - start), hardSpacesShown,
                                          storage);
        scanLine(line, start, columns, findName, found);
        columns.clear();
        start = end + 1;
        return start < text.size() && start < until;
    };
    if (start >= text.size() || start >= until)
        return start;
    // One pass finds the line ends and the units that may belong to a link in the lines.
    bool more = true;
    TextUtils::ForEachOfUnits(
        text, start,
        [&](qsizetype at) {
            if (text[at] != u'\n') {
                columns.push_back(at - start);
                return true;
            }
            return more = readLine(at);
        },
        u'\n', u'#', u':', u'.');
    if (more)
        readLine(text.size()); // the last line, without a line break
    return std::min(start, text.size());
}

QList<FoundLink> NameLinksOf(QStringView text, const QString &caption, const QString &nodeText,
                             bool hardSpacesShown, const LinkAtCaret::NameLookup &findName,
                             qsizetype from, qsizetype until)
{
    QList<FoundLink> links;
    QString shownCaption = caption;
    if (hardSpacesShown)
        shownCaption.replace(Nbsp, VisibleHardSpace);
    const QString needle = TextSearch::UpperCase(shownCaption);
    if (needle.isEmpty())
        return links;
    // Matches that start before `until`, whole.
    const qsizetype end = until < 0 ? text.size() : std::min(text.size(), until);
    const QStringView window = text.first(std::min(text.size(), end + needle.size() - 1));
    QString storage;
    for (qsizetype at = TextSearch::IndexOfUpper(window, needle, from); at >= 0;) {
        const LineSpan span = LineAt(text, at);
        const QStringView line =
            withNbsp(text.sliced(span.start, span.length), hardSpacesShown, storage);
        const LinkAtCaret::Stretch stretch = LinkAtCaret::WordAt(line, at - span.start);
        LinkAtCaret::Plan plan = LinkAtCaret::PlanAtCaret(
            line, stretch.start, line.sliced(stretch.start, stretch.length), findName);
        if (plan.action == LinkAtCaret::Plan::Action::Follow && plan.link == nodeText)
            links.append(foundFrom(line, span.start, stretch, std::move(plan)));
        const qsizetype next = std::max(at + 1, span.start + stretch.start + stretch.length);
        at = TextSearch::IndexOfUpper(window, needle, next);
    }
    return links;
}

qsizetype SectionOf(const FoundLink &link, const AddressResolver &index,
                    const LinkAtCaret::NameLookup &findName)
{
    const QStringView prefix = NotebookText::HeaderPrefix;
    if (!link.target.isEmpty() || !link.anchor.startsWith(prefix)
        || link.anchor.size() <= prefix.size()) {
        return NotASection;
    }
    qsizetype section = index.Resolve(link.anchor);
    QString address = link.anchor;
    while (section < 0 && address.endsWith(u'.')) {
        address.chop(1);
        section = index.Resolve(address);
    }
    if (section < 0 && link.bareHash && findName) {
        const QString name = link.anchor.sliced(prefix.size());
        const QString nodeText = findName(name);
        if (nodeText != name) {
            const TLink item = LinkCodec::ParseLink(nodeText);
            if (item.Target.isEmpty() && item.Anchor.startsWith(prefix))
                section = index.Resolve(item.Anchor);
        }
    }
    return section < 0 ? NoSection : section;
}

AddressResolver::AddressResolver(QStringView text, const QList<Section> &sections,
                                 bool hardSpacesShown, const QList<qsizetype> *signs)
{
    m_keys.reserve(sections.size());
    for (qsizetype i = 0; i < sections.size(); ++i) {
        m_keys.push_back({TextSearch::UpperCase(sections[i].address), sections[i].position, i,
                          true});
    }
    // Fragment addresses: "(" + address + ")" anywhere in a line.
    const QStringView prefix = hardSpacesShown ? NotebookText::VisibleHeaderPrefix
                                               : NotebookText::HeaderPrefix;
    const auto addFragment = [&](qsizetype at) {
        qsizetype lineEnd = text.indexOf(u'\n', at);
        if (lineEnd < 0)
            lineEnd = text.size();
        const qsizetype close = text.sliced(at, lineEnd - at).indexOf(u')');
        if (close < 0)
            return;
        const QString address = withNbsp(text.sliced(at + 1, close - 1));
        m_keys.push_back({TextSearch::UpperCase(address), at, SectionAt(sections, at), false});
    };
    if (signs) {
        for (const qsizetype sign : *signs) {
            if (sign > 0 && sign < text.size() && text[sign - 1] == u'('
                && text.sliced(sign).startsWith(prefix)) {
                addFragment(sign - 1);
            }
        }
    } else {
        const QString opening = u'(' + prefix.toString();
        for (qsizetype at = text.indexOf(opening); at >= 0; at = text.indexOf(opening, at + 1))
            addFragment(at);
    }
    std::sort(m_keys.begin(), m_keys.end(), [](const Key &a, const Key &b) {
        return a.upper != b.upper ? a.upper < b.upper : a.position < b.position;
    });
}

qsizetype AddressResolver::Resolve(const QString &address) const
{
    const auto cached = m_cache.constFind(address);
    if (cached != m_cache.constEnd())
        return *cached;
    const qsizetype section = resolveUpper(TextSearch::UpperCase(withNbsp(address)));
    m_cache.insert(address, section);
    return section;
}

qsizetype AddressResolver::resolveUpper(const QString &key) const
{
    if (key.size() <= NotebookText::HeaderPrefix.size())
        return -1;
    const auto byUpper = [](const Key &k, const QString &upper) { return k.upper < upper; };
    const auto lo = std::lower_bound(m_keys.begin(), m_keys.end(), key, byUpper);
    qsizetype exactHeader = -1;
    qsizetype exactFragment = -1;
    qsizetype firstPrefix = -1;
    qsizetype firstPrefixPosition = -1;
    for (auto k = lo; k != m_keys.end() && k->upper.startsWith(key); ++k) {
        if (k->upper.size() == key.size()) {
            if (k->header && exactHeader < 0)
                exactHeader = k->section;
            else if (!k->header && exactFragment < 0)
                exactFragment = k->section;
        }
        if (firstPrefixPosition < 0 || k->position < firstPrefixPosition) {
            firstPrefixPosition = k->position;
            firstPrefix = k->section;
        }
    }
    return exactHeader >= 0 ? exactHeader : exactFragment >= 0 ? exactFragment : firstPrefix;
}

QStringList AddressResolver::AddressesLeadingTo(qsizetype section) const
{
    const qsizetype prefix = NotebookText::HeaderPrefix.size();
    QStringList needles;
    for (const Key &key : m_keys) {
        if (key.section != section)
            continue;
        for (qsizetype length = prefix + 1; length <= key.upper.size(); ++length) {
            if (resolveUpper(key.upper.first(length)) == section) {
                const QString needle = key.upper.sliced(prefix, length - prefix);
                if (!needles.contains(needle))
                    needles.append(needle);
                break;
            }
        }
    }
    return needles;
}

QList<LineSpan> LinesHolding(QStringView text, const QStringList &needles, qsizetype from,
                             qsizetype until)
{
    QList<LineSpan> lines;
    from = std::clamp<qsizetype>(from, 0, text.size());
    until = std::clamp<qsizetype>(until, from, text.size());
    const char16_t *fold = looseFold();
    std::vector<std::u16string> folded;
    std::vector<bool> first(0x10000, false);
    for (const QString &needle : needles) {
        if (needle.isEmpty())
            continue;
        std::u16string units;
        for (const QChar c : needle)
            units += fold[c.unicode()];
        first[units.front()] = true;
        folded.push_back(std::move(units));
    }
    if (folded.empty())
        return lines;
    std::vector<bool> starts(0x10000, false);
    for (char32_t c = 0; c < 0x10000; ++c)
        starts[c] = first[fold[c]];

    const char16_t *t = text.utf16();
    const auto holdsAt = [&](qsizetype at) {
        for (const std::u16string &needle : folded) {
            const qsizetype length = qsizetype(needle.size());
            if (at + length > text.size())
                continue;
            if (fold[t[at]] != needle.front())
                continue;
            qsizetype k = 1;
            while (k < length && fold[t[at + k]] == needle[size_t(k)])
                ++k;
            if (k == length)
                return true;
        }
        return false;
    };
    for (qsizetype at = from; at < until; ++at) {
        if (!starts[t[at]] || !holdsAt(at))
            continue;
        const LineSpan line = LineAt(text, at);
        lines.append(line);
        at = line.start + line.length; // the line break; the next line follows
    }
    return lines;
}

bool IsFileOrAddress(QStringView target)
{
    const QString lower = target.toString().toLower();
    if (lower.startsWith(u"mailto:") || lower.startsWith(u"www.") || lower.contains(u"//"))
        return true;
    if (target.contains(u' ') || target.contains(u'\t')) {
        // With blanks only a path that starts like one: "C:\\", "\\", "/", "./", "~/".
        const bool drive = target.size() >= 3 && target[0].isLetter() && target[1] == u':'
                           && (target[2] == u'\\' || target[2] == u'/');
        return drive || target.startsWith(u'\\') || target.startsWith(u'/')
               || target.startsWith(u"./") || target.startsWith(u".\\")
               || target.startsWith(u"~/");
    }
    if (target.contains(u'/') || target.contains(u'\\') || target.contains(u'@'))
        return true;
    const qsizetype dot = target.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView extension = target.sliced(dot + 1);
    return !extension.isEmpty() && extension.size() <= 5
           && std::all_of(extension.begin(), extension.end(),
                          [](QChar c) { return c.isLetterOrNumber(); })
           && std::any_of(extension.begin(), extension.end(),
                          [](QChar c) { return c.isLetter(); });
}

TargetState CheckTarget(const QString &target, const QString &directory)
{
    const QString lower = target.toLower();
    if (lower.startsWith(u"mailto:") || lower.startsWith(u"www.") || lower.contains(u"//"))
        return TargetState::NotChecked;
    if (target.contains(u'@') && !target.contains(u'/') && !target.contains(u'\\'))
        return TargetState::NotChecked; // a mail address written without its scheme
    if (target.trimmed().isEmpty())
        return TargetState::Missing;
#ifndef Q_OS_WIN
    // Windows paths and programs ("C:\\...", "\\Dokumenty\\...", "calc.exe") cannot be
    // looked for on this system; they are neither there nor missing.
    const bool windowsPath = target.contains(u'\\')
                             || (target.size() >= 2 && target[1] == u':' && target[0].isLetter());
    const bool windowsProgram = lower.endsWith(u".exe") || lower.endsWith(u".bat")
                                || lower.endsWith(u".cmd") || lower.endsWith(u".com");
    if (windowsPath || (windowsProgram && !QFileInfo::exists(QDir(directory).filePath(target))))
        return TargetState::NotChecked;
#endif
    if (QFileInfo::exists(QDir(directory).filePath(target)))
        return TargetState::Exists;
    const bool bareName = !target.contains(u'/') && !target.contains(u'\\');
    if (bareName && !QStandardPaths::findExecutable(target).isEmpty())
        return TargetState::Exists;
    return TargetState::Missing;
}

} // namespace LinkScan
