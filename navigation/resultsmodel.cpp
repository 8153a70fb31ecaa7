/*
 * Answers a list view from small row records and one kept copy of the text. A new list begins with
 * reset, append adds rows at the end, and unfold puts several rows in the place of one. Labels,
 * lines and hit marks are not stored: data works them out at each request from the row's position,
 * the text and the section list. Positions are offsets into m_text, so rows made for one text must
 * not be added after a reset to another.
 */
#include "navigation/resultsmodel.h"

#include "text/notebooktext.h"

namespace {

// The longest stretch of a line shown; a hit deep in a long line is shown with the
// text just before it.
constexpr qsizetype ShownLine = 240;
constexpr qsizetype ShownBeforeHit = 60;

const QString TreeLabel = QStringLiteral(u"Navigačný strom");
const QString FoldedLabel = QStringLiteral(u"neoverené: ");
const QString FoldedLine =
    QStringLiteral(u"webové a e-mailové adresy, Enter alebo klik ich ukáže");

} // namespace

ResultsModel::ResultsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ResultsModel::reset(const QString &text, const QList<LinkScan::Section> &sections,
                         NodeCaption nodeCaption)
{
    // Rows, text and sections change inside one model reset, so a view is never asked to draw an
    // old position against the new text. The text shares its characters with the caller's string
    // until one of them is changed.
    beginResetModel();
    m_rows.clear();
    m_text = text;
    m_sections = sections;
    m_nodeCaption = std::move(nodeCaption);
    endResetModel();
}

void ResultsModel::append(const QList<ResultRow> &rows)
{
    // An empty list has no valid range to announce: with 5 rows present it would run from 5 to 4.
    if (rows.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows.append(rows);
    endInsertRows();
}

void ResultsModel::unfold(int index, const QList<ResultRow> &rows)
{
    if (index < 0 || index >= m_rows.size())
        return;
    // The change is announced as a removal and then an insertion, since each needs its own range
    // and m_rows must match it between begin and end. Opening row 7 into 3 rows inserts 7 to 9,
    // and the rows after it end up 2 places lower.
    beginRemoveRows({}, index, index);
    m_rows.removeAt(index);
    endRemoveRows();
    // Opening a row into nothing just removes it.
    if (rows.isEmpty())
        return;
    beginInsertRows({}, index, int(index + rows.size() - 1));
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_rows.insert(index + i, rows[i]);
    endInsertRows();
}

void ResultsModel::clear()
{
    // The default argument also drops the caption function, with whatever it has captured.
    reset(QString(), {});
}

int ResultsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: by Qt's convention a valid parent, which is a row, has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QString ResultsModel::sectionLabel(qsizetype position) const
{
    // A negative index means that no section holds the position, and the label stays empty.
    const qsizetype at = LinkScan::SectionAt(m_sections, position);
    if (at < 0)
        return {};
    const LinkScan::Section &section = m_sections[at];
    if (section.title == section.identifier)
        return section.identifier;
    return section.identifier + QStringLiteral("  ") + section.title;
}

QVariant ResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ResultRow &row = m_rows[index.row()];

    // Folded rows and tree items have no place in the text, so both are answered before the line
    // is looked up. Here length is a count of rows, not of characters.
    if (row.kind == ResultRow::Kind::Folded) {
        const QString label = FoldedLabel + QString::number(row.length);
        switch (role) {
        case SectionRole:
            return label;
        case Qt::DisplayRole:
            return label + u' ' + FoldedLine;
        case LineRole:
            return FoldedLine;
        case HitStartRole:
        case HitLengthRole:
            return 0;
        default:
            return {};
        }
    }

    if (row.kind == ResultRow::Kind::TreeItem) {
        // The caption is asked for at each request and not kept in the row; without a caption
        // function it is empty.
        const QString caption = m_nodeCaption ? m_nodeCaption(row.node) : QString();
        switch (role) {
        case SectionRole:
            return TreeLabel;
        case Qt::DisplayRole:
            return TreeLabel + u' ' + caption;
        case LineRole:
            return caption;
        case HitStartRole:
            return 0;
        // The whole caption counts as the hit.
        case HitLengthRole:
            return int(caption.size());
        case NoteRole:
            return row.note;
        default:
            return {};
        }
    }

    LinkScan::LineSpan span = LinkScan::LineAt(m_text, row.position);
    // The line's indentation is not shown.
    while (span.length > 0 && span.start < row.position
           && (m_text[span.start] == u' ' || m_text[span.start] == u'\t')) {
        // Start and length move together, so the end of the line stays put. The loop stops at the
        // hit, which keeps hitInLine from going negative when the hit lies in the indentation.
        ++span.start;
        --span.length;
    }
    const qsizetype hitInLine = row.position - span.start;
    // For a hit 100 characters into a 500-character line, from is 40, shown is 240 and the hit
    // starts at 60 in the shown text. A hit at 30 leaves from at 0 and starts at 30.
    const qsizetype from = hitInLine > ShownBeforeHit ? hitInLine - ShownBeforeHit : 0;
    const qsizetype shown = std::min(span.length - from, ShownLine);
    // Only the roles that show the line pay for cutting it out. One tab becomes one space, so the
    // hit's start and length still fit.
    const auto line = [&] {
        QString text = m_text.mid(span.start + from, shown);
        text.replace(u'\t', u' ');
        return text;
    };
    switch (role) {
    case Qt::DisplayRole:
        return sectionLabel(row.position) + QStringLiteral(" | ") + line();
    case SectionRole:
        return sectionLabel(row.position);
    case LineRole:
        return line();
    case HitStartRole:
        return int(hitInLine - from);
    case HitLengthRole:
        // A hit is marked only as far as the shown part goes: 300 characters starting at 60 of 240
        // shown are marked for 180.
        return int(std::min(row.length, shown - (hitInLine - from)));
    case NoteRole:
        return row.note;
    default:
        return {};
    }
}
