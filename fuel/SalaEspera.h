#pragma once
// TFPdvFiscPosto's rules: the waiting room of the fuel station. It loads the nozzles and
// the pending fuellings, keeps the selection (the process-wide AbastecimentosSelecionados),
// answers the room's keys and turns the selection into sale items. The form only shows
// what this class decides; F10 and F12 are the sale screen's own keys.
#include "fuel/BotoesBicos.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

class TColAbastecimento;
class TColBicos;
class TProduto;
class TTeclasFuncao;

class TSalaEspera {
public:
    explicit TSalaEspera(TTeclasFuncao& teclas);
    ~TSalaEspera();
    TSalaEspera(const TSalaEspera&) = delete;
    TSalaEspera& operator=(const TSalaEspera&) = delete;

    // The nozzle list and every pending fuelling.
    void Carrega();
    void RecarregaBicos();
    void RecarregaPendentes();
    const TColBicos* Bicos() const { return bicos_.get(); }
    const TColAbastecimento* Pendentes() const { return pendentes_.get(); }

    // What a nozzle's button shows now: its picture and its frame.
    struct EstadoBico {
        BotoesBicos::Glifo glifo = BotoesBicos::glFalha;
        unsigned moldura = BotoesBicos::kMolduraNeutra;
    };
    EstadoBico Estado(const QString& codBico) const;
    bool TemPendentes(const QString& codBico) const;

    // One row of the totaliser grid per nozzle, in ascending nozzle number.
    struct Encerrante {
        QString bico; // characters 4-5 of the code
        QString descricao;
        double inicial = 0;
        double final = 0;
        double afericao = 0;
    };
    std::vector<Encerrante> Encerrantes() const;
    QString InformacaoTurno() const;

    // What the room offers in this configuration.
    bool LancamentoManual() const;   // F2 and F3: only without a pump controller
    bool ContratoDisponivel() const; // F7: only while no coupon is open
    bool AtualizaStatus() const;     // the refresh timer runs with a controller
    bool LegendaVisivel() const;
    int IntervaloAtualizacao() const;

    // The keys. Those answering bool answer true when the room closes.
    bool Vende();          // F1
    bool FinalizaDireto(); // F11
    bool VendaContrato();  // F7
    void SelecionaTodos(); // Ctrl+T
    void LimpaSelecao();   // Ctrl+L
    void Clientes();       // F5
    void Precos();         // F8
    void MenuFiscal();     // F10
    void Funcoes();        // F12
    // The dialogs that change the fuellings; true when the room must refresh its lists.
    bool LancaAbastecimento();                          // F2
    bool LancaAfericao();                               // F3
    bool ListaAbastecimentos(const QString& dicaBotao); // a nozzle's button
    bool VisualizaSelecao();                            // Ctrl+V
    void PesquisaCheque();                              // F6
    void LancaDespesa();                                // F9

    bool GetVende() const { return vende_; }
    bool GetFinalizaDireto() const { return finalizaDireto_; }
    bool GetVendaContrato() const { return vendaContrato_; }

    // The selection as sale items, each with a copy of its fuelling; what became an item
    // leaves the selection, a fuelling whose product is missing stays picked.
    std::vector<std::unique_ptr<TProduto>> GeraItensAbastecimentos();

private:
    bool ConfereLimiteCupom() const;
    bool ConfereLimitesContrato(const QString& codCliente) const;

    TTeclasFuncao& teclas_;
    std::unique_ptr<TColBicos> bicos_;
    std::unique_ptr<TColAbastecimento> pendentes_;
    bool vende_ = false;
    bool finalizaDireto_ = false;
    bool vendaContrato_ = false;
};
