/*
 * Runs the demonstration printer, which keeps its coupon counter in the ini file, through sales,
 * refusals, cancellations and non-fiscal documents. The number (COO) moves from the counter to the
 * printer's answer, then to the item rows and the register rows written by the fake database.
 * IniciaVenda starts a sale, the first request for the number advances and saves the counter, and
 * later requests in the same sale repeat it. The environment starts with 41 stored, so the first
 * document gets 42. Where an exact answer from a device is needed, a ScriptedPrinter takes the
 * demonstration printer's place.
 */
#include "core/interfaces/ZuvImpDemonstracao.h"

#include "core/config/Contexto.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ItensVendidos.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classCupomVinculado.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"
#include "platform/WinIniFile.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// Reads the file itself and not the printer's memory, so it shows what a restart would find. The
// text comes back as stored: 41 at first, 000042 once the printer has written it.
QString NumeroCupomGravado(const SaleEnvironment& ambiente)
{
    return plataforma::WinIniFile(ambiente.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
        .ReadString(QStringLiteral("DEMO"), QStringLiteral("NUMEROCUPOM"));
}

// Not a pure read: on the demonstration printer the first request of a sale takes the next number
// and saves it, so where a test calls this matters.
QString Coo(TZuvImp& impressora)
{
    QString coo;
    impressora.RetornaCOO(coo);
    return coo;
}

// The COO of each register row the database was asked to write, in order.
QStringList CoosGravados(SaleEnvironment& ambiente)
{
    QStringList coos;
    // For an entry shaped like GravaDocumentoEmitido(A, 43), section keeps what follows the first
    // separator, 43), and chopped removes the closing parenthesis.
    for (const QString& linha : ambiente.banco().diario.filter(QStringLiteral("GravaDocumentoEmitido")))
        coos << linha.section(QStringLiteral(", "), 1).chopped(1);
    return coos;
}

} // namespace

TEST(ZuvImpDemonstracao, CupomInteiroAvancaOContadorUmaVez)
{
    // Switches logging on by adding a key to the existing section; the check on VORPANEECF.LOG
    // further down depends on it.
    SaleEnvironment ambiente(SaleEnvironment::DefaultIni().replace(QStringLiteral("[LOCALCONFIG]\n"),
                                                                   QStringLiteral("[LOCALCONFIG]\nLOG=SIM\n")));
    MessageScript mensagens;
    TZuvImp& impressora = ambiente.impressora();
    impressora.IniciaVenda();
    ASSERT_NE(impressora.Encerramento(), nullptr);
    EXPECT_EQ(NumeroCupomGravado(ambiente), QStringLiteral("41"));

    ASSERT_TRUE(impressora.AbreCupom(QString()));
    EXPECT_EQ(NumeroCupomGravado(ambiente), QStringLiteral("000042")) << "o primeiro pedido do COO da venda grava";
    ambiente.controle().SetCupomAberto(true);
    // SetIndiceItem has to point at the queued item before VendeItem prints it, and the row is
    // confirmed after the printer has accepted it. The prices 10, 20 and 30 give the total of 60.
    for (int i = 0; i < 3; ++i) {
        ambiente.Enfileira(QString::number(i + 1), 1.0, 10.0 * (i + 1));
        ambiente.controle().SetIndiceItem(i);
        ASSERT_TRUE(impressora.VendeItem());
        ambiente.banco().ConfirmaItemVenda(i);
    }
    ASSERT_TRUE(impressora.FechaCupom());
    EXPECT_EQ(Coo(impressora), QStringLiteral("000042"));
    EXPECT_EQ(NumeroCupomGravado(ambiente), QStringLiteral("000042"));
    EXPECT_DOUBLE_EQ(ambiente.banco().RetornaTotalItens(), 60.0);
    EXPECT_EQ(ambiente.banco().KbmItensVendidos().Linha(2).Cupom, QStringLiteral("000042"));
    EXPECT_EQ(ambiente.banco().Chamadas(QStringLiteral("VerificaCupomGravado")), 1);
    EXPECT_TRUE(ambiente.banco().diario.contains(QStringLiteral("VerificaCupomGravado(000042)")));
    EXPECT_TRUE(ambiente.pasta.ReadBytes(QStringLiteral("VORPANEECF.LOG")).contains("Abriu o Cupom: 000042"));

    // A restart reads the counter back: the next coupon is 43.
    ambiente.controle().SetCupomAberto(false);
    // Installing a new printer replaces the one behind the local reference, so from here the test
    // goes through ImpressoraFiscal().
    Contexto().InstalaImpressoraFiscal(std::make_unique<TZuvImp>());
    ImpressoraFiscal()->IniciaVenda();
    EXPECT_EQ(Coo(*ImpressoraFiscal()), QStringLiteral("000043"));
    EXPECT_EQ(NumeroCupomGravado(ambiente), QStringLiteral("000043"));
}

TEST(ZuvImpDemonstracao, CancelamentoSemCupomAbertoVoltaAoUltimoCupom)
{
    SaleEnvironment ambiente;
    TZuvImp& impressora = ambiente.impressora();
    // With no coupon open, the request for the number takes 42 and saves it, and the coupon to
    // cancel is the one before, 41. The file therefore ends one ahead of cacheCOO.
    ASSERT_TRUE(impressora.CancelaCupom());
    EXPECT_EQ(impressora.cacheCOO, QStringLiteral("000041"));
    EXPECT_EQ(NumeroCupomGravado(ambiente), QStringLiteral("000042"));

    ambiente.controle().SetCupomAberto(true);
    // Emptied so that the next check sees a value set by the second cancellation and not one left
    // from the first.
    impressora.cacheCOO.clear();
    ASSERT_TRUE(impressora.CancelaCupom());
    EXPECT_EQ(impressora.cacheCOO, QStringLiteral("000042")) << "com cupom aberto fica o COO atual";
}

TEST(ZuvImpDemonstracao, AbreCupomRecusaCaixaFechadoECupomJaGravado)
{
    SaleEnvironment ambiente;
    MessageScript mensagens;
    TZuvImp& impressora = ambiente.impressora();
    // The cash register check comes first: it refuses with its own message, before the test needs
    // any recorded coupon.
    ambiente.banco().caixaAberto = false;
    mensagens.Expect(QStringLiteral("Caixa Não Aberto Para Este Usuário"), mtErro);
    EXPECT_FALSE(impressora.AbreCupom(QString()));
    mensagens.VerifyAndClear();

    ambiente.banco().caixaAberto = true;
    // The number about to be used is already in the database, so opening must be refused;
    // otherwise two sales would share one coupon number.
    ambiente.banco().cuponsGravados << QStringLiteral("000042");
    mensagens.Expect(QStringLiteral("Cupom já existe no banco de dados!\rFavor incrementar o número do PDV no "
                                    "sistema de configurações."),
                     mtInformacao);
    EXPECT_FALSE(impressora.AbreCupom(QString()));
    EXPECT_TRUE(ProcUnic()->Livre()) << "o token volta livre";
    mensagens.VerifyAndClear();

    // Inside a section that already holds the token the check neither waits nor frees it.
    ambiente.banco().cuponsGravados.clear();
    // The token is taken here by the caller. AbreCupom has to work under it and leave it taken,
    // since freeing it would end the caller's exclusive section too early.
    ProcUnic()->IniciaProcesso();
    EXPECT_TRUE(impressora.AbreCupom(QString()));
    EXPECT_FALSE(ProcUnic()->Livre());
}

// A printer whose COO comes back empty, after its own word on why when it has one.
class CooIlegivel : public TZuvImp {
public:
    QString aviso;
    void RetornaCOO(QString& texto) override
    {
        if (!aviso.isEmpty())
            ExibeMensagem(aviso, mtAlerta, mrOk, mbOk);
        texto.clear();
    }
};

TEST(ZuvImpDemonstracao, AbreCupomSemCOODizPorQue)
{
    SaleEnvironment ambiente(SaleEnvironment::DefaultIni(), std::make_unique<CooIlegivel>());
    auto& impressora = static_cast<CooIlegivel&>(ambiente.impressora());
    MessageScript mensagens;
    mensagens.Expect(
        QStringLiteral("A impressora não informou o número do último cupom (COO).\rO cupom não foi aberto."), mtAlerta);
    EXPECT_FALSE(impressora.AbreCupom(QString()));
    mensagens.VerifyAndClear();

    // Once the printer has explained itself, the general message must not follow; just one message
    // is scripted for this call.
    impressora.aviso = QStringLiteral("Impressora Off-line");
    mensagens.Expect(QStringLiteral("Impressora Off-line"), mtAlerta);
    EXPECT_FALSE(impressora.AbreCupom(QString())) << "the printer's own word is the reason";
}

TEST(ZuvImpDemonstracao, RespostasSemDispositivo)
{
    SaleEnvironment ambiente;
    MessageScript mensagens;
    TZuvImp& i = ambiente.impressora();
    // The leftover text makes the next check meaningful: an unsupported reading must clear the
    // output.
    QString texto = QStringLiteral("x");
    i.RetornaCRO(texto);
    EXPECT_TRUE(texto.isEmpty());
    i.RetornaGrandeTotal(texto);
    EXPECT_EQ(texto, QStringLiteral("0"));
    i.RetornaDataMovimento(texto);
    EXPECT_EQ(texto, QStringLiteral("15/03/24"));
    EXPECT_FALSE(i.VerificaGaveta());
    EXPECT_FALSE(i.VerificaImprimindo());
    EXPECT_TRUE(i.LeituraX());
    EXPECT_EQ(i.RetornaDadosReducaoZ(), nullptr);
    // Files the model cannot make are refused after the message, never reported as made.
    mensagens.Expect(QStringLiteral("Função não suportada pelo modelo de ECF utilizado."), mtAlerta);
    EXPECT_FALSE(i.GeraArquivoMFDData(QDate(2024, 3, 1), QDate(2024, 3, 2)));
    mensagens.Expect(QStringLiteral("Função não suportada pelo modelo de ECF utilizado."), mtAlerta);
    EXPECT_FALSE(i.GeraArquivoMFDCOO(0, QStringLiteral("1"), QStringLiteral("2")));
    // With messages off the request is still refused, now by the null result alone.
    i.ExibeMensagens = false;
    EXPECT_EQ(i.LeituraCompletaDataArquivo(QDate(), QDate()), nullptr) << "sem mensagem com o switch desligado";
}

TEST(ZuvImpDemonstracao, FormasDePagamentoDosTotalizadores)
{
    // The entries consist of a two-character code, one separator and the name. The separator can
    // be a hyphen or, as in R1XRecebimento, another character, so the code is cut by position and
    // not by searching for a hyphen.
    SaleEnvironment ambiente(SaleEnvironment::DefaultIni().replace(
        QStringLiteral("[TOTALIZADORES]\n"),
        QStringLiteral("[TOTALIZADORES]\nCONVENIO=03-Convenio\nRECEBIMENTO=R1XRecebimento\n")));
    TZuvImp& i = ambiente.impressora();
    i.IniciaVenda();
    EXPECT_EQ(i.FormaPagto(fpDinheiro).codigo, QStringLiteral("01"));
    EXPECT_EQ(i.FormaPagto(fpDinheiro).nome, QStringLiteral("Dinheiro"));
    EXPECT_EQ(i.FormaPagto(fpRecebimento).codigo, QStringLiteral("R1"));
    QString nome = QStringLiteral("inalterado");
    i.RetornaNomeTotalizador(QStringLiteral("03"), nome);
    EXPECT_EQ(nome, QStringLiteral("Convenio")) << "a ultima forma com o codigo vence";
    nome = QStringLiteral("inalterado");
    // An unknown code leaves the caller's text untouched, so a caller can set its fallback name
    // beforehand.
    i.RetornaNomeTotalizador(QStringLiteral("99"), nome);
    EXPECT_EQ(nome, QStringLiteral("inalterado"));
    // What an agreement prints under, and the movement date the records compute with.
    EXPECT_EQ(i.FormasPagtoConvenio().DescConvenio, QStringLiteral("Convenio"));
    EXPECT_EQ(i.FormasPagtoConvenio().CodConvenio, QStringLiteral("03"));
    EXPECT_EQ(i.DataMovimento(), QDate(2024, 3, 15));
}

TEST(ZuvImpDemonstracao, ValidaImpressoraSoConfereComAFilaNoFim)
{
    SaleEnvironment ambiente(SaleEnvironment::DefaultIni(), std::make_unique<ScriptedPrinter>());
    MessageScript mensagens;
    auto& impressora = static_cast<ScriptedPrinter&>(ambiente.impressora());
    // The printer is set to report a different serial number from the start, yet validation passes
    // at index 0 of two queued items. The mismatch comes out at index 1, the last one, which shows
    // that the device is not consulted earlier.
    impressora.serieDiferente = true;
    ambiente.Enfileira(QStringLiteral("1"), 1, 1);
    ambiente.Enfileira(QStringLiteral("2"), 1, 1);
    ambiente.controle().SetIndiceItem(0);
    EXPECT_TRUE(impressora.ValidaImpressora()) << "mais itens na fila: nada e perguntado a impressora";

    ambiente.controle().SetIndiceItem(1);
    mensagens.ExpectMatching(QStringLiteral("série"), mtErro);
    EXPECT_FALSE(impressora.ValidaImpressora());
}

TEST(ZuvImpDemonstracao, ProntaParaVenderComIdentidadeGuardada)
{
    SaleEnvironment ambiente;
    MessageScript mensagens;
    // Stores the printer's identity first, so that the comparison made by ValidaImpressora finds a
    // match.
    ambiente.GuardaIdentidadeImpressora();
    EXPECT_TRUE(ambiente.impressora().ValidaImpressora());
}

TEST(ZuvImpDemonstracao, BibliotecaDoLeitorAusente)
{
    SaleEnvironment ambiente;
    try {
        // If the load returns normally, FAIL reports it; the expected path is the exception, whose
        // UTF-8 text is compared after conversion because it has accents.
        ambiente.impressora().CarregaDllScanner();
        FAIL() << "sem SCSWEDA.DLL a carga deve falhar";
    } catch (const std::runtime_error& erro) {
        EXPECT_EQ(QString::fromStdString(erro.what()),
                  QStringLiteral(
                      "Não foi possível carregar a biblioteca SCSWEDA.DLL!\rO ECF pode não funcionar corretamente."));
    }
}

TEST(ZuvImpDemonstracao, ComprovantesComoRelatorioGerencial)
{
    SaleEnvironment ambiente(SaleEnvironment::DefaultIni(), std::make_unique<ScriptedPrinter>());
    auto& impressora = static_cast<ScriptedPrinter&>(ambiente.impressora());
    impressora.coo = 41;
    impressora.IniciaVenda();
    TColecaoCupom comprovantes;
    auto cupom = std::make_unique<TCupomVinculado>();
    cupom->SetCodFormaPagto(QStringLiteral("03"));
    cupom->SetValor(12.5);
    cupom->SetCopias(2);
    cupom->SetLinhas({QStringLiteral("VIA DO CLIENTE")});
    comprovantes.Add(std::move(cupom));
    ASSERT_TRUE(impressora.ImprimeComprovantesGerencial(comprovantes));
    const QStringList via = {QStringLiteral("Cupom: 000041"), QStringLiteral("Cartao"), QStringLiteral("12,50"),
                             QStringLiteral("VIA DO CLIENTE"), QStringLiteral(" ")};
    // Two copies give the same five lines twice inside a single report, which is why there is one
    // header and grg is 1. The lines name the coupon they belong to, 41, while the report itself
    // is document 42.
    EXPECT_EQ(impressora.papel, QStringList{QStringLiteral("ImprimeRelatorioGerencial 000042")} + via + via);
    EXPECT_EQ(impressora.grg, 1);
}

// Two reports of one day used to share COO 0 and so the key of their register row.
TEST(ZuvImpDemonstracao, DocumentosNaoFiscaisTomamCadaUmOProximoCoo)
{
    SaleEnvironment ambiente(SaleEnvironment::DefaultIni(), std::make_unique<TZuvImpDemonstracao>());
    MessageScript mensagens;
    TZuvImp& impressora = ambiente.impressora();
    impressora.IniciaVenda();
    // Zero means that no non-fiscal document has been numbered yet. The two reports and the cash
    // withdrawal then take 42, 43 and 44, and the counter is saved along with them.
    EXPECT_EQ(impressora.RetornaNumeroCOO(), 0);
    ASSERT_TRUE(impressora.ImprimeRelatorioGerencial({QStringLiteral("RELATORIO")}));
    EXPECT_EQ(impressora.RetornaNumeroCOO(), 42);
    ASSERT_TRUE(impressora.ImprimeRelatorioGerencial({QStringLiteral("RELATORIO")}));
    EXPECT_EQ(impressora.RetornaNumeroCOO(), 43);
    ASSERT_TRUE(impressora.Sangria(10));
    EXPECT_EQ(impressora.RetornaNumeroCOO(), 44);
    EXPECT_EQ(NumeroCupomGravado(ambiente), QStringLiteral("000044"));

    // The next coupon numbers itself after them, and its closing keeps the counterless path.
    ASSERT_TRUE(impressora.AbreCupom(QString()));
    EXPECT_EQ(Coo(impressora), QStringLiteral("000045"));
    // Opening a coupon sets the document number back to 0, although the coupon itself is 45.
    // Cancelling it while open keeps the 0.
    EXPECT_EQ(impressora.RetornaNumeroCOO(), 0);
    ambiente.controle().SetCupomAberto(true);
    ASSERT_TRUE(impressora.CancelaCupom());
    EXPECT_EQ(impressora.RetornaNumeroCOO(), 0) << "cancelar o cupom aberto não é outro documento";

    ambiente.controle().SetCupomAberto(false);
    // With the coupon closed, the cancellation is a document of its own and takes the number after
    // 45.
    ASSERT_TRUE(impressora.CancelaCupom());
    EXPECT_EQ(impressora.RetornaNumeroCOO(), 46) << "o cancelamento do último cupom é um documento";
}

// The benefit card's cancellation may be asked with a sale open: its reports are refused
// there, and the open coupon keeps its number for its closing.
TEST(ZuvImpDemonstracao, RelatorioGerencialRecusadoComCupomAberto)
{
    SaleEnvironment ambiente(SaleEnvironment::DefaultIni(), std::make_unique<TZuvImpDemonstracao>());
    MessageScript mensagens;
    TZuvImp& impressora = ambiente.impressora();
    impressora.IniciaVenda();
    ASSERT_TRUE(impressora.AbreCupom(QString()));
    ambiente.controle().SetCupomAberto(true);
    // Both forms of the report are refused while the coupon is open, and neither may use up a
    // number: the answer and the file stay at 42.
    EXPECT_FALSE(impressora.ImprimeRelatorioGerencial({QStringLiteral("RELATORIO")}));
    EXPECT_FALSE(impressora.ImprimeRelatorioGerencialDuasVias({QStringLiteral("RELATORIO")}, 0));
    EXPECT_EQ(Coo(impressora), QStringLiteral("000042"));
    EXPECT_EQ(NumeroCupomGravado(ambiente), QStringLiteral("000042"));
}

// A coupon's linked vouchers (the cards' TEF vouchers, the cheques', the others) used to
// keep COO 0: the second of a day then broke its register row's key and the sale showed
// "O documento foi impresso, mas não foi registrado".
TEST(ZuvImpDemonstracao, ComprovantesVinculadosTomamCadaUmOProximoCoo)
{
    SaleEnvironment ambiente(SaleEnvironment::DefaultIni(), std::make_unique<TZuvImpDemonstracao>());
    MessageScript mensagens;
    TZuvImp& impressora = ambiente.impressora();
    impressora.IniciaVenda();
    // The collections stay empty on purpose of numbering alone: a call that prints from them still
    // takes a number and writes one register row.
    TColCartoes cartoes;
    TColCheques cheques;
    TColecaoCupom comprovantes;
    ASSERT_TRUE(impressora.AbreCupom(QString()));
    EXPECT_EQ(Coo(impressora), QStringLiteral("000042"));
    ASSERT_TRUE(ambiente.controle().ImprimeComprovanteCartoes(cartoes));
    ASSERT_TRUE(impressora.AbreCupom(QString()));
    EXPECT_EQ(Coo(impressora), QStringLiteral("000044")) << "the next coupon numbers itself after the voucher";
    ASSERT_TRUE(ambiente.controle().ImprimeComprovanteCartoes(cartoes));
    ASSERT_TRUE(ambiente.controle().ImprimeComprovanteCheques(cheques));
    ASSERT_TRUE(ambiente.controle().ImprimeCuponsVinculados(comprovantes));

    // Four rows under four keys, none of them the coupon's counterless 0.
    const QStringList coos = CoosGravados(ambiente);
    // The coupons take 42 and 44 and the vouchers 43, 45, 46 and 47, so the register gets four
    // rows and the file ends at 47. Putting the numbers in a set exposes a repeated key, because
    // duplicates would make it smaller than the list.
    EXPECT_EQ(coos.size(), 4);
    EXPECT_EQ(QSet<QString>(coos.begin(), coos.end()).size(), 4) << coos.join(u' ').toStdString();
    EXPECT_FALSE(coos.contains(QStringLiteral("0")));
    EXPECT_EQ(NumeroCupomGravado(ambiente), QStringLiteral("000047"));
}

// A settlement prints its receipt, the voucher linked to it and the instalments' voucher,
// and records each under the printer's number. The linked vouchers used to keep the
// receipt's number, so the settlement's second row broke the register's key and the
// settlement ended in "O documento foi impresso, mas não foi registrado".
TEST(ZuvImpDemonstracao, ReciboDaLiquidacaoEVinculadosTomamCadaUmOProximoCoo)
{
    SaleEnvironment ambiente(SaleEnvironment::DefaultIni(), std::make_unique<TZuvImpDemonstracao>());
    MessageScript mensagens;
    TZuvImp& impressora = ambiente.impressora();
    impressora.IniciaVenda();
    const TDadosRecebimento dados = impressora.recebimento;
    ASSERT_TRUE(impressora.EmiteRecebimento(dados, 60.0));
    // Built right after the receipt is printed and before the vouchers, while the printer's
    // current number is still the receipt's.
    QList<TDemaisDocumentos> impressos{ReciboDaImpressora(60.0)};
    const auto vinculado = [&](const std::function<bool()>& imprime) {
        // Must exist before the print call: it is created first and asked for the issued documents
        // afterwards, with the outcome of the print. Reversing the two would leave it nothing to
        // compare with.
        const TImpressaoDocumentos impressao(QStringLiteral("CN"), TContadorDocumento::CDC);
        const bool impresso = imprime();
        impressos << impressao.Emitidos(impresso);
        return impresso;
    };
    ASSERT_TRUE(vinculado([&] { return impressora.ImprimeVinculadoRecebimento(dados, {QStringLiteral("RECIBO")}); }));
    ASSERT_TRUE(vinculado([&] { return impressora.ImprimeVinculadoReceber({QStringLiteral("PARCELAS")}); }));
    // Registers the receipt and both vouchers together after the printing is done. They took 42,
    // 43 and 44, so the three rows have different keys and the file ends at 44.
    RegistraDocumentosImpressos(impressos);

    const QStringList coos = CoosGravados(ambiente);
    EXPECT_EQ(coos.size(), 3);
    EXPECT_EQ(QSet<QString>(coos.begin(), coos.end()).size(), 3) << coos.join(u' ').toStdString();
    EXPECT_EQ(NumeroCupomGravado(ambiente), QStringLiteral("000044")) << "three documents on the paper";
}
