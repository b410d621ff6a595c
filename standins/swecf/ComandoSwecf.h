#pragma once
// One command of the SWECF stand-in on the simulated printer, through the shared call layer
// (simecf/ChamadaEcf.h): the frame's code names the call for the faults and the call log,
// the sim executes it, and the outcome becomes the printer's reply.
#include "standins/simecf/ChamadaEcf.h"
#include "standins/swecf/QuadroSwecf.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

namespace swecf {

// What lives between two calls of the library: the reply waiting for Le, the lines of a
// reading sent to the computer, the authentications since the first one, and what the open
// non-fiscal receipt registered and was paid.
struct Sessao {
    QByteArray resposta = ".-P006}";
    QStringList leitura;
    int autenticacoes = 0;
    struct NaoFiscal {
        qint64 aPagar = 0; // registered amounts a payment must cover (a withdrawal needs none)
        qint64 pago = 0;
        bool movimentaCaixa = false; // a supply or withdrawal: its payment is the drawer's cash
    } naoFiscal;
};

class ComandoSwecf : public simecf::Comando {
public:
    ComandoSwecf(const Quadro& quadro, Sessao& sessao) : quadro_(quadro), sessao_(sessao) {}

    int CodigoDesligada() const override;
    int CodigoSemResposta() const override;
    int RecusaInjetada(simecf::Estado& e, int codigo) override;
    void Executa(simecf::Estado& e) override;
    int Conclui(simecf::Estado& e, const simecf::Estado& antes, const simecf::Recusa* recusa, bool semDigitos) override;
    void Entrega(const simecf::Estado&) override {}

    const QByteArray& Resposta() const { return resposta_; }

private:
    QString TextoRecusa(const simecf::Estado& antes, const simecf::Recusa& recusa) const;
    // A refusal whose printer text this command chose itself.
    [[noreturn]] void Recusa(const QString& texto);
    void VendeItem(simecf::Estado& e);
    void DescontoItem(simecf::Estado& e);
    void Pagamento(simecf::Estado& e);
    void Fecha(simecf::Estado& e);
    void AbreNaoFiscal(simecf::Estado& e);
    void RegistraNaoFiscal(simecf::Estado& e);
    void PagaNaoFiscal(simecf::Estado& e);
    void Leitura(simecf::Estado& e);
    bool Imprime() const; // the command prints (little paper is reported after it)

    const Quadro& quadro_;
    Sessao& sessao_;
    mutable QByteArray resposta_ = ".-P006}";
    QString textoRecusa_;
};

} // namespace swecf
