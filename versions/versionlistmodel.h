#pragma once

#include "versions/versionstore.h"

#include <QAbstractListModel>
#include <QList>

// The recorded versions as a list, newest first: date and time, the computer's name and
// the changed sections in one line each.
class VersionListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1, // the commit, in hex
        ChangedRole,               // the changed sections' addresses (QStringList)
        ComputerRole,
        WhenRole,                  // QDateTime
    };

    using QAbstractListModel::QAbstractListModel;

    void setVersions(QList<VersionStore::Version> versions);
    const VersionStore::Version &version(int row) const { return m_versions.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // One row's text.
    static QString RowText(const VersionStore::Version &version);

private:
    QList<VersionStore::Version> m_versions;
};
