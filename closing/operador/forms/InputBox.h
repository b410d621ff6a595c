#pragma once
// InputBox: one line of text asked of the operator under a title and a prompt. Enter
// confirms, Esc cancels.
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <optional>

class QLabel;
class QLineEdit;

class TFInputBox : public QDialog {
    Q_OBJECT
public:
    TFInputBox(const QString& titulo, const QString& prompt, const QString& padrao, QWidget* parent = nullptr);

    // The text confirmed; none when cancelled.
    static std::optional<QString> Pergunta(const QString& titulo, const QString& prompt, const QString& padrao,
                                           QWidget* dono);

private:
    QLabel* LbPrompt;
    QLineEdit* EdtValor;
};
