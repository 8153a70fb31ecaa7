#pragma once

#include "storage/treefile.h"

#include <QList>

// The hidden raw node tree `tvCntData`: the node texts of the navigation tree in
// depth-first order with their levels, exactly as the tree file holds them.
class RawNodeTree
{
public:
    void loadNodes(const QList<TreeFile::Node> &nodes) { m_nodes = nodes; }
    const QList<TreeFile::Node> &nodes() const { return m_nodes; }
    int count() const { return int(m_nodes.size()); }

private:
    QList<TreeFile::Node> m_nodes;
};
