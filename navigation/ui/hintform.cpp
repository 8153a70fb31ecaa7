/*
 * Shows one line of text in a tooltip window that does not take the focus. The caller sets the
 * text first and then sizes the window from the label's new width, because setText resizes only
 * the label. The background and border are painted here from the palette.
 */
#include "navigation/ui/hintform.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int InitialWidth = 173;
constexpr int InitialHeight = 24;
constexpr int ShapeHeight = 65;
constexpr int LabelTop = 4;
constexpr int CornerRadius = 8;
} // namespace

HintForm::HintForm(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("FormHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(InitialWidth, InitialHeight);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblHint"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    m_label->setFont(font);
    m_label->move(LabelLeft, LabelTop);
}

void HintForm::setText(const QString &text)
{
    m_label->setText(text);
    m_label->adjustSize();
}

void HintForm::paintEvent(QPaintEvent *)
{
    // A rounded shape taller than the window and aligned to its bottom: only its
    // rounded lower corners show.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // At a height of 24 the shape runs from -40.5 to 23.5, so its upper corners fall outside the
    // window. The half pixels centre the one-pixel outline on whole pixels.
    shape.addRoundedRect(QRectF(0.5, height() - ShapeHeight + 0.5, width() - 1, ShapeHeight - 1),
                         CornerRadius, CornerRadius);
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawPath(shape);
}
