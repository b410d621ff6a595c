#pragma once
// The TEF client as the sale core sees it. This base answers False to everything, so a
// till without TEF (or before a client is chosen) behaves as "no manager, nothing pending".
// The real clients (dial, dedicated) derive from it and live with the services.
#include <QtCore/QString>
#include <QtCore/QStringList>

class TTef {
public:
    virtual ~TTef() = default;

    // kind: 0 the SiTef library, 1 the Dial manager, 2 the Disc manager, 3 HiperTEF
    virtual bool GerenciadorAtivo(int tipo);
    virtual bool TransacaoPendente();
    // -1 stands for the transaction left pending by a previous run.
    virtual bool ConfirmaTransacaoTef(int numeroTransacao);
    virtual bool NaoConfirmaTransacaoTef(int numeroTransacao);

    // The last reply's receipt lines.
    QStringList Comprovante;

    // The transaction that TransacaoPendente found: network name, document number, amount.
    const QString& RedePendente() const { return redePendente_; }
    const QString& DocumentoPendente() const { return documentoPendente_; }
    double ValorPendente() const { return valorPendente_; }

    // The last reply's coupon number, by which the database finds the card payments.
    QString Cupom;

protected:
    void GuardaPendente(const QString& rede, const QString& documento, double valor)
    {
        redePendente_ = rede;
        documentoPendente_ = documento;
        valorPendente_ = valor;
    }

private:
    QString redePendente_;
    QString documentoPendente_;
    double valorPendente_ = 0.0;
};
