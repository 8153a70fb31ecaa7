#pragma once

#include <QWidget>

// The one main window: navigation tree on the left, the notebook editor on the right.
class MainForm : public QWidget
{
    Q_OBJECT

public:
    explicit MainForm(QWidget *parent = nullptr);
};
