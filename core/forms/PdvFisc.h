#pragma once
// The sale screen, the program's only main window.
#include <QtWidgets/QMainWindow>

class TFPdvFisc : public QMainWindow {
    Q_OBJECT
public:
    explicit TFPdvFisc(QWidget* parent = nullptr);
    ~TFPdvFisc() override;
};
