/*
 * Builds a narrow column of five stacked tool buttons whose icons are painted in code instead of
 * read from image files. The constructor makes each button with addButton(), then gives it an icon
 * from glyphIcon() and a tooltip. No click is connected here; the header's accessors hand the
 * buttons out for that.
 */
#include "app/panels/buttoncolumn.h"

#include "app/panels/panellook.h"
#include "app/uitexts.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

constexpr int ButtonWidth = 23;
constexpr int ButtonHeight = 22;
constexpr int ButtonLeft = 4;

enum class Glyph { Menu, Add, Remove, Expand, Collapse };

QIcon glyphIcon(Glyph glyph)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(40, 40, 40));
    switch (glyph) {
    case Glyph::Menu:
        for (int y : {4, 8, 12})
            p.drawLine(3, y, 13, y);
        break;
    case Glyph::Add:
        p.drawLine(8, 3, 8, 13);
        p.drawLine(3, 8, 13, 8);
        break;
    case Glyph::Remove:
        p.drawLine(3, 8, 13, 8);
        break;
    case Glyph::Expand:
    case Glyph::Collapse: {
        QPainterPath path;
        // Both glyphs are one triangle, flipped: Expand has its base at y 5 and its tip at y 11,
        // Collapse its base at 11 and its tip at 5.
        const bool down = glyph == Glyph::Expand;
        path.moveTo(3, down ? 5 : 11);
        path.lineTo(13, down ? 5 : 11);
        path.lineTo(8, down ? 11 : 5);
        path.closeSubpath();
        // Fill only: the 2-pixel pen would draw an outline beyond the corners.
        p.setPen(Qt::NoPen);
        p.drawPath(path);
        break;
    }
    }
    return QIcon(pixmap);
}

} // namespace

ButtonColumn::ButtonColumn(const QString &suffix, QWidget *parent)
    : QWidget(parent)
{
    PanelLook::Fill(this, PanelLook::Silver);
    setFixedWidth(30);

    m_menu = addButton(QStringLiteral("sbMenu") + suffix, 0);
    m_newItem = addButton(QStringLiteral("sbNewItem") + suffix, 1);
    m_delItem = addButton(QStringLiteral("sbDelItem") + suffix, 2);
    m_expand = addButton(QStringLiteral("sbExpand") + suffix, 3);
    m_collapse = addButton(QStringLiteral("sbCollapse") + suffix, 4);

    m_menu->setIcon(glyphIcon(Glyph::Menu));
    m_newItem->setIcon(glyphIcon(Glyph::Add));
    m_delItem->setIcon(glyphIcon(Glyph::Remove));
    m_expand->setIcon(glyphIcon(Glyph::Expand));
    m_collapse->setIcon(glyphIcon(Glyph::Collapse));

    m_menu->setToolTip(UiText::HintMenu());
    m_newItem->setToolTip(UiText::HintNewItem());
    m_delItem->setToolTip(UiText::HintDelItem());
    m_expand->setToolTip(UiText::HintExpand());
    m_collapse->setToolTip(UiText::HintCollapse());
}

QToolButton *ButtonColumn::addButton(const QString &name, int index)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    // There is no layout, so index alone sets the place: index 4 starts at y 88, and the five
    // buttons take 110 pixels. Across, 4 + 23 leaves 3 of the column's 30 pixels free.
    button->setGeometry(ButtonLeft, index * ButtonHeight, ButtonWidth, ButtonHeight);
    return button;
}
