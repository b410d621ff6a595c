#pragma once
// TFFunEcf: the menu of the printer, cash, import, TEF and pharmacy functions. What each
// button offers comes from ConfiguraBotoes; what it does from the FuncoesEcf routines and
// the dialogs the closing registers.
#include "closing/caixa/RelatorioDia.h"
#include "closing/kit/forms/PosDialog.h"
#include "closing/operador/FuncoesEcf.h"

#include <QtCore/QHash>
#include <functional>
#include <vector>

class QPushButton;
class TTeclasFuncao;

class TFFunEcf : public PosDialog {
    Q_OBJECT
public:
    // `teclas`: the sale screen's keys, through which fuellings are sold before a Z (none in
    // the menu's own tests).
    explicit TFFunEcf(QWidget* parent = nullptr, TTeclasFuncao* teclas = nullptr);

    void ConfiguraBotoes();
    // The wait between two authentications (tests make it instant).
    void DefineEspera(FuncoesEcf::Espera espera) { espera_ = std::move(espera); }
    // The file the day's report is saved into (tests answer without a file dialog).
    void DefineEscolhaArquivo(EscolheArquivoTexto escolha) { escolheArquivo_ = std::move(escolha); }

    using PosDialog::Executa;
    static void Executa(QWidget* dono, TTeclasFuncao* teclas);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    // One row per button: what it opens (true closes the menu) and, for a function another
    // part of the till provides, whether that part is present.
    struct Destino {
        const char* botao;
        std::function<bool()> disponivel;
        std::function<bool()> abre;
    };
    std::vector<Destino> Destinos();
    std::vector<Destino> DestinosCancelamentos();
    std::vector<Destino> DestinosImportacoes();
    std::vector<Destino> DestinosImpressora();
    std::vector<Destino> DestinosTef();
    std::vector<Destino> DestinosOutras();

    void MontaGrupos();
    void Liga(const QString& nome, std::function<bool()> acao);
    void Aciona(QPushButton* botao, const std::function<bool()>& acao);
    bool Autenticacao();
    bool ReducaoZ();

    QWidget* painel_ = nullptr; // every button: disabled as one while a function runs
    QHash<QString, QPushButton*> botoes_;
    QHash<QString, std::function<bool()>> disponiveis_;
    TTeclasFuncao* teclas_;
    FuncoesEcf::Espera espera_;
    EscolheArquivoTexto escolheArquivo_;
    bool mostrado_ = false;
    bool emExecucao_ = false;
};
