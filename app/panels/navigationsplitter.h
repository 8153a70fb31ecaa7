#pragma once

#include <QSplitter>

// The splitter `spltLeft` between the navigation column and the text column. It keeps
// the text area usable: when the text area gets too narrow the navigation column gives
// way, and it takes back the width the user chose once the window is wide enough again.
// The dragged handle moves on release, and the navigation column is fitted after the
// splitter has laid out its children, never from inside that layout.
class NavigationSplitter : public QSplitter
{
    Q_OBJECT

public:
    NavigationSplitter(QWidget *navigation, QWidget *text, QWidget *parent = nullptr);

    // The navigation width the user chose last (by dragging the handle).
    int chosenNavigationWidth() const { return m_chosenWidth; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleFit();
    void fitNavigation();

    QWidget *m_navigation = nullptr;
    QWidget *m_text = nullptr;
    int m_chosenWidth = 0;
    bool m_fitPending = false;
    bool m_movedByUser = false;
};
