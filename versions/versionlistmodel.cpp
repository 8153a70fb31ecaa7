/*
 * Turns the stored versions into rows for a list view. setVersions() replaces the whole list, and
 * data() answers from it, with RowText() building the line on display.
 */
#include "versions/versionlistmodel.h"

#include "versions/versiontexts.h"

#include "text/notebooktext.h"

#include <QLocale>

namespace {
// The addresses a row names before it only counts the rest.
constexpr int NamedInRow = 4;
} // namespace

// The reset makes views drop their current row, so the caller has to choose one again.
void VersionListModel::setVersions(QList<VersionStore::Version> versions)
{
    beginResetModel();
    m_versions = std::move(versions);
    endResetModel();
}

// The list is flat: a row has no children.
int VersionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_versions.size());
}

QString VersionListModel::RowText(const VersionStore::Version &version)
{
    const QLocale locale;
    const QString when = locale.toString(version.when.toLocalTime(), QStringLiteral("d. M. yyyy"))
                         + u' ' + version.when.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    QString changed = VersionText::NothingChanged();
    if (version.changedCount > 0) {
        QStringList named = version.changed.mid(0, NamedInRow);
        // The count can exceed the names: 6 changed sections show four addresses and an ellipsis,
        // 4 show no ellipsis. A version that kept fewer names than it counted gets one too.
        if (version.changedCount > named.size())
            named << QString(NotebookText::Ellipsis);
        changed = VersionText::ChangedSections()
                      .arg(version.changedCount)
                      .arg(named.join(QStringLiteral(", ")));
    }
    return VersionText::VersionRow().arg(when, version.computer, changed);
}

QVariant VersionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_versions.size())
        return {};
    const VersionStore::Version &version = m_versions.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return RowText(version);
    case Qt::ToolTipRole:
        return version.changed.join(u'\n');
    case IdRole:
        return version.id;
    case ChangedRole:
        return version.changed;
    case ComputerRole:
        return version.computer;
    case WhenRole:
        return version.when;
    default:
        return {};
    }
}
