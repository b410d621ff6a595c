#pragma once
// The TEF client as the sale core sees it. This base answers False to everything, so a
// till without TEF (or before a client is chosen) behaves as "no manager, nothing pending".
// The real clients (dial, dedicated) derive from it and live with the services.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include <functional>
#include <memory>

// The operator-message window that stays up while the receipts print. Core sees no
// widgets, so the forms layer installs the opener; destroying the handle closes the window.
class IJanelaMensagemTef {
public:
    virtual ~IJanelaMensagemTef() = default;
};
// Opens the window with its four label texts; `expira` is called once when its timer
// runs out (after `intervaloMs`), on the user-interface thread.
using AbreJanelaMensagemTef = std::function<std::unique_ptr<IJanelaMensagemTef>(
    const QStringList& rotulos, int intervaloMs, std::function<void()> expira)>;
// Installs the opener and returns the previous one. Without one the message is a modal box.
AbreJanelaMensagemTef DefineAberturaJanelaMensagemTef(AbreJanelaMensagemTef abre);

class TTef {
public:
    TTef();
    virtual ~TTef();
    TTef(const TTef&) = delete;
    TTef& operator=(const TTef&) = delete;

    // `bandeira` names the manager: 1 Dial, 2 Disc, 3 HiperTEF (the SiTef library ignores
    // it); `identificacao` is the caller's 10-digit request number. Each request answers
    // true only when approved, and an approved one stays pending until it is confirmed or
    // undone, so a caller always ends it before starting the next.
    virtual bool ModuloAdministrativoTef(int bandeira, const QString& identificacao);
    virtual bool ConsultaChequeTef(int bandeira, const QString& identificacao, const QString& cupom, double valor,
                                   const QString& tipoPessoa, const QString& cpfCnpj, const QDate& dataCheque,
                                   const QString& banco, const QString& agencia, const QString& digAgencia,
                                   const QString& conta, const QString& digConta, const QString& numCheque,
                                   const QString& digCheque);
    virtual bool ExecutaTransacaoTef(int bandeira, const QString& identificacao, const QString& cupom, double valor);
    // Why no request can go to the manager `bandeira` names, empty when one can. Asked before
    // a request number is taken, so a card that cannot go uses none.
    virtual QString MotivoSemGerenciador(int bandeira) const;
    // -1 stands for the transaction left pending by a previous run.
    virtual bool ConfirmaTransacaoTef(int numeroTransacao);
    virtual bool NaoConfirmaTransacaoTef(int numeroTransacao);
    virtual bool CancelaTransacaoTef(int bandeira, const QString& identificacao, double valor, const QString& rede,
                                     const QString& documento, const QDate& data, const QString& hora);
    // kind: 0 the SiTef library, 1 the Dial manager, 2 the Disc manager, 3 HiperTEF
    virtual bool GerenciadorAtivo(int tipo);
    virtual bool TransacaoPendente();
    virtual bool RecargaCelularTef();
    virtual bool PagamentosDiversosTef(int bandeira, const QString& identificacao);

    // The SiTef library client runs its own dialogs; the two screens that must know ask this.
    virtual bool ClienteDedicado() const { return false; }

    // Shows an operation's result: a modal box, or, while receipt lines wait to be printed
    // and `modal` is false, the non-modal window that closes itself after 5 seconds.
    // For "NCN" the box names the undone transaction's network, document and amount.
    void MostraMensagemTef(const QString& texto, const QString& operacao, bool modal);
    // The window's timer event; callers waiting on MensagemAberta resume after it.
    void FechaMensagemTef();
    // The amount times 100 in whole cents, rounded as every amount is (0,05 × 100 is 5).
    static qint64 ArredondaInteiro(double valor);

    // The last reply. A new reply clears them all but Data, which keeps the last date read.
    QStringList Comprovante; // receipt lines to print
    QString Identificacao;
    double Valor = 0.0; // in currency units
    QString NomeRede;
    QString TipoTransacao;
    int StatusTransacao = 9; // 0 approved; 9 while no status was read
    QString NumeroDocumento; // NSU
    QDate Data;
    QString Hora; // "hh:mm:ss"
    QString Finalizacao;
    QString MensagemOperador;
    QString Autenticacao; // of a cheque consultation
    // The operator-message window is open; callers wait, handling events, until it clears.
    bool MensagemAberta = false;

    // The transaction that TransacaoPendente found: network name, document number, amount.
    const QString& RedePendente() const { return redePendente_; }
    const QString& DocumentoPendente() const { return documentoPendente_; }
    double ValorPendente() const { return valorPendente_; }

    // The last reply's coupon number, by which the database finds the card payments.
    QString Cupom;

    // NaoConfirmaTransacaoTef with what the till adds to the box that tells the undone
    // transaction: the document the card paid and what the operator does now. A client that
    // shows no such box (the SiTef library) leaves it unsaid.
    bool NaoConfirmaComAviso(int numeroTransacao, const QString& aviso)
    {
        avisoDesfeita_ = aviso;
        const bool desfeita = NaoConfirmaTransacaoTef(numeroTransacao);
        avisoDesfeita_.clear();
        return desfeita;
    }

protected:
    // kind: mtAlerta..mtConfirmacao; buttons: mbOk or mbSimNao; answers mrOk, mrSim or mrNao.
    int ExibeMensagem(const QString& texto, int tipo, int botoes);

    // Held by every operation of a client that waits handling events: an operation started
    // from one of those events would write over the running one's files, so it answers
    // false at once (and the log says so) while Livre() is false.
    class TOperacaoTef {
    public:
        TOperacaoTef(TTef& tef, const char* operacao);
        ~TOperacaoTef();
        TOperacaoTef(const TOperacaoTef&) = delete;
        TOperacaoTef& operator=(const TOperacaoTef&) = delete;
        bool Livre() const { return livre_; }

    private:
        TTef& tef_;
        bool livre_;
    };

    void GuardaPendente(const QString& rede, const QString& documento, double valor)
    {
        redePendente_ = rede;
        documentoPendente_ = documento;
        valorPendente_ = valor;
    }

private:
    bool emOperacao_ = false;
    std::unique_ptr<IJanelaMensagemTef> janela_;
    QString redePendente_;
    QString documentoPendente_;
    double valorPendente_ = 0.0;
    QString avisoDesfeita_;
};
