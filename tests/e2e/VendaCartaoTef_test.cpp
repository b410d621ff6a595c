// A card sale by keys with the dial TEF client: the till of CaixaTeclas with [TEF] switched
// to the dial manager, which the test manager serves on a thread of its own in real time.
// F8 opens the card dialog, the network's code and F4 run the transaction, and the closing
// goes on by itself once the card leaves nothing to pay: the coupon closes, the voucher is
// printed and the transaction confirmed; or the printer refuses the voucher, the operator
// gives up, the transaction is undone at the manager and the card's row marked cancelled.
#include "CaixaTeclas.h"

#include "closing/encerramento/forms/Midia.h"
#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/pagamentos/forms/EncCartao.h"
#include "core/config/Contexto.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Conexao.h"
#include "harness/Espera.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "platform/WinIniFile.h"
#include "services/forms/JanelaMensagemTef.h"
#include "standins/tefgerenciador/GerenciadorEmThread.h"
#include "standins/tefgerenciador/GerenciadorTef.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

class CaixaComTef {
public:
    CaixaComTef() { TrocaParaTefDiscado(caixa.pasta); }
    ~CaixaComTef() { DefineAberturaJanelaMensagemTef(std::move(janelaAnterior_)); }

    // Sells the beans (8,49), pays them by card through F8 and waits for the till to be free.
    bool VendeNoCartao()
    {
        caixa.Vende(QStringLiteral("7891000000021"));
        if (!caixa.EsperaItens(1))
            return false;
        return caixa.PagaNoCartao();
    }

    // Waits until the manager has taken `n` requests.
    bool Tomou(size_t n) const
    {
        return AguardaCondicao([this, n] { return dial.Requisicoes().size() >= n; });
    }
    QString Identificacao(int requisicao) const
    {
        return dial.Requisicoes().at(size_t(requisicao)).campos.value(QStringLiteral("001-000"));
    }
    bool Marcador() const { return QFile::exists(caixa.pasta.Path(QStringLiteral("TEF_ZUV.TXT"))); }

    CaixaTeclas caixa;
    tefsim::GerenciadorTef dial{caixa.pasta.Path(QStringLiteral("drives/c/TEF_DIAL/REQ")),
                                caixa.pasta.Path(QStringLiteral("drives/c/TEF_DIAL/RESP"))};

private:
    tefsim::GerenciadorEmThread emThread_{dial};
    // The result window the program opens while the voucher prints.
    AbreJanelaMensagemTef janelaAnterior_ = DefineAberturaJanelaMensagemTef(AbreFormMensagemTef);
};

} // namespace

TEST(VendaCartaoTef, CupomFechadoComprovanteImpressoEConfirmado)
{
    CaixaComTef t;
    ASSERT_NO_FATAL_FAILURE(t.caixa.Abre());
    const simecf::Estado antes = t.caixa.Impressora();
    ASSERT_TRUE(t.VendeNoCartao()) << t.caixa.Diagnostico();

    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    const QStringList papel = t.caixa.Impressora().Papel().mid(antes.Papel().size());
    EXPECT_EQ(ComprovanteTef(papel),
              (QStringList{"COMPROVANTE TEF", "CARTÃO DE CRÉDITO", "VALOR APROVADO R$ 12,34", "  AUT 123456"}))
        << papel.join(u'\n').toStdString();

    // The start-up's check, the sale's check and CRT, the confirmation's check and CNF.
    ASSERT_TRUE(t.Tomou(5)) << t.dial.Operacoes().join(u' ').toStdString();
    EXPECT_EQ(t.dial.Operacoes(), (QStringList{"ATV", "ATV", "CRT", "ATV", "CNF"}));
    EXPECT_TRUE(t.dial.Falhas().isEmpty()) << t.dial.Falhas().join(u'|').toStdString();
    const QString id = t.Identificacao(2);
    EXPECT_EQ(t.Identificacao(4).toLongLong(), id.toLongLong() + 1);
    EXPECT_EQ(t.dial.Requisicoes().at(2).campos.value(QStringLiteral("003-000")), QStringLiteral("849"));
    EXPECT_FALSE(t.Marcador());

    EXPECT_EQ(Colunas(t.caixa.Consulta(QStringLiteral("select * from EncCartao")),
                      {"CUPOM", "IDENTIFICACAO", "VALOR", "NOMEREDE", "DOCUMENTO", "CANCELADO"}),
              QStringList{QStringLiteral("000001 %1 8,49 REDECARD 000123456 N").arg(id)});
}

TEST(VendaCartaoTef, ComprovanteRecusadoDesfazNoGerenciadorEMarcaOCartao)
{
    CaixaComTef t;
    t.caixa.AlteraImpressora([](simecf::Estado& e) {
        simecf::Falha f;
        f.comando = QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado");
        f.vezes = -1;
        f.efeito = QStringLiteral("recusa");
        e.falhas << f;
    });
    ASSERT_NO_FATAL_FAILURE(t.caixa.Abre());
    t.caixa.mensagens.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro)
        .Expect(QStringLiteral("Impressora Não Responde. Tentar Novamente?"), mtInformacao, mbSimNao, mrNao)
        .Expect(QStringLiteral("Última transação TEF foi cancelada.\rRede: REDECARD\rDocumento: 000123456\r"
                               "Valor: 8,49\rEla pagava o cupom 000001, que fica como foi impresso: cobre do cliente "
                               "esse valor de outra forma. Se o comprovante do cartão foi impresso, ele não vale: o "
                               "cartão do cliente não foi cobrado."),
                mtInformacao)
        .Expect(QStringLiteral("Transação não efetuada. Favor reter o cupom !"), mtInformacao)
        .Expect(QStringLiteral("Atenção...\r\rFinanceiro gerado para a administradora não foi cancelado.\rAvisar ao "
                               "setor financeiro."),
                mtInformacao);
    ASSERT_TRUE(t.VendeNoCartao()) << t.caixa.Diagnostico();

    EXPECT_FALSE(ControlePDV()->GetCupomAberto()) << "the coupon itself closed before its voucher";
    ASSERT_TRUE(t.Tomou(5)) << t.dial.Operacoes().join(u' ').toStdString();
    EXPECT_EQ(t.dial.Operacoes(), (QStringList{"ATV", "ATV", "CRT", "ATV", "NCN"}));
    EXPECT_TRUE(t.dial.Falhas().isEmpty()) << t.dial.Falhas().join(u'|').toStdString();
    const QString id = t.Identificacao(2);
    EXPECT_EQ(t.Identificacao(4).toLongLong(), id.toLongLong() + 1);
    EXPECT_FALSE(t.Marcador());

    EXPECT_EQ(
        Colunas(t.caixa.Consulta(QStringLiteral("select * from EncCartao")), {"CUPOM", "IDENTIFICACAO", "CANCELADO"}),
        QStringList{QStringLiteral("000001 %1 S").arg(id)});
}

// The card approved for the whole sale, the closing goes on by itself, and the operator
// leaves the media question with Esc: F12 has failed, so the approved card is undone at
// the manager and the coupon cancelled on the printer and in the database; the sale
// screen is free for the next sale. (The card dialog never returns with an amount left to
// pay after an approved card, so the refused amount rule is shown over a scripted screen.)
TEST(VendaCartaoTef, F12ParadoDesfazOCartaoAprovadoECancelaOCupom)
{
    CaixaComTef t;
    ConexaoEm(t.caixa.pasta)->ExecutaDireto(QStringLiteral("update ParaTlm set PedirMidiaPDV = 'S'"));
    ASSERT_NO_FATAL_FAILURE(t.caixa.Abre());
    const simecf::Estado antes = t.caixa.Impressora();
    t.caixa.Vende(QStringLiteral("7891000000021"));
    ASSERT_TRUE(t.caixa.EsperaItens(1)) << t.caixa.Diagnostico();
    t.caixa.mensagens.Expect(QStringLiteral("Transação não efetuada. Favor reter o cupom!"), mtInformacao)
        .Expect(QStringLiteral("Última transação TEF foi cancelada.\rRede: REDECARD\rDocumento: 000123456\r"
                               "Valor: 8,49\rEla pagava o cupom 000001, que ficou aberto e será cancelado: nada foi "
                               "cobrado do cliente."),
                mtInformacao);

    ASSERT_TRUE(t.caixa.PagaNoCartao([](ModalDriver& driver) {
        driver.Expect<TFMidia>([](TFMidia* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Escape); });
    })) << t.caixa.Diagnostico();

    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    const QStringList papel = t.caixa.Impressora().Papel().mid(antes.Papel().size());
    EXPECT_TRUE(papel.contains(QStringLiteral("CUPOM FISCAL CANCELADO"))) << papel.join(u'\n').toStdString();
    EXPECT_FALSE(papel.contains(QStringLiteral("COMPROVANTE TEF"))) << "no voucher for an undone card";
    ASSERT_TRUE(t.Tomou(5)) << t.dial.Operacoes().join(u' ').toStdString();
    EXPECT_EQ(t.dial.Operacoes(), (QStringList{"ATV", "ATV", "CRT", "ATV", "NCN"}));
    EXPECT_TRUE(t.dial.Falhas().isEmpty()) << t.dial.Falhas().join(u'|').toStdString();
    EXPECT_FALSE(t.Marcador());
    EXPECT_EQ(Colunas(t.caixa.Consulta(QStringLiteral("select * from VendPdv")), {"ITEM", "CANCELADO"}),
              QStringList{QStringLiteral("001 S")});
    EXPECT_TRUE(t.caixa.Consulta(QStringLiteral("select * from Encerra where Cancelado = 'N'")).isEmpty());
}
