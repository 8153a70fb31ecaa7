/*
 * Shows one question at a time, its callback held in m_chosen while the question is open. ask()
 * swaps in a new callback and answers the old one with 0. A click goes through choose(), which
 * empties m_chosen and hides the bar before calling back; withdraw() closes the question without
 * calling anyone.
 */
#include "storage/ui/noticebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

const QColor NoticeColour(255, 243, 205);
const QColor NoticeBorder(214, 190, 120);

} // namespace

NoticeBar::NoticeBar(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlNotice"));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    QPalette look = palette();
    look.setColor(QPalette::Window, NoticeColour);
    look.setColor(QPalette::WindowText, Qt::black);
    look.setColor(QPalette::Light, NoticeBorder);
    look.setColor(QPalette::Dark, NoticeBorder);
    setPalette(look);
    // Without this a child widget lets its parent's background show through, and the Window colour
    // set above is not painted.
    setAutoFillBackground(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    // QLabel's default format would render text that looks like markup as rich text.
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_label, 1);
    m_first = new QPushButton(this);
    m_second = new QPushButton(this);
    for (QPushButton *button : {m_first, m_second}) {
        // The user may be typing when the bar appears: no key may press its buttons.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    connect(m_first, &QPushButton::clicked, this, [this] { choose(1); });
    connect(m_second, &QPushButton::clicked, this, [this] { choose(2); });
    hide();
}

void NoticeBar::ask(const QString &text, const QString &first, const QString &second,
                    std::function<void(int)> chosen)
{
    m_label->setText(text);
    m_first->setText(first);
    m_first->setVisible(!first.isEmpty());
    m_second->setText(second);
    m_second->setVisible(!second.isEmpty());
    // A question this notice replaces was not answered: its asker hears 0.
    const std::function<void(int)> replaced = std::exchange(m_chosen, std::move(chosen));
    show();
    // Called last, with the new question already stored and shown, so a callback that touches the
    // bar acts on the new question.
    if (replaced)
        replaced(0);
}

void NoticeBar::withdraw()
{
    m_chosen = nullptr;
    hide();
}

void NoticeBar::choose(int button)
{
    // Taken out first: the answer may show the next notice.
    const std::function<void(int)> chosen = std::move(m_chosen);
    // A moved-from std::function may still hold a target, so it is emptied explicitly.
    m_chosen = nullptr;
    hide();
    if (chosen)
        chosen(button);
}
