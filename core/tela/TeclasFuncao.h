#pragma once
// The function keys of the sale screen and the clicks of their panels: what each key checks
// before it opens its screen through the dialog registry, and what it does with the answer.
// The window itself stays out: it implements ITelaTeclas, and tests give a double.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "core/controle/PrecondicoesEncerramento.h"

#include <optional>

class ITelaTeclas {
public:
    virtual ~ITelaTeclas() = default;
    virtual bool PainelDAVVisivel() const = 0;
    virtual bool PainelNovartisVisivel() const = 0;
    virtual void MostraAutenticacaoNovartis() = 0;
    virtual void EscondeFoto() = 0;
    virtual void IniciaTimerFoto() = 0;
    virtual void FocaPrimeiroCampo() = 0;
    // UltimaTecla := 13, the quantity box takes the quantity when one is given, and the
    // code is entered as if typed (PExitProduto with grade "0000").
    virtual void EntraProduto(const QString& codigo, std::optional<double> quantidade) = 0;
    // EdtProduto, EdtDesconto and EdtQuantidade: a DAV sale takes items only from its file.
    virtual void DesabilitaEntrada() = 0;
    virtual void IniciaTimerDocAuxVenda() = 0;
    virtual void FechaTela() = 0;
    virtual void CursorEspera(bool espera) = 0;
};

class TTeclasFuncao {
public:
    explicit TTeclasFuncao(ITelaTeclas& tela) : tela_(tela) {}

    // Runs the key's handler; false for a key that is not one of these (or F1 off the
    // fuel station), so the screen handles it.
    bool TeclaFuncao(int tecla);

    void PanelSalaEsperaClick(); // F1
    void PanelClienteClick();    // F5
    void PanelNovartisClick();   // F7
    void PanelPrecoClick();      // F8
    void PanelDAVClick();        // F9
    void PanelMenuFiscalClick(); // F10
    void IniciaEncerramento();   // F11
    void PanelFuncoesClick();    // F12

    // Sells what is queued as one coupon: the item-sale thread started on the queue, every
    // item sold, then the closing screen; `obrigatorio` keeps that screen until it closed.
    void VendeFilaEEncerra(bool obrigatorio);

    // The DAV file import; with `automatico` the picker takes the first file itself.
    bool ImportaDAV(bool automatico = false);
    void AtualizaStatusVenda();
    // The sale screen's watch recorded a cut closing (VigiaPendencias.h): the sale ended as
    // after its closing screen.
    void AposFechamentoGravadoNaVolta() { AposVendaEncerrada(); }
    void SetVendaContrato(bool vendaContrato) { vendaContrato_ = vendaContrato; }
    bool GetVendaContrato() const { return vendaContrato_; }
    // Files that failed their import and could not be renamed; never offered again.
    const QStringList& DavsNaoRenomeados() const { return davsNaoRenomeados_; }

private:
    TResultadoRegra ConfereOrcamentoEntregue();
    void EntraItensNaoBaixados(const TOrcamento& orcamento, const QList<TItemNaoBaixado>& linhas);
    // The sale ended and the next one is prepared: the code box, and the fuel station's
    // contract sale ended and its waiting room opened again when the settings ask.
    void AposVendaEncerrada();
    void CancelaCupomNovartis();
    void RenomeiaDavReprovado(const QString& arquivo);
    void IniciaVendaFila();

    ITelaTeclas& tela_;
    bool vendaContrato_ = false;
    QStringList davsNaoRenomeados_;
};

// The name a DAV file takes when its import fails.
QString NomeDavReprovado(const QString& arquivo);

// Shared by the keys and the automatic timer.
bool FilaVendida();
// Handles window messages until the item-sale thread has sold every queued item.
void AguardaFilaVendida();
// The printer's serial and the grand total match the stored ones (each check shows its own message).
bool IdentidadeImpressora();
// In fuel-station mode the operator's salesman needs an open shift.
bool ConfereTurno();
