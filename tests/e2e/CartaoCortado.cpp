/*
 * Sells one item by card, cuts the closing between printer and database, then checks each way the
 * waiting card can be settled. Prepara comes first, Corta next, then one method that settles the
 * card; ProximoCartaoEZ needs the open coupon with an item that the two confirming methods leave
 * behind. Each stage is judged by the requests the manager received, the printer's paper and the
 * rows read through consulta_. The request list keeps growing through a test, so positions in it
 * count from the first request of the run. Expected messages are registered before the step that
 * raises them.
 */
#include "CartaoCortado.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/Espera.h"
#include "harness/ModalDriver.h"
#include "services/forms/JanelaMensagemTef.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace e2e {

namespace {

const QString kFeijao = QStringLiteral("7891000000021");
// A pattern for ExpectMatching, so the full stop is escaped; with no end anchor, the message may
// go on after this sentence.
const QString kCortado =
    QStringLiteral("^O cupom 000001 foi encerrado na impressora, mas não foi gravado no banco de dados\\.");
const QString kGravado = QStringLiteral("O encerramento do cupom 000001 foi gravado no banco de dados.");

// The coupon's voucher on the paper: the lines after "COO do documento vinculado: <coo>".
QStringList ComprovanteDoCupom(const simecf::Estado& e, const QString& coo)
{
    const QStringList papel = e.Papel();
    const qsizetype vinculado = papel.indexOf(QStringLiteral("COO do documento vinculado: ") + coo);
    return vinculado < 0 ? QStringList() : papel.mid(vinculado + 2, 4);
}

// The sale screen active again once the closing screen went, and the beans' code typed: the
// item records the cut closing first, then sells (Enter on the discount asked, when it is).
void VendeDepoisDoCorte(CaixaTeclas& caixa)
{
    caixa.pdv->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(caixa.pdv.get(), kEsperaMs));
    CaixaTeclas::Digita(kFeijao);
    // The discount field takes the focus only in some cases, and an Enter typed without it would
    // go to another field. The focus widget can be null, hence the first test.
    if (QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QLatin1String("EdtDesconto"))
        CaixaTeclas::Digita(QString());
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
}

// The voucher's amount, 12,34, is not the 8,49 of the card row, so the paper and the database are
// checked apart. The leading spaces of the last line count in the comparison.
const QStringList kComprovante{QStringLiteral("COMPROVANTE TEF"), QStringLiteral("CARTÃO DE CRÉDITO"),
                               QStringLiteral("VALOR APROVADO R$ 12,34"), QStringLiteral("  AUT 123456")};

} // namespace

CartaoCortado::~CartaoCortado()
{
    // Puts back the window opener that Prepara replaced, so the next test in the process does not
    // inherit it.
    DefineAberturaJanelaMensagemTef(std::move(janelaAnterior_));
}

void CartaoCortado::Prepara(const std::function<void(CaixaTeclas&)>& abre,
                            std::function<QList<Linha>(const QString&)> consulta)
{
    consulta_ = std::move(consulta);
    janelaAnterior_ = DefineAberturaJanelaMensagemTef(AbreFormMensagemTef);
    ASSERT_NO_FATAL_FAILURE(abre(caixa));
    // The till's own watch records the cut closing unasked once the database takes it again;
    // only the case that follows it starts it, the others follow the keys.
    caixa.pdv->TimerPendencias()->stop();
    caixa.Vende(kFeijao);
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    // Taken after the item is sold, so a failed voucher check prints only the paper that came
    // later.
    papelAntes_ = caixa.Impressora().Papel().size();
}

void CartaoCortado::Corta(const std::function<void()>& corta)
{
    caixa.mensagens.ExpectMatching(kCortado, mtErro);
    FechaNoCartaoComImpressoraRetida("seguraDepois", corta);
    caixa.mensagens.VerifyAndClear();
    ASSERT_TRUE(QTest::qWaitFor([] { return ProcUnic()->Livre(); }, kEsperaMs));
    // The card waits with the closing: approved, neither confirmed nor undone, no voucher.
    ASSERT_TRUE(Tomou(3)) << Operacoes().join(u' ').toStdString();
    // The whole list is compared: a CNF or NCN sent too early would fail here, as would a second
    // CRT.
    EXPECT_EQ(Operacoes(), (QStringList{"ATV", "ATV", "CRT"}));
    // This file marks the card as pending: it must exist after the cut and be gone once the card
    // is confirmed or undone.
    EXPECT_TRUE(QFile::exists(caixa.pasta.Path(QStringLiteral("TEF_ZUV.TXT"))));
    EXPECT_FALSE(caixa.Impressora().cupom.has_value()) << "the printer closed the coupon";
    EXPECT_TRUE(ComprovanteDoCupom(caixa.Impressora(), QStringLiteral("000001")).isEmpty());
}

void CartaoCortado::GravadoConfirmaPeloItemSeguinte()
{
    caixa.mensagens.Expect(kGravado, mtInformacao);
    ASSERT_NO_FATAL_FAILURE(VendeDepoisDoCorte(caixa));
    caixa.mensagens.VerifyAndClear();
    ASSERT_NO_FATAL_FAILURE(ConfirmadoComComprovante());
}

// Waits for both signs of the end: five requests, the three of the cut plus ATV and CNF, and no
// coupon left unrecorded. Either alone could be seen while the other half is still under way.
void CartaoCortado::GravadoConfirmaPelaVigia()
{
    caixa.mensagens.Expect(kGravado, mtInformacao);
    caixa.pdv->TimerPendencias()->start();
    // The watch runs on the sale screen's timer: the screen's events must go on meanwhile. The
    // new sale begins once the card is settled.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return dial_.Requisicoes().size() >= 5 && ControlePDV()->GetCupomNaoGravado().isEmpty(); }, kEsperaMs))
        << Operacoes().join(u' ').toStdString();
    // Stopped again so that what follows answers only to the keys typed.
    caixa.pdv->TimerPendencias()->stop();
    caixa.mensagens.VerifyAndClear();
    ASSERT_NO_FATAL_FAILURE(ConfirmadoComComprovante());
    // The sale ended with it: the next item goes into a coupon of its own.
    caixa.Vende(kFeijao);
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
}

void CartaoCortado::ConfirmadoComComprovante()
{
    ASSERT_TRUE(Tomou(5)) << Operacoes().join(u' ').toStdString();
    EXPECT_EQ(Operacoes(), (QStringList{"ATV", "ATV", "CRT", "ATV", "CNF"}));
    // Positions start at zero: 2 is the CRT and 4 the CNF. The confirmation carries the next
    // number, so a CRT numbered 17 needs a CNF numbered 18. A missing field reads as 0, and two
    // missing ones still fail, since 0 is not 0 + 1.
    EXPECT_EQ(Campo(4, QStringLiteral("001-000")).toLongLong(), Campo(2, QStringLiteral("001-000")).toLongLong() + 1);
    EXPECT_EQ(ComprovanteDoCupom(caixa.Impressora(), QStringLiteral("000001")), kComprovante)
        << caixa.Impressora().Papel().mid(papelAntes_).join(u'\n').toStdString();
    EXPECT_EQ(Cartoes(), QStringList{QStringLiteral("000001 8,49 N")});
    EXPECT_FALSE(QFile::exists(caixa.pasta.Path(QStringLiteral("TEF_ZUV.TXT"))));
    EXPECT_TRUE(dial_.Falhas().isEmpty()) << dial_.Falhas().join(u'|').toStdString();
}

void CartaoCortado::GravadoDesfazComComprovanteRecusado()
{
    // The refusal must be in place before the next item is typed, because that item records the
    // closing and prints the voucher in the same step.
    caixa.AlteraImpressora([](simecf::Estado& e) {
        e.falhas.append(
            {QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado"), 0, -1, QStringLiteral("recusa"), -1});
    });
    // Answering no to the retry question leads to NCN instead of CNF. The closing itself is still
    // recorded, so its message is expected here too.
    caixa.mensagens.Expect(kGravado, mtInformacao)
        .ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro)
        .Expect(QStringLiteral("Impressora Não Responde. Tentar Novamente?"), mtInformacao, mbSimNao, mrNao)
        .Expect(QStringLiteral("Última transação TEF foi cancelada.\rRede: REDECARD\rDocumento: 000123456\rValor: "
                               "8,49\rEla pagava o cupom 000001, que fica como foi impresso: cobre do cliente esse "
                               "valor de outra forma. Se o comprovante do cartão foi impresso, ele não vale: o cartão "
                               "do cliente não foi cobrado.\rO financeiro gerado para a administradora não foi "
                               "cancelado: avise o setor financeiro."),
                mtInformacao);
    // The item must still sell although the card is undone: this call also waits for it on the
    // screen.
    ASSERT_NO_FATAL_FAILURE(VendeDepoisDoCorte(caixa));
    caixa.mensagens.VerifyAndClear();
    ASSERT_TRUE(Tomou(5)) << Operacoes().join(u' ').toStdString();
    EXPECT_EQ(Operacoes(), (QStringList{"ATV", "ATV", "CRT", "ATV", "NCN"}));
    EXPECT_EQ(Campo(4, QStringLiteral("001-000")).toLongLong(), Campo(2, QStringLiteral("001-000")).toLongLong() + 1);
    EXPECT_TRUE(ComprovanteDoCupom(caixa.Impressora(), QStringLiteral("000001")).isEmpty());
    EXPECT_EQ(Cartoes(), QStringList{QStringLiteral("000001 8,49 S")});
    EXPECT_FALSE(QFile::exists(caixa.pasta.Path(QStringLiteral("TEF_ZUV.TXT"))));
    EXPECT_TRUE(dial_.Falhas().isEmpty()) << dial_.Falhas().join(u'|').toStdString();
}

void CartaoCortado::ProximoCartaoEZ()
{
    // Offsets the positions below by the requests already made: with 5 before, the new CRT is
    // request 6 and its CNF request 8.
    const qsizetype antes = Operacoes().size();
    // Read before paying, while the coupon is still the printer's latest document; the voucher
    // takes a number of its own. Padded to six digits, 7 becomes 000007, the form found in the
    // request and on the paper.
    const QString coo = QString::number(caixa.Impressora().coo).rightJustified(6, u'0');
    ASSERT_TRUE(caixa.PagaNoCartao()) << caixa.Diagnostico();
    ASSERT_TRUE(Tomou(antes + 4)) << Operacoes().join(u' ').toStdString();
    EXPECT_EQ(Operacoes().mid(antes), (QStringList{"ATV", "CRT", "ATV", "CNF"}));
    EXPECT_EQ(Campo(int(antes) + 1, QStringLiteral("002-000")), coo) << "its own coupon's request";
    EXPECT_EQ(Campo(int(antes) + 3, QStringLiteral("001-000")).toLongLong(),
              Campo(int(antes) + 1, QStringLiteral("001-000")).toLongLong() + 1)
        << "its own transaction confirmed";
    EXPECT_EQ(ComprovanteDoCupom(caixa.Impressora(), coo), kComprovante);

    const simecf::Estado antesDaZ = caixa.Impressora();
    const qsizetype pedidos = Operacoes().size();
    // The register file's own word, which the printer register of this folder decides.
    ASSERT_NO_FATAL_FAILURE(
        caixa.ReducaoZ(QStringLiteral("^(Arquivos Gerados na pasta|Nenhum registro encontrado\\.)")));
    EXPECT_EQ(caixa.Impressora().crz, antesDaZ.crz + 1);
    // Nothing was pending for the Z to settle: the manager heard nothing more.
    EXPECT_EQ(Operacoes().size(), pedidos) << Operacoes().join(u' ').toStdString();
    EXPECT_TRUE(dial_.Falhas().isEmpty()) << dial_.Falhas().join(u'|').toStdString();
}

void CartaoCortado::DesfeitoNoInicioSeguinte()
{
    caixa.Fecha(kAgora);
    // The card is undone before the closing is recorded. The first text lacks the sentence on the
    // administrator's financial entry that GravadoDesfazComComprovanteRecusado expects.
    caixa.mensagens
        .Expect(QStringLiteral("Última transação TEF foi cancelada.\rRede: REDECARD\rDocumento: 000123456\rValor: "
                               "8,49\rEla pagava o cupom 000001, que fica como foi impresso: cobre do cliente esse "
                               "valor de outra forma. Se o comprovante do cartão foi impresso, ele não vale: o cartão "
                               "do cliente não foi cobrado."),
                mtInformacao)
        .Expect(QStringLiteral("O cupom 000001 foi encerrado pela impressora e seu encerramento não chegou ao banco de "
                               "dados; seu encerramento foi gravado agora, com os valores anotados antes do "
                               "encerramento: Cartão 8,49."),
                mtInformacao);
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    caixa.mensagens.VerifyAndClear();
    // Skips the three requests of the cut and counts only NCN, so the start may send any number of
    // ATV requests, but must undo the card exactly once.
    EXPECT_EQ(Operacoes().mid(3).filter(QStringLiteral("NCN")).size(), 1) << Operacoes().join(u' ').toStdString();
    EXPECT_TRUE(Operacoes().filter(QStringLiteral("CNF")).isEmpty()) << Operacoes().join(u' ').toStdString();
    EXPECT_EQ(Cartoes(), QStringList{QStringLiteral("000001 8,49 S")});
    EXPECT_EQ(Colunas(consulta_(QStringLiteral("select * from Encerra")), {"CUPOM", "FLAG", "VLRCARTAO"}),
              QStringList{QStringLiteral("000001 S 8,49")})
        << "the coupon stays as printed";
    EXPECT_TRUE(dial_.Falhas().isEmpty()) << dial_.Falhas().join(u'|').toStdString();
}

QString CartaoCortado::Campo(int requisicao, const QString& campo) const
{
    // The manager runs on a thread, so the size test and the access use one copy of the list. A
    // position past the end gives an empty string, which fails the caller's comparison instead of
    // stopping the test.
    const std::vector<tefsim::Requisicao> r = dial_.Requisicoes();
    return requisicao < int(r.size()) ? r.at(size_t(requisicao)).campos.value(campo) : QString();
}

bool CartaoCortado::Tomou(qsizetype n) const
{
    // Extra requests also satisfy this wait, so callers compare the full list of operations
    // afterwards.
    return AguardaCondicao([this, n] { return qsizetype(dial_.Requisicoes().size()) >= n; });
}

// "000001 8,49 N": each card row, its coupon, amount and whether it is cancelled.
QStringList CartaoCortado::Cartoes() const
{
    return Colunas(consulta_(QStringLiteral("select * from EncCartao order by Cupom")),
                   {"CUPOM", "VALOR", "CANCELADO"});
}

} // namespace e2e
