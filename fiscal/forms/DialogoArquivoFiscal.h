#pragma once
// What the three file dialogs share: the shop's branch record read when the dialog is
// created (its municipal registration proposed in the field), the municipal field, the
// progress bar, and a run under the working guard.
#include "closing/kit/forms/PosDialog.h"

#include <functional>
#include <initializer_list>
#include <memory>

class QLineEdit;
class QProgressBar;
class TFilial;

class TDialogoArquivoFiscal : public PosDialog {
    Q_OBJECT
public:
    explicit TDialogoArquivoFiscal(QWidget* parent = nullptr);
    ~TDialogoArquivoFiscal() override;

protected:
    // Runs the writing with the buttons disabled and the bar moving; false when it failed
    // (the error was shown).
    bool ExecutaGeracao(std::initializer_list<QWidget*> botoes,
                        const std::function<void(const std::function<void(int, int)>&)>& trabalho);

    QLineEdit* EdtInscMunicipal;
    QProgressBar* Barra;

private:
    std::unique_ptr<TFilial> filial_;
};
