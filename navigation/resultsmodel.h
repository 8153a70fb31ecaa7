#pragma once

#include "navigation/linkscan.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <functional>

// One row of the results list.
struct ResultRow
{
    enum class Kind {
        Text,     // a place in the text: `position`, `length`
        Section,  // a section's header: `position` is the header line's start
        TreeItem, // an item of the navigation tree: `node` is its absolute index
        Folded,   // rows not shown until the row is opened: `length` is their number
    };
    Kind kind = Kind::Text;
    qsizetype position = 0;
    qsizetype length = 0;
    int node = -1;
    QString note; // what is wrong with a link, or that it was not checked
};

// The rows of the results list over one copy of the editor's text, which the rows'
// positions refer to. Each row shows its section (identifier and title) and the line
// with the hit marked; lines are read from the text only when a row is drawn, so a
// list of a million hits holds a million small records and nothing more.
class ResultsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        SectionRole = Qt::UserRole + 1, // identifier and title
        LineRole,                       // the line (or its part around the hit)
        HitStartRole,                   // where the hit starts in LineRole's text
        HitLengthRole,
        NoteRole,
    };

    // The caption of a tree item by its absolute index.
    using NodeCaption = std::function<QString(int node)>;

    explicit ResultsModel(QObject *parent = nullptr);

    // Drops all rows and takes the text and sections new rows will refer to.
    void reset(const QString &text, const QList<LinkScan::Section> &sections,
               NodeCaption nodeCaption = {});
    void append(const QList<ResultRow> &rows);
    // Replaces the row at `index` by `rows`: a folded row opened.
    void unfold(int index, const QList<ResultRow> &rows);
    void clear();

    const ResultRow &row(int index) const { return m_rows.at(index); }
    const QList<LinkScan::Section> &sections() const { return m_sections; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QString sectionLabel(qsizetype position) const;

    QList<ResultRow> m_rows;
    QString m_text;
    QList<LinkScan::Section> m_sections;
    NodeCaption m_nodeCaption;
};
