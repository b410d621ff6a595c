// The settlement's recording over the Bematech stand-in and a real database: two late
// documents with their interest, a final surcharge shared by them, the receipt with its
// linked voucher on paper, and what a refused print, a card and another till change.
#include "LiquidacaoCaixa.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/receber/forms/LiquidaReceber.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/controle/DocumentosAnotados.h"
#include "core/controle/LiquidacaoAnotada.h"
#include "core/registros/classCheque.h"
#include "core/registros/classReceber.h"
#include "data/sql/uDmFireBird.h"

#include <gtest/gtest.h>

namespace {

using namespace teste_liquidacao;

TEST_F(LiquidacaoCaixa, DinheiroComAcrescimoQuitaOsDocumentosEImprimeORecibo)
{
    SelecionaTodos();
    PreparaDinheiro();
    const simecf::Estado antes = Estado();
    ASSERT_EQ(Liquida(Modelo(11100)), TLiquidacaoReceber::Resultado::Gravada);

    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "60,6", "2"}, {"13/1", "40,4", "2"}}));
    EXPECT_EQ(Movirec(banco), (Linhas{{"12/1", "60,6", "6", "04"}, {"13/1", "40,4", "4", "04"}}));
    EXPECT_EQ(Caixa(banco), (Linhas{{"1010", "111", "Recebimento ECF - Cliente 00000123-MARIA SOUZA"}}));
    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.gnf, antes.gnf + 2) << "the receipt and its linked voucher";
    EXPECT_EQ(depois.cdc, antes.cdc + 1);
    const auto dinheiro = [](const simecf::Estado& e) { return e.dia.formas.value(e.formas.indexOf(u"Dinheiro")); };
    EXPECT_EQ(dinheiro(depois) - dinheiro(antes), 11100) << "the printer's day took what the cash book holds";
    EXPECT_TRUE(depois.gavetaAberta);
    const QString voucher = Documento(QStringLiteral("CDC")).join(QString());
    EXPECT_TRUE(voucher.contains(QStringLiteral("COMPROVANTE DE RECEBIMENTO"))) << voucher.toStdString();
    const QString corrido = QString(voucher).remove(QLatin1Char(' '));
    EXPECT_TRUE(corrido.contains(QStringLiteral("aimportanciadeR$111,00(CENTOEONZEREAIS)"))) << voucher.toStdString();
    EXPECT_TRUE(corrido.contains(QStringLiteral("documento(s):-121-131."))) << voucher.toStdString();
    EXPECT_TRUE(voucher.contains(QStringLiteral(" Vendedor: 00001-CAIXA PRINCIPAL DA LOJA")));
    EXPECT_TRUE(pausas.isEmpty()) << "no instalments, so no receivable voucher";
}

// With no copies asked the receipt is printed without its linked voucher, not with a blank one.
TEST_F(LiquidacaoCaixa, SemViasDoReciboNenhumVinculadoEmBranco)
{
    ctx.params().ParamEcf.NumeroViasRecibo = 0;
    SelecionaTodos();
    PreparaDinheiro();
    const simecf::Estado antes = Estado();
    ASSERT_EQ(Liquida(Modelo(11100)), TLiquidacaoReceber::Resultado::Gravada);
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "60,6", "2"}, {"13/1", "40,4", "2"}}));
    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.gnf, antes.gnf + 1) << "the receipt alone";
    EXPECT_EQ(depois.cdc, antes.cdc);
}

TEST_F(LiquidacaoCaixa, DocumentoQuitadoPorOutroCaixaDesfazTudoSemImprimir)
{
    SelecionaTodos();
    PreparaDinheiro();
    banco.con().ExecutaDireto(QStringLiteral("update DocuRec set Situacao = '2' where CodDocto = '13/1'"));
    const simecf::Estado antes = Estado();
    ctx.mensagens.ExpectMatching(QStringLiteral("^Erro ao gravar a liquidação do documento no banco!\rMotivo: "
                                                "Ocorreu um erro durante a gravação da DocuRec\nO documento 13/1"),
                                 mtInformacao);
    EXPECT_EQ(Liquida(Modelo(11100)), TLiquidacaoReceber::Resultado::Falhou);
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "0", "1"}, {"13/1", "0", "2"}}));
    EXPECT_TRUE(banco.Le(QStringLiteral("Movirec"), {QStringLiteral("CodDocto")}).empty());
    EXPECT_EQ(Estado().gnf, antes.gnf) << "nothing printed";
    EXPECT_FALSE(Estado().gavetaAberta);
}

// Notes, at each commit, whether the scripted card transaction was still pending.
class ModuloQueOlhaOCartao : public TDmFireBird {
public:
    QList<bool> pendenteNoCommit;
    void ConfirmaTransacao(int transacao) override
    {
        pendenteNoCommit << static_cast<TefRoteiro*>(::Tef())->pendente;
        TDmFireBird::ConfirmaTransacao(transacao);
    }
};

// The TEF is confirmed, with the card's manager index, once the card receipts printed and
// before the commit: a stop between the two then leaves a settlement its note records with a
// card the network kept, never a recorded settlement whose card the next start undoes.
TEST_F(LiquidacaoCaixa, CartaoQueCobreTudoConfirmadoAntesDoCommit)
{
    TipoOperacaoDoCaixa();
    auto modulo = std::make_unique<ModuloQueOlhaOCartao>();
    ModuloQueOlhaOCartao& dm = *modulo;
    InstalaModulo(std::move(modulo));
    SelecionaTodos();
    TefRoteiro& tef = CartaoPendente(111.0);
    ASSERT_EQ(Liquida(Modelo(0, 11100)), TLiquidacaoReceber::Resultado::Gravada);
    EXPECT_EQ(tef.diario, QStringList{QStringLiteral("Confirma(3)")});
    ASSERT_FALSE(dm.pendenteNoCommit.isEmpty());
    EXPECT_FALSE(dm.pendenteNoCommit.first()) << "the settlement's commit came after the confirmation";
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "60,6", "2"}, {"13/1", "40,4", "2"}}));
}

const QString kVinculadoNaoImpresso = QStringLiteral(
    "O recibo foi impresso e a liquidação foi gravada, mas o comprovante vinculado ao recibo não foi impresso.");

// The receipt printed, its voucher refused: the printer holds the customer's money, so the
// settlement is recorded and the card's TEF confirmed; the operator is told of the voucher.
TEST_F(LiquidacaoCaixa, VinculadoRecusadoDepoisDoReciboGravaEConfirmaOTef)
{
    SelecionaTodos();
    TefRoteiro& tef = CartaoPendente(111.0);
    Falha(QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado"), QStringLiteral("recusa"));
    EsperaRecusa();
    ctx.mensagens.Expect(kVinculadoNaoImpresso, mtInformacao);
    EXPECT_EQ(Liquida(Modelo(0, 11100)), TLiquidacaoReceber::Resultado::Gravada);
    ctx.mensagens.VerifyAndClear();
    EXPECT_EQ(tef.diario, QStringList{QStringLiteral("Confirma(3)")});
    EXPECT_EQ(CartaoCancelado(), "N");
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "60,6", "2"}, {"13/1", "40,4", "2"}}));
}

// The printer refused the receipt itself: nothing was taken, nothing is written off, and the
// operator reads the printer's failure, not the database's.
TEST_F(LiquidacaoCaixa, ReciboRecusadoNaoQuitaNemCulpaOBanco)
{
    SelecionaTodos();
    PreparaDinheiro();
    const simecf::Estado antes = Estado();
    Falha(QStringLiteral("Bematech_FI_RecebimentoNaoFiscal"), QStringLiteral("recusa"));
    EsperaRecusa();
    ctx.mensagens.Expect(QStringLiteral("Erro ao Emitir os Recibos. A quitação será cancelada! \rA impressora não "
                                        "emitiu o recibo: nenhum documento foi quitado."),
                         mtInformacao);
    EXPECT_EQ(Liquida(Modelo(11100)), TLiquidacaoReceber::Resultado::Falhou);
    ctx.mensagens.VerifyAndClear();
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "0", "1"}, {"13/1", "0", "1"}}));
    EXPECT_TRUE(Movirec(banco).empty());
    EXPECT_TRUE(Caixa(banco).empty());
    EXPECT_EQ(Estado().gnf, antes.gnf) << "nothing on the paper";
    EXPECT_TRUE(plataforma::WinIniFile(ArquivoIni()).ReadSection(QStringLiteral("DOCUMENTOS_ANOTADOS")).isEmpty());
}

// Refuses every commit while `falha` holds, as a database gone would, after the settlement's
// writes went in: the rollback takes them all.
class ModuloSemCommit : public TDmFireBird {
public:
    bool falha = true;
    QList<int> statusNoCommit; // the status line at each commit
    void ConfirmaTransacao(int transacao) override
    {
        statusNoCommit << StatusAtual();
        if (falha)
            throw ErroBancoDados(QStringLiteral("disco cheio"));
        TDmFireBird::ConfirmaTransacao(transacao);
    }
};

// The receipt and its voucher printed and the commit refused: the settlement stays noted with
// the receipt (the operator is told not to settle again), and the first moment the database
// takes writes between sales records it whole, with the receipt's time: the documents paid
// with their interest, and the cash book holding what the printer's day took in cash.
TEST_F(LiquidacaoCaixa, CommitRecusadoDepoisDoReciboGravaPelaAnotacao)
{
    TipoOperacaoDoCaixa();
    auto modulo = std::make_unique<ModuloSemCommit>();
    ModuloSemCommit& dm = *modulo;
    InstalaModulo(std::move(modulo));
    SelecionaTodos();
    PreparaDinheiro();
    const simecf::Estado antes = Estado();
    ctx.mensagens.ExpectMatching(
        QStringLiteral("^O recibo da liquidação do cliente [^\r]* foi impresso, mas a liquidação "
                       "não pôde ser gravada no banco de dados\\.\rMotivo: disco cheio\rEla ficou "
                       "anotada .*não faça a liquidação de novo\\.$"),
        mtAlerta);
    EXPECT_EQ(Liquida(ModeloSoDinheiro()), TLiquidacaoReceber::Resultado::Anotada);
    ctx.mensagens.VerifyAndClear();
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "0", "1"}, {"13/1", "0", "1"}}));
    EXPECT_TRUE(Caixa(banco).empty());

    // The till's clock has moved on by the time the database is back.
    relogio().AdvanceSeconds(600);
    dm.falha = false;
    const simecf::Estado depois = Estado();
    const auto coo = [](int n) { return QString::number(n).rightJustified(6, u'0'); };
    ctx.mensagens.Expect(
        QStringLiteral("Documentos já impressos que faltavam no banco de dados foram gravados agora:\r"
                       "- Recibo da liquidação do cliente 00000123 - MARIA SOUZA (COO %1)\r"
                       "- Comprovante da liquidação do cliente 00000123 - MARIA SOUZA (COO %2)\r"
                       "A liquidação dos documentos 12/1, 13/1 do cliente 00000123 - MARIA SOUZA, cujo recibo foi "
                       "impresso, foi gravada agora com os valores anotados antes da impressão: Dinheiro 101,00. "
                       "Não a faça de novo.")
            .arg(coo(depois.coo - 1), coo(depois.coo)),
        mtInformacao);
    ::ControlePDV()->NovaVenda();
    ctx.mensagens.VerifyAndClear();
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "60,6", "2"}, {"13/1", "40,4", "2"}}));
    EXPECT_EQ(Movirec(banco), (Linhas{{"12/1", "60,6", "0", "04"}, {"13/1", "40,4", "0", "04"}}));
    EXPECT_EQ(banco.Le(QStringLiteral("Movirec"), {QStringLiteral("DataHora")}),
              (Linhas{{"150324100000"}, {"150324100000"}}))
        << "the time of the settlement, not of its recording";
    EXPECT_EQ(Caixa(banco), (Linhas{{"1010", "101", "Recebimento ECF - Cliente 00000123-MARIA SOUZA"}}));
    EXPECT_EQ(Dinheiro(depois) - Dinheiro(antes), 10100) << "the cash book holds what the printer's day took";
    EXPECT_EQ(Documentos().size(), 2u);
    EXPECT_TRUE(plataforma::WinIniFile(ArquivoIni()).ReadSection(QStringLiteral("DOCUMENTOS_ANOTADOS")).isEmpty());
}

// The card confirmed and the commit refused: the status line named the confirmation only while
// the manager was asked, then the recording while the commit waited; the box that tells of the
// refusal, and what follows it, find the till's idle status ("Caixa Livre!" on the sale screen).
TEST_F(LiquidacaoCaixa, CommitRecusadoDepoisDoCartaoDeixaOStatusLivre)
{
    TipoOperacaoDoCaixa();
    auto modulo = std::make_unique<ModuloSemCommit>();
    ModuloSemCommit& dm = *modulo;
    InstalaModulo(std::move(modulo));
    SelecionaTodos();
    TefRoteiro& tef = CartaoPendente(111.0);
    QStringList caixas; // each box's first line, after the status code under it
    const PresenterGuard olhaStatus([&](const QString& texto, int, int) {
        caixas << QString::number(StatusAtual()) + QStringLiteral(": ") + texto.section(u'\r', 0, 0);
        return mrOk;
    });
    EXPECT_EQ(Liquida(Modelo(0, 11100)), TLiquidacaoReceber::Resultado::Anotada);
    EXPECT_EQ(tef.diario, QStringList{QStringLiteral("Confirma(3)")});
    ASSERT_FALSE(dm.statusNoCommit.isEmpty());
    EXPECT_EQ(dm.statusNoCommit.first(), 28) << "Gravando informações no banco...";
    EXPECT_EQ(caixas.join(u'\n').toStdString(), "0: O recibo da liquidação do cliente 00000123 - MARIA SOUZA foi "
                                                "impresso, mas a liquidação não pôde ser gravada no banco de dados.");
    EXPECT_EQ(StatusAtual(), 0);
}

// Instalments left in the closing record go on the receivable's voucher after the receipt.
class LiquidacaoComParcelas : public LiquidacaoCaixa {
protected:
    void Parcela()
    {
        auto parcela = std::make_unique<TParc>();
        parcela->SetDtVencimento(QStringLiteral("15/04/2024"));
        parcela->SetValor(50);
        Enc().GetReceber()->GetParcelas()->Add(std::move(parcela));
    }
};

// The till stopped after the settlement's commit and before its receipt's note lost the
// settlement: the next start finds the documents settled and the receipt's row in, and writes
// nothing twice nor tells anything as recorded now.
TEST_F(LiquidacaoCaixa, NotaQueSobrouDeLiquidacaoGravadaNadaRegrava)
{
    SelecionaTodos();
    PreparaDinheiro();
    ASSERT_EQ(Liquida(ModeloSoDinheiro()), TLiquidacaoReceber::Resultado::Gravada);
    TNotaDocumento nota;
    nota.chave = ProximaChaveNota();
    nota.denominacao = QStringLiteral("CN");
    nota.dia = teste_bematech::kAgora.date();
    nota.dados.descricao = QStringLiteral("Recibo da liquidação do cliente 00000123 - MARIA SOUZA");
    nota.dados.liquidacao = AnotaLiquidacao(Enc(), &operador());
    nota.terminada = true;
    TDemaisDocumentos recibo;
    recibo.COO = Estado().coo - 1;
    recibo.Denominacao = nota.denominacao;
    nota.documentos << recibo;
    EscreveNotaDocumento(nota);
    ConcluiDocumentosAnotados();
    EXPECT_EQ(Movirec(banco), (Linhas{{"12/1", "60,6", "0", "04"}, {"13/1", "40,4", "0", "04"}}));
    EXPECT_EQ(Caixa(banco), (Linhas{{"1010", "101", "Recebimento ECF - Cliente 00000123-MARIA SOUZA"}}));
    EXPECT_EQ(Documentos().size(), 2u);
    EXPECT_TRUE(plataforma::WinIniFile(ArquivoIni()).ReadSection(QStringLiteral("DOCUMENTOS_ANOTADOS")).isEmpty());
}

// The receivable's voucher the printer refuses, after the receipt: the settlement is recorded
// all the same, as the printer holds the money, and the operator told of the voucher. A
// printer refuses it by itself too: the receipt it would be linked to was paid in cash, not
// with the receivable.
TEST_F(LiquidacaoComParcelas, VinculadoDoReceberRecusadoGravaALiquidacao)
{
    for (const bool injetada : {true, false}) {
        SCOPED_TRACE(injetada ? "recusa injetada" : "forma sem pagamento a vincular");
        for (const char* tabela : {"Movirec", "Movimen"})
            banco.con().ExecutaDireto(QStringLiteral("delete from ") + QLatin1String(tabela));
        banco.con().ExecutaDireto(QStringLiteral("update DocuRec set Situacao = '1', ValorPago = 0"));
        SelecionaTodos();
        PreparaDinheiro();
        Parcela();
        // The receipt's own voucher goes first and is let through.
        if (injetada)
            Falha(QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado"), QStringLiteral("recusa"), 1);
        const simecf::Estado antes = Estado();
        EsperaRecusa();
        ctx.mensagens.Expect(kVinculadoNaoImpresso, mtInformacao);
        EXPECT_EQ(Liquida(ModeloSoDinheiro()), TLiquidacaoReceber::Resultado::Gravada);
        ctx.mensagens.VerifyAndClear();
        EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "60,6", "2"}, {"13/1", "40,4", "2"}}));
        EXPECT_EQ(Movirec(banco), (Linhas{{"12/1", "60,6", "0", "04"}, {"13/1", "40,4", "0", "04"}}));
        EXPECT_EQ(Caixa(banco), (Linhas{{"1010", "101", "Recebimento ECF - Cliente 00000123-MARIA SOUZA"}}));
        EXPECT_EQ(Dinheiro(Estado()) - Dinheiro(antes), 10100) << "the cash book holds what the printer's day took";
        EXPECT_EQ(Estado().cdc, antes.cdc + 1) << "the receipt's voucher alone";
        EXPECT_EQ(pausas.count(2000), injetada ? 1 : 2);
        Enc().GetReceber()->Limpa();
    }
}

// A card receipt the printer refused, and Não to the retry: the card paid nothing, so
// everything is undone, the TEF transaction and the card's row included, and the operator
// reads the printer's failure.
TEST_F(LiquidacaoCaixa, ComprovanteDoCartaoAbandonadoDesfazTudo)
{
    SelecionaTodos();
    TefRoteiro& tef = CartaoPendente(111.0);
    Falha(QStringLiteral("Bematech_FI_RelatorioGerencial"), QStringLiteral("recusa"));
    EsperaRecusa();
    ctx.mensagens.Expect(QStringLiteral("Impressora Não Responde. Tentar Novamente?"), mtInformacao, mbSimNao, mrNao)
        .Expect(QStringLiteral("Erro ao Emitir os Recibos. A quitação será cancelada! \rO comprovante do cartão não "
                               "foi impresso e a transação do cartão foi desfeita: nenhum documento foi quitado, "
                               "embora o recibo tenha sido impresso."),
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
    Falha(QStringLiteral("Bematech_FI_RelatorioGerencial"), QStringLiteral("recusa"));
    EsperaRecusa();
    ctx.mensagens.Expect(QStringLiteral("Impressora Não Responde. Tentar Novamente?"), mtInformacao, mbSimNao, mrSim);
    EXPECT_EQ(Liquida(Modelo(0, 11100)), TLiquidacaoReceber::Resultado::Gravada);
    EXPECT_EQ(tef.diario, QStringList{QStringLiteral("Confirma(3)")});
    EXPECT_EQ(CartaoCancelado(), "N");
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "60,6", "2"}, {"13/1", "40,4", "2"}}));
}

// Only the cash the customer leaves is posted to the cash book: a card pays through its own
// documents, and the change goes back out of the drawer.
TEST_F(LiquidacaoCaixa, CartaoLancaNoCaixaSoODinheiroSemOTroco)
{
    const struct {
        const char* nome;
        double cartao;
        qint64 dinheiro;
        Linhas caixa;
    } casos[] = {
        {"cartao paga tudo", 111, 0, {}},
        {"cartao e dinheiro com troco", 60, 6000, {{"1010", "51", "Recebimento ECF - Cliente 00000123-MARIA SOUZA"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.con().ExecutaDireto(QStringLiteral("delete from Movimen"));
        banco.con().ExecutaDireto(QStringLiteral("update DocuRec set Situacao = '1', ValorPago = 0"));
        banco.con().ExecutaDireto(QStringLiteral("delete from EncCartao"));
        ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        Enc().SetCliente(std::make_unique<TCliente>());
        Enc().GetCliente()->SetCodCliente(kCliente);
        Enc().GetCliente()->SetNome(QStringLiteral("MARIA SOUZA"));
        SelecionaTodos();
        TefRoteiro& tef = CartaoPendente(c.cartao);
        ASSERT_EQ(Liquida(Modelo(c.dinheiro, EmCentavos(c.cartao))), TLiquidacaoReceber::Resultado::Gravada);
        EXPECT_EQ(tef.diario, QStringList{QStringLiteral("Confirma(3)")});
        EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "60,6", "2"}, {"13/1", "40,4", "2"}}));
        EXPECT_EQ(Caixa(banco), c.caixa);
    }
}

// A short cheque payment leaves nothing behind: only the full cheque that followed it is
// recorded.
TEST_F(LiquidacaoCaixa, ChequeCurtoSaiEOChequeInteiroGravaUmaLinhaPreTerc)
{
    SelecionaTodos();
    qint64 valorCheque = 5000;
    TRegistroDialogo cheques(DialogosFechamento::InformaCheques, [&](qint64, qint64, qint64) {
        auto cheque = std::make_unique<TCheque>();
        cheque->SetBanco(QStringLiteral("001"));
        cheque->SetNumCheque(QString::number(valorCheque));
        cheque->SetDtEmissao(teste_bematech::kAgora.date().toString(QStringLiteral("dd/MM/yyyy")));
        cheque->SetDtEntrada(teste_bematech::kAgora.date().toString(QStringLiteral("dd/MM/yyyy")));
        cheque->SetValor(valorCheque / 100.0);
        Enc().GetCheques()->Adiciona(std::move(cheque));
        return false;
    });
    TFLiquidaReceber d;
    d.SetTotalPagar(101);
    ctx.mensagens.Expect(QStringLiteral("Valor informado inferior ao valor a pagar!"), mtInformacao);
    d.BtChequeClick();
    EXPECT_TRUE(Enc().GetCheques()->Vazia());
    EXPECT_EQ(d.Modelo().valores.cheque, 0);
    EXPECT_EQ(d.Modelo().valores.preDatado, 0);
    ctx.mensagens.VerifyAndClear();

    valorCheque = 10100;
    d.BtChequeClick();
    d.BtFinalizarClick();
    EXPECT_EQ(banco.Le(QStringLiteral("PreTerc"), {QStringLiteral("CodBanco"), QStringLiteral("NumCheque"),
                                                   QStringLiteral("VlrCheque"), QStringLiteral("CodCliente")}),
              (Linhas{{"001", "10100", "101", "00000123"}}));
    EXPECT_EQ(DocuRec(), (Linhas{{"12/1", "60,6", "2"}, {"13/1", "40,4", "2"}}));
    EXPECT_TRUE(Caixa(banco).empty()) << "no cash, and no cheque sent to the cash book";
}

TEST(RateioLiquidacao, AcrescimoDivididoPeloValorComOCentavoNoUltimo)
{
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
        TLiquidacaoReceber::RateiaDescAcre(documentos, c.descAcre);
        for (int i = 0; i < documentos.Count(); ++i) {
            EXPECT_DOUBLE_EQ(documentos.GetItem(i)->GetJurosMulta(), c.juros.at(i)) << c.nome << " " << i;
            EXPECT_DOUBLE_EQ(documentos.GetItem(i)->GetValorDesc(), c.descontos.at(i)) << c.nome << " " << i;
        }
    }
}

} // namespace
