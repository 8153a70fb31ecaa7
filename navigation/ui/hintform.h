#pragma once

#include <QWidget>

class QLabel;

// The small borderless window under a history arrow that tells where the arrow leads.
// It stays on top and never takes the keyboard focus.
class HintForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int LabelLeft = 6;

    explicit HintForm(QWidget *parent = nullptr);

    QLabel *lblHint() const { return m_label; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label = nullptr;
};
