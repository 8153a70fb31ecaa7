#pragma once

#include <QIcon>
#include <QWidget>

class FindPanel;
class QHBoxLayout;
class QLabel;
class QToolButton;

// The window's own title bar `pnlTitle`: icon, title label, and the minimise (hidden),
// maximise and close buttons at the right; the find panel sits left of them when
// the window is not full screen.
class TitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit TitleBar(QWidget *parent = nullptr);

    void setIcon(const QPixmap &icon);
    void setTitle(const QString &title);
    // Takes the find panel into the bar, left of the window buttons.
    void placeFindPanel(FindPanel *panel);

    QLabel *imgIcon() const { return m_icon; }
    QLabel *lblApplTitle() const { return m_title; }
    QToolButton *sbExit() const { return m_exit; }
    QToolButton *sbMaximize() const { return m_maximize; }
    QToolButton *sbMinimize() const { return m_minimize; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *addWindowButton(const QString &name, const QIcon &icon);

    QHBoxLayout *m_layout = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_minimize = nullptr;
    QToolButton *m_maximize = nullptr;
    QToolButton *m_exit = nullptr;
};
