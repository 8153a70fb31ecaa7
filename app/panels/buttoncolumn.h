#pragma once

#include <QWidget>

class QToolButton;

// A silver column of five flat buttons beside the tree or the editor: menu, new item,
// delete item, expand all, collapse all.
class ButtonColumn : public QWidget
{
    Q_OBJECT

public:
    // `suffix` is appended to the buttons' names ("" for the left column, "1" for the
    // right one).
    explicit ButtonColumn(const QString &suffix, QWidget *parent = nullptr);

    QToolButton *sbMenu() const { return m_menu; }
    QToolButton *sbNewItem() const { return m_newItem; }
    QToolButton *sbDelItem() const { return m_delItem; }
    QToolButton *sbExpand() const { return m_expand; }
    QToolButton *sbCollapse() const { return m_collapse; }

private:
    QToolButton *addButton(const QString &name, int index);

    QToolButton *m_menu = nullptr;
    QToolButton *m_newItem = nullptr;
    QToolButton *m_delItem = nullptr;
    QToolButton *m_expand = nullptr;
    QToolButton *m_collapse = nullptr;
};
