/*
 * Lays out the search field and its hide button without gaps in a fixed 118 by 19 strip; no
 * signals are connected here, so the panel's user wires both widgets through the accessors.
 */
#include "app/findpanel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

FindPanel::FindPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlFind"));
    setFixedSize(118, 19);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtFind"));
    layout->addWidget(m_edit);
    m_hide = new QToolButton(this);
    m_hide->setObjectName(QStringLiteral("sbHideFind"));
    m_hide->setText(QStringLiteral("x"));
    m_hide->setAutoRaise(true);
    layout->addWidget(m_hide);
    hide();
}
