#pragma once

#include <QToolButton>

// A flat button of a self-drawn bar (the "x" that closes a panel): it draws its text in
// the colours of the background it stands on, the nearest widget above it that fills its
// own background, so it reads like the bar's labels whatever colours the desktop's
// palette gives buttons.
class BarButton : public QToolButton
{
    Q_OBJECT

public:
    explicit BarButton(QWidget *parent = nullptr);

    // The widget whose filled background shows behind `widget`: `widget` itself or the
    // nearest parent that fills its background; the window when none does.
    static const QWidget *Background(const QWidget *widget);
    // `label` takes its text colour from the background it stands on.
    static void InkFromBackground(QWidget *label);

protected:
    void paintEvent(QPaintEvent *event) override;
};
