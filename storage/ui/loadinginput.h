#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAbstractScrollArea;
class QEvent;
class QWidget;

// The window while a notebook goes into it in steps. Between the steps the window is
// drawn, and the text, showing what is in so far, scrolls with the wheel and its scroll
// bars. Everything else the user does (keys, clicks, closing the window) is kept and
// given, in order, once the load is over, to the whole text: nothing is lost and nothing
// reaches a half-loaded text. A question asked during the load takes its own input.
class LoadingInput : public QObject
{
    Q_OBJECT

public:
    // `firstLines` shows the first lines at the place the finished load will show,
    // once they are in the editor.
    LoadingInput(QAbstractScrollArea *text, std::function<void()> firstLines);
    ~LoadingInput() override;
    LoadingInput(const LoadingInput &) = delete;
    LoadingInput &operator=(const LoadingInput &) = delete;

    // The first lines of the text are in the editor.
    void firstLinesIn();
    // Lets the window draw and the text scroll, between two steps of the load.
    void yieldToWindow();
    // The load is over: the text stays where it was scrolled to, and what was kept is
    // given in order. Holds nothing from here on; also done when the object goes.
    void release();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Kept
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    // The wheel over the text, or the mouse on its scroll bars.
    bool scrollsText(const QEvent *event) const;
    static void give(Kept &kept);

    QPointer<QAbstractScrollArea> m_text;
    std::function<void()> m_firstLines;
    bool m_holding = true;
    std::vector<Kept> m_kept;
    // A window the user asked to close.
    QPointer<QWidget> m_closing;
    // A scroll bar's slider is being dragged.
    bool m_draggingBar = false;
    // The user scrolls the text in this turn of the window.
    bool m_scrollingNow = false;
    // Where the user scrolled the text to, when they did.
    bool m_scrolled = false;
    int m_vertical = 0;
    int m_horizontal = 0;
};
