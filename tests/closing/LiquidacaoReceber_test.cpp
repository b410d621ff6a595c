// The settlement's recording over the Bematech stand-in and a real database: two late
// documents with their interest, a final surcharge shared by them, the receipt with its
// linked voucher on paper, and what a refused print, a card and another till change.
#include "CaixaBematechTeste.h"
#include "closing/DocumentosReceberModelo.h"
#include "closing/LiquidacaoReceber.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classCartao.h"
#include "core/registros/classDocuRec.h"
#include "core/registros/classEncerramento.h"
#include "harness/TefRoteiro.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <gtest/gtest.h>

namespace {

using Linhas = TestDatabase::Lidas;

// Shared by the customer row, the documents, the closing record and the search. They have to agree
// to the last leading zero or the search finds no documents.
const QString kCliente = QStringLiteral("00000123");

// Each test selects the documents, prepares a means of payment, runs Liquida and then compares the
// database, the simulated printer and the TEF log. The closing record belongs to the printer
// object, so the helpers reach it through Enc.
class LiquidacaoCaixa : public teste_caixa::CaixaBematechTeste {
protected:
    void SetUp() override
    {
        // Comes first because everything below uses the printer, the parameters and the database
        // of the base fixture.
        CaixaBematechTeste::SetUp();
        {
            // The inner braces end this object's life before the totalisers are loaded below, so
            // the entry is written by the time it is read.
            plataforma::WinIniFile ini(ArquivoIni());
            ini.WriteString(QStringLiteral("TOTALIZADORES"), QStringLiteral("RECEBIMENTO"),
                            QStringLiteral("01-Recebimento"));
        }
        ImpressoraFiscal()->CarregaTotalizadores();
        TParamsEcf& p = ctx.params();
        p.ParamEcf.CdOperLiqEcf = QStringLiteral("LIQ");
        p.ParamEcf.ContaCxaLiq = QStringLiteral("1010");
        p.ParamEcf.AtualizaEst = QStringLiteral("S");
        // Both documents are 15 days late, so 2 per cent a month adds 1 per cent: 60,00 becomes
        // 60,60 and 40,00 becomes 40,40. That is where the 101,00 of Modelo comes from; changing
        // the rate or the due date breaks both.
        p.ParaRec.TaxaJuros = 2;
        p.ParamEcf.NumeroViasRecibo = 1;
        banco.Insere(QStringLiteral("TipoDoc"), {{{QStringLiteral("TipoDocto"), QStringLiteral("01")},
                                                  {QStringLiteral("DescTipo"), QStringLiteral("DUPLICATA")}}});
        banco.Insere(QStringLiteral("Cliente"), {{{QStringLiteral("CodCliente"), kCliente},
                                                  {QStringLiteral("Nome"), QStringLiteral("MARIA SOUZA")}}});
        // Two values of different size, so a surcharge split in equal halves would not pass for
        // one shared in proportion. Situacao starts at 1, and the tests expect 2 once a document
        // is settled.
        for (auto [codigo, valor] : {std::pair{"12/1", 60.0}, {"13/1", 40.0}}) {
            banco.Insere(QStringLiteral("DocuRec"),
                         {{{QStringLiteral("CodEmpresa"), p.LocalConfig.CODEMPRESA},
                           {QStringLiteral("TipoDocto"), QStringLiteral("01")},
                           {QStringLiteral("CodDocto"), QLatin1String(codigo)},
                           {QStringLiteral("CodCliente"), kCliente},
                           {QStringLiteral("Dt_Vencimento"), teste_bematech::kAgora.date().addDays(-15)},
                           {QStringLiteral("Dt_Emissao"), teste_bematech::kAgora.date().addDays(-45)},
                           {QStringLiteral("ValorDocto"), valor},
                           {QStringLiteral("ValorPago"), 0.0},
                           {QStringLiteral("Situacao"), QStringLiteral("1")}}});
        }
        // Built complete and then moved into the printer object, which owns it from there on. The
        // customer's code and name end up in the history text of the cash movement.
        auto enc = std::make_unique<TEncerramento>();
        enc->SetCliente(std::make_unique<TCliente>());
        enc->GetCliente()->SetCodCliente(kCliente);
        enc->GetCliente()->SetNome(QStringLiteral("MARIA SOUZA"));
        ImpressoraFiscal()->DefineEncerramento(std::move(enc));
    }
    static QString ArquivoIni() { return plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")); }

    // Valid after SetUp has handed the record over; the reference lasts as long as the printer
    // object keeps that same record.
    TEncerramento& Enc() const { return *ImpressoraFiscal()->Encerramento(); }

    // Both documents as the consultation hands them over: valued with their interest.
    void SelecionaTodos()
    {
        DocumentosReceberModelo modelo;
        // The wide date range keeps the search from dropping a document by its due date.
        auto documentos = DmPdvFisc()->BuscaDocumentosReceber(kCliente, QString(), QDate(1950, 1, 1),
                                                               QDate(2999, 1, 1));
        // A failed assertion here leaves this helper, not the test that called it; the test goes
        // on with no documents selected and fails on its own checks.
        ASSERT_TRUE(documentos);
        ASSERT_EQ(documentos->Count(), 2);
        modelo.Preenche(*documentos);
        modelo.MarcaTodos(true);
        // GravaLiquidacao receives just the amounts, so the documents to settle have to be in the
        // closing record before it runs.
        Enc().SetColDocuRec(modelo.Selecionados());
    }
    // 101,00 to pay with a surcharge of 10,00.
    ClosingModel Modelo(qint64 dinheiro, qint64 cartao = 0) const
    {
        // In centavos: 101,00 of documents plus 10,00 of surcharge is 111,00, which is why the
        // tests pay 11100, in cash or on the card.
        ClosingModel m;
        m.valores.totalPagar = 10100;
        m.valores.descAcreFinal = 1000;
        m.valores.dinheiro = dinheiro;
        m.valores.cartao = cartao;
        return m;
    }
    // Has to run before Liquida in a cash test. The card tests leave it out because CartaoPendente
    // makes the same preparation with the card's own code and description.
    void PreparaDinheiro() const
    {
        ImpressoraFiscal()->PreparaRecebimento(QStringLiteral("01"), QString(), QStringLiteral("01"),
                                               QStringLiteral("Dinheiro"));
    }
    // The wait is replaced by a recorder, so a pause the settlement asks for costs no time and can
    // be checked afterwards in pausas.
    TLiquidacaoReceber::Resultado Liquida(const ClosingModel& m)
    {
        TLiquidacaoReceber::Acoes acoes;
        acoes.espera = [this](int ms) { pausas << ms; };
        TLiquidacaoReceber liquidacao(std::move(acoes));
        return liquidacao.GravaLiquidacao(m);
    }
    Linhas DocuRec()
    {
        return banco.Le(QStringLiteral("DocuRec"),
                        {QStringLiteral("CodDocto"), QStringLiteral("ValorPago"), QStringLiteral("Situacao")});
    }
    // An approved card whose TEF transaction is still pending, as the card dialog leaves it.
    TefRoteiro& CartaoPendente(double valor)
    {
        auto tef = std::make_unique<TefRoteiro>();
        // Taken before the move. Ownership passes to the context, but the object stays at the same
        // address, so the test can read its log while the context keeps it.
        TefRoteiro& roteiro = *tef;
        roteiro.pendente = true;
        roteiro.Cupom = QStringLiteral("000002");
        Contexto().InstalaTef(std::move(tef));
        auto cartao = std::make_unique<TCartao>();
        cartao->SetVlrConvenio(valor);
        // This index comes back in the log when the transaction is confirmed, as Confirma(3); an
        // undone one is logged with -1.
        cartao->SetBandeira(3);
        cartao->SetIdentificacao(QStringLiteral("7"));
        // Gives the settlement a card receipt to print, the one refused in the two tests that make
        // the management report fail.
        cartao->SetLinhasComprovante({QStringLiteral("COMPROVANTE TEF")});
        Enc().GetCartoes()->Add(std::move(cartao));
        ImpressoraFiscal()->PreparaRecebimento(QStringLiteral("01"), QString(), QStringLiteral("03"),
                                               QStringLiteral("Cartao"));
        // The row the card dialog wrote on approval, outside the settlement's transaction.
        banco.Insere(QStringLiteral("EncCartao"),
                     {{{QStringLiteral("CodEmpresa"), ctx.params().LocalConfig.CODEMPRESA},
                       {QStringLiteral("Pdv"), ::Funcoes()->PreencheZeros(ctx.params().LocalConfig.PDV, 4)},
                       {QStringLiteral("Cupom"), roteiro.Cupom},
                       {QStringLiteral("Identificacao"), QStringLiteral("7")},
                       {QStringLiteral("Valor"), valor},
                       {QStringLiteral("Cancelado"), QStringLiteral("N")}}});
        return roteiro;
    }
    std::string CartaoCancelado()
    {
        const Linhas linhas = banco.Le(QStringLiteral("EncCartao"), {QStringLiteral("Cancelado")});
        // A missing row gives an empty string, which matches neither S nor N, so the comparison
        // fails cleanly instead of at() throwing.
        return linhas.empty() ? std::string() : linhas.at(0).at(0);
    }

    QList<int> pausas;
};

TEST_F(LiquidacaoCaixa, DinheiroComAcrescimoQuitaOsDocumentosEImprimeORecibo)
{
    SelecionaTodos();
    PreparaDinheiro();
    // The printer's counters accumulate, so the test compares the difference from this snapshot,
    // not absolute numbers.
    const simecf::Estado antes = Estado();
    ASSERT_EQ(Liquida(Modelo(11100)), TLiquidacaoReceber::Resultado::Gravada);

    // ValorPago holds the document with its interest, without the final surcharge. That appears as
    // JurosMulta in Movirec, shared by value: 10 x 60,60 / 101 = 6,00 and 10 x 40,40 / 101 = 4,00.
    // The cash movement takes everything, 111.
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "60,6", "2"}, {"13/1", "40,4", "2"}}));
    EXPECT_EQ(banco.Le(QStringLiteral("Movirec"),
                       {QStringLiteral("CodDocto"), QStringLiteral("ValorMov"), QStringLiteral("JurosMulta"),
                        QStringLiteral("TipoMov")}),
              (Linhas{{"12/1", "60,6", "6", "04"}, {"13/1", "40,4", "4", "04"}}));
    EXPECT_EQ(banco.Le(QStringLiteral("Movimen"), {QStringLiteral("ContaCx"), QStringLiteral("ValorMov"),
                                                   QStringLiteral("Historico")}),
              (Linhas{{"1010", "111", "Recebimento ECF - Cliente 00000123-MARIA SOUZA"}}));
    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.gnf, antes.gnf + 2) << "the receipt and its linked voucher";
    EXPECT_EQ(depois.cdc, antes.cdc + 1);
    EXPECT_TRUE(depois.gavetaAberta);
    const QString voucher = Documento(QStringLiteral("CDC")).join(QString());
    EXPECT_TRUE(voucher.contains(QStringLiteral("COMPROVANTE DE RECEBIMENTO"))) << voucher.toStdString();
    // The printed text is broken into lines and padded with spaces, so a phrase may be split
    // anywhere. Dropping the spaces lets it be found whole; the document codes appear there
    // without their slash, 12/1 as 121.
    const QString corrido = QString(voucher).remove(QLatin1Char(' '));
    EXPECT_TRUE(corrido.contains(QStringLiteral("aimportanciadeR$111,00(CENTOEONZEREAIS)"))) << voucher.toStdString();
    EXPECT_TRUE(corrido.contains(QStringLiteral("documento(s):-121-131."))) << voucher.toStdString();
    EXPECT_TRUE(voucher.contains(QStringLiteral(" Vendedor: 00001-CAIXA PRINCIPAL DA LOJA")));
    EXPECT_TRUE(pausas.isEmpty()) << "no instalments, so no receivable voucher";
}

TEST_F(LiquidacaoCaixa, DocumentoQuitadoPorOutroCaixaDesfazTudoSemImprimir)
{
    SelecionaTodos();
    PreparaDinheiro();
    // Done after the selection, so the closing record still believes 13/1 is open and the conflict
    // shows up at the moment of writing.
    banco.con().ExecutaDireto(QStringLiteral("update DocuRec set Situacao = '2' where CodDocto = '13/1'"));
    const simecf::Estado antes = Estado();
    // Anchored at the start but not at the end: the message may go on after the document's number.
    ctx.mensagens.ExpectMatching(QStringLiteral("^Erro ao gravar a liquidação do documento no banco!\rMotivo: "
                                                "Ocorreu um erro durante a gravação da DocuRec\nO documento 13/1"),
                                 mtInformacao);
    EXPECT_EQ(Liquida(Modelo(11100)), TLiquidacaoReceber::Resultado::Falhou);
    // 12/1 is back to unpaid although it was not the one in conflict, which shows both documents
    // share one transaction. 13/1 keeps the 2 the other till wrote, with nothing paid, since the
    // update touched its status alone.
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "0", "1"}, {"13/1", "0", "2"}}));
    EXPECT_TRUE(banco.Le(QStringLiteral("Movirec"), {QStringLiteral("CodDocto")}).empty());
    EXPECT_EQ(Estado().gnf, antes.gnf) << "nothing printed";
    EXPECT_FALSE(Estado().gavetaAberta);
}

// The TEF is confirmed only after the commit, with the card's manager index.
TEST_F(LiquidacaoCaixa, CartaoQueCobreTudoEConfirmadoDepoisDoCommit)
{
    SelecionaTodos();
    TefRoteiro& tef = CartaoPendente(111.0);
    ASSERT_EQ(Liquida(Modelo(0, 11100)), TLiquidacaoReceber::Resultado::Gravada);
    // Compares the whole log, so a second confirmation or an undo beside it would fail too.
    EXPECT_EQ(tef.diario, QStringList{QStringLiteral("Confirma(3)")});
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "60,6", "2"}, {"13/1", "40,4", "2"}}));
}

TEST_F(LiquidacaoCaixa, VinculadoRecusadoDesfazEDesfazOTef)
{
    SelecionaTodos();
    TefRoteiro& tef = CartaoPendente(111.0);
    // Refuses the opening of the linked voucher, a print that happens before the commit, so the
    // settlement can still give up the documents and the TEF together.
    Falha(QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado"), QStringLiteral("recusa"));
    EsperaRecusa();
    ctx.mensagens.Expect(QStringLiteral("Erro ao gravar a liquidação do documento no banco!\rMotivo: Erro ao Emitir os "
                                        "Recibos. A quitação será cancelada! "),
                         mtInformacao);
    EXPECT_EQ(Liquida(Modelo(0, 11100)), TLiquidacaoReceber::Resultado::Falhou);
    EXPECT_EQ(tef.diario, QStringList{QStringLiteral("NaoConfirma(-1)")});
    // The rollback explains the documents' state but not this one: the card row lies outside the
    // transaction, so its S comes from a separate write that has to survive the undo.
    EXPECT_EQ(CartaoCancelado(), "S");
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "0", "1"}, {"13/1", "0", "1"}}));
}

// A card receipt the printer refused, and Não to the retry: everything is undone, the TEF
// transaction and the card's row included.
TEST_F(LiquidacaoCaixa, ComprovanteDoCartaoAbandonadoDesfazTudo)
{
    SelecionaTodos();
    TefRoteiro& tef = CartaoPendente(111.0);
    Falha(QStringLiteral("Bematech_FI_RelatorioGerencial"), QStringLiteral("recusa"));
    EsperaRecusa();
    // Two messages in this order: the retry question, answered Não, and then the error that
    // reports the settlement as cancelled.
    ctx.mensagens
        .Expect(QStringLiteral("Impressora Não Responde. Tentar Novamente?"), mtInformacao, mbSimNao, mrNao)
        .Expect(QStringLiteral("Erro ao gravar a liquidação do documento no banco!\rMotivo: Erro ao Emitir os "
                               "Recibos. A quitação será cancelada! "),
                mtInformacao);
    EXPECT_EQ(Liquida(Modelo(0, 11100)), TLiquidacaoReceber::Resultado::Falhou);
    EXPECT_EQ(tef.diario, QStringList{QStringLiteral("NaoConfirma(-1)")});
    EXPECT_EQ(CartaoCancelado(), "S");
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "0", "1"}, {"13/1", "0", "1"}}));
}

// The same refusal, and Sim: the receipt printed again is the settlement's, which then
// commits and confirms the TEF.
TEST_F(LiquidacaoCaixa, ComprovanteDoCartaoRepetidoGravaEConfirma)
{
    SelecionaTodos();
    TefRoteiro& tef = CartaoPendente(111.0);
    // One failure is scripted and the second attempt prints, so the refusal hits a single call and
    // Sim is enough to recover.
    Falha(QStringLiteral("Bematech_FI_RelatorioGerencial"), QStringLiteral("recusa"));
    EsperaRecusa();
    ctx.mensagens.Expect(QStringLiteral("Impressora Não Responde. Tentar Novamente?"), mtInformacao, mbSimNao, mrSim);
    EXPECT_EQ(Liquida(Modelo(0, 11100)), TLiquidacaoReceber::Resultado::Gravada);
    EXPECT_EQ(tef.diario, QStringList{QStringLiteral("Confirma(3)")});
    // The card row stays uncancelled, so a refusal that was recovered leaves no trace in the
    // database.
    EXPECT_EQ(CartaoCancelado(), "N");
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "60,6", "2"}, {"13/1", "40,4", "2"}}));
}

TEST(RateioLiquidacao, AcrescimoDivididoPeloValorComOCentavoNoUltimo)
{
    // Shares are rounded to the centavo and the last document takes what is left: 10 over 33,33,
    // 33,33 and 33,34 gives 3,33 twice and 10 - 6,66 = 3,34. A negative amount is a discount and
    // goes, as a positive number, to ValorDesc, leaving JurosMulta at zero.
    const struct {
        const char* nome;
        QList<double> valores;
        double descAcre;
        QList<double> juros;
        QList<double> descontos;
    } casos[] = {
        {"dois documentos", {60.60, 40.40}, 10, {6.00, 4.00}, {0, 0}},
        {"sobra de centavo", {33.33, 33.33, 33.34}, 10, {3.33, 3.33, 3.34}, {0, 0, 0}},
        {"sem acrescimo", {60.60, 40.40}, 0, {0, 0}, {0, 0}},
        {"desconto", {50, 50}, -5, {0, 0}, {2.5, 2.5}},
    };
    for (const auto& c : casos) {
        TColDocuRec documentos;
        for (double v : c.valores) {
            auto d = std::make_unique<TDocuRec>();
            d->SetValorDocto(v);
            documentos.Add(std::move(d));
        }
        // Writes the shares into the documents themselves, so each case builds a new collection
        // and carries nothing over from the one before.
        TLiquidacaoReceber::RateiaDescAcre(documentos, c.descAcre);
        for (int i = 0; i < documentos.Count(); ++i) {
            EXPECT_DOUBLE_EQ(documentos.GetItem(i)->GetJurosMulta(), c.juros.at(i)) << c.nome << " " << i;
            EXPECT_DOUBLE_EQ(documentos.GetItem(i)->GetValorDesc(), c.descontos.at(i)) << c.nome << " " << i;
        }
    }
}

} // namespace
