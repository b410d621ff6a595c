// The rows the program writes for the non-fiscal documents it prints, on every printer row:
// one per document the printer issued, with the COO and the report or voucher counter its
// paper shows, however the family prints it (the TEF receipt as a management report of its
// own, two copies as two reports, one voucher per card or one for all of them), the sale
// closing's own vouchers and reports included.
#include "Conformidade.h"

#include "closing/encerramento/Vinculados.h"
#include "closing/encerramento/VinculadosInternos.h"
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"
#include "harness/FakeDatabase.h"

#include <functional>

namespace conformidade {
namespace {

// The paper's documents after `antes` of the kinds named (printer's kind -> the row's
// denominação), as the rows should read: "Denominacao COO GRG CDC". The families that read
// the CCF read GRG and CDC too; the others record those as 0, the kind staying the
// document's. GNF is left out: some families read it without the others.
QStringList NoPapel(const simecf::Estado& antes, const simecf::Estado& depois,
                    const QMap<QString, QString>& denominacoes, bool contadores)
{
    QStringList linhas;
    for (const simecf::Documento& d : depois.documentos) {
        if (d.coo <= antes.coo || !denominacoes.contains(d.tipo))
            continue;
        int grg = 0, cdc = 0;
        for (const QString& l : d.linhas) {
            if (l.startsWith(QStringLiteral("GRG:")))
                grg = l.mid(4).toInt();
            else if (l.startsWith(QStringLiteral("CDC:")))
                cdc = l.mid(4).toInt();
        }
        linhas << QStringLiteral("%1 %2 %3 %4")
                      .arg(denominacoes.value(d.tipo))
                      .arg(d.coo)
                      .arg(contadores ? grg : 0)
                      .arg(contadores ? cdc : 0);
    }
    return linhas;
}

// The rows as "Denominacao COO GRG CDC", GNF taken out.
QStringList SemGnf(const QStringList& documentos)
{
    QStringList linhas;
    for (const QString& d : documentos) {
        QStringList campos = d.split(u' ');
        campos.removeAt(2);
        linhas << campos.join(u' ');
    }
    return linhas;
}

TEST_P(Conformidade, DocumentosNaoFiscaisRegistradosUmPorDocumentoDoPapel)
{
    CupomFechado({{QStringLiteral("Cartao"), 3000}, {QStringLiteral("Cartao"), 2000}});
    // The till stored the coupon's grand total when it closed; a driver checks it first.
    ::Funcoes()->GravaGT();
    TColCartoes cartoes;
    cartoes.Add(CartaoComLinhas(30.0, {QStringLiteral("VISA 1234")}));
    cartoes.Add(CartaoComLinhas(20.0, {QStringLiteral("MASTER 9876")}));
    const struct {
        const char* nome;
        const char* denominacao;
        std::function<bool()> imprime;
    } casos[] = {
        {"card vouchers", "CC", [&] { return ControlePDV()->ImprimeComprovanteCartoes(cartoes); }},
        {"management report", "RG",
         [] { return ControlePDV()->ImprimeRelatorioGerencial({QStringLiteral("FECHAMENTO DO CAIXA")}); }},
        {"TEF receipt", "RG", [] { return ControlePDV()->ImprimeComprovanteTef({QStringLiteral("COMPROVANTE TEF")}); }},
        {"report in two copies", "RG", [] {
             return ImprimeRegistrando(
                 [] { return ImpressoraFiscal()->ImprimeRelatorioGerencialDuasVias({QStringLiteral("BENEFICIO")}, 0); },
                 QStringLiteral("RG"), TContadorDocumento::GRG);
         }}};
    FakeDatabase& banco = ctx.ambiente.banco();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.documentos.clear();
        const simecf::Estado antes = Estado();
        ASSERT_TRUE(c.imprime()) << Sequencia().join(u' ').toStdString();
        const simecf::Estado depois = Estado();
        const QString denominacao = QLatin1String(c.denominacao);
        EXPECT_EQ(SemGnf(banco.documentos),
                  NoPapel(antes, depois,
                          {{denominacao == u"RG" ? QStringLiteral("RG") : QStringLiteral("CDC"), denominacao}},
                          familia().ccfDaImpressora));
        EXPECT_TRUE(depois.docAberto.isEmpty());
    }
}

class Beneficio : public TCartaoNovartis {
public:
    QStringList LinhasComprovante() const override { return {QStringLiteral("BENEFICIO APROVADO")}; }
    bool ConfirmaVenda() override { return true; }
    bool DesfazVenda() override { return true; }
};

// The closing's own documents after a coupon paid by a cheque and a receivable: the
// receivable's voucher, the voucher of the credit made from the cheque's change and the
// benefit card's coupon in two copies, each a row of its own.
TEST_P(Conformidade, DocumentosDoFechamentoRegistradosUmPorDocumentoDoPapel)
{
    CupomFechado({{QStringLiteral("Cheque"), 1000}, {QStringLiteral("Receber"), 1500}});
    TEncerramento& enc = Enc();
    enc.GetCliente()->SetNome(QStringLiteral("JOSE DA SILVA"));
    enc.SetVlrReceber(15.0);
    auto parcela = std::make_unique<TParc>();
    parcela->SetDtVencimento(QStringLiteral("15/04/2024"));
    parcela->SetValor(15.0);
    enc.GetReceber()->GetParcelas()->Add(std::move(parcela));
    enc.SetVlrCheque(10.0);
    auto cheque = std::make_unique<TCheque>();
    cheque->SetValor(10.0);
    cheque->SetDtEmissao(QStringLiteral("15/03/2024"));
    cheque->SetDtEntrada(QStringLiteral("15/03/2024"));
    enc.GetCheques()->Add(std::move(cheque));
    ctx.ambiente.banco().creditoGravado = true;
    ControlePDV()->DefineCartaoNovartis(std::make_unique<Beneficio>());
    ctx.mensagens.Expect(QStringLiteral("Foi Gerado um crédito no valor de R$2,50 para o cliente JOSE DA SILVA."),
                         mtInformacao);
    const simecf::Estado antes = Estado();
    TelaVinculados tela;
    tela.creditoTrocoCheque = 250;
    tela.espera = [](int) {};
    EXPECT_TRUE(ImprimeVinculados(tela)) << Sequencia().join(u' ').toStdString();
    ctx.mensagens.VerifyAndClear();
    const simecf::Estado depois = Estado();
    const QStringList rows = SemGnf(ctx.ambiente.banco().documentos);
    EXPECT_EQ(rows,
              NoPapel(antes, depois,
                      {{QStringLiteral("CDC"), QStringLiteral("CN")}, {QStringLiteral("RG"), QStringLiteral("RG")}},
                      familia().ccfDaImpressora));
    EXPECT_GE(rows.size(), 1) << "the receivable's voucher at least";
    EXPECT_TRUE(depois.docAberto.isEmpty());
}

} // namespace
} // namespace conformidade
