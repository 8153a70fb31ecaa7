#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

// A thin bar above the editor that tells of something the user should decide, without
// interrupting: it takes neither the focus nor a key, and waits until one of its buttons
// is clicked. A later notice replaces the one shown.
class NoticeBar : public QFrame
{
    Q_OBJECT

public:
    explicit NoticeBar(QWidget *parent = nullptr);

    // Shows `text` with the buttons `first` and `second` ("" leaves it out); `chosen`
    // hears 1 or 2 when one is clicked, and the bar hides, or 0 when a later notice
    // replaces this one.
    void ask(const QString &text, const QString &first, const QString &second,
             std::function<void(int button)> chosen);
    // Hides the bar; its question is no longer open.
    void withdraw();
    bool asking() const { return !isHidden(); }

    QLabel *label() const { return m_label; }
    QPushButton *firstButton() const { return m_first; }
    QPushButton *secondButton() const { return m_second; }

private:
    void choose(int button);

    QLabel *m_label = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_second = nullptr;
    std::function<void(int)> m_chosen;
};
