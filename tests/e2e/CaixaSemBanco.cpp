/*
 * Types a day's cash documents while the database refuses them, then checks that paper, register
 * file and database agree. DocumentosDeCaixaSemBanco comes first and leaves three documents
 * printed but unrecorded, shown by the printer's totals having grown while the tables are empty.
 * VendaEZConferidas continues on the same till: its sale brings the message kDocumentosGravados,
 * and the Z that follows is the reference for both the R06 records and the Sangria rows. The
 * amounts of kOperacoes are repeated in that message and in the expected totals, so they change
 * together.
 */
#include "CaixaSemBanco.h"
#include "LeitorArquivosDia.h"

#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Conexao.h"
#include "harness/ModalDriver.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

namespace e2e {

namespace {

// The first and last both count as supplies on the printer: 10,00 + 20,00 gives the 3000 cents
// expected after the menu closes, and the withdrawal gives the 500.
const OperacaoCaixa kOperacoes[] = {{"BtSuprimento", "10,00"}, {"BtSangria", "5,00"}, {"BtAberturaDia", "20,00"}};

// Six digits with leading zeros, so that 42 becomes 000042 and compares as text with the register
// file's keys.
QString Coo(int coo)
{
    return QString::number(coo).rightJustified(6, u'0');
}

} // namespace

const QString kDocumentosGravados =
    QStringLiteral("^Documentos já impressos que faltavam no banco de dados foram gravados agora:\r"
                   "- Suprimento de R\\$ 10,00 \\(COO \\d{6}\\)\r- Sangria de R\\$ 5,00 \\(COO \\d{6}\\)\r"
                   "- Abertura do Dia de R\\$ 20,00 \\(COO \\d{6}\\)$");

// `causa` goes into a regular expression as it stands, so literal text with special characters
// must come already escaped.
void DocumentosDeCaixaSemBanco(CaixaTeclas& caixa, const QString& causa, const std::function<void()>& falha,
                               const std::function<void()>& volta, const std::function<TConexaoSql&()>& banco)
{
    // The keys that record what was noted are followed here; the till's own watch, which
    // records it unasked once the database is back, is the server tests' concern.
    caixa.pdv->TimerPendencias()->stop();
    const simecf::Estado antes = caixa.Impressora();
    for (std::size_t i = 0; i < std::size(kOperacoes); ++i)
        caixa.mensagens.ExpectMatching(
            QStringLiteral("^Erro ao tentar gravar os dados da Sangria/Suprimento\\.\r[\\s\\S]*") + causa
                + QStringLiteral("[\\s\\S]*A operação foi impressa e ficou anotada[\\s\\S]*"
                                 "Tentar gravar novamente agora\\?$"),
            mtAlerta, mbSimNao, mrNao);
    QStringList abertos;
    ModalDriver driver;
    // The steps are queued before F12 opens the menu, because the menu is modal and the documents
    // are typed from inside it.
    EsperaOperacoesCaixa(driver, QList<OperacaoCaixa>(std::begin(kOperacoes), std::end(kOperacoes)), abertos, falha,
                         volta);
    ASSERT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
    EXPECT_TRUE(driver.Finish()) << caixa.Diagnostico();
    caixa.mensagens.VerifyAndClear();
    EXPECT_TRUE(abertos.isEmpty()) << abertos.join(u',').toStdString();

    const simecf::Estado e = caixa.Impressora();
    EXPECT_EQ(e.dia.suprimentos - antes.dia.suprimentos, 3000) << "the supply and the day opening are on paper";
    EXPECT_EQ(e.dia.sangrias - antes.dia.sangrias, 500);
    // `banco` is first called here, after the menu's step has run `volta`; called earlier, it
    // could try to connect while the database is still failing.
    EXPECT_TRUE(ConsultaEm(banco(), QStringLiteral("select * from Sangria")).isEmpty());
    EXPECT_TRUE(ConsultaEm(banco(), QStringLiteral("select * from demaisdocumentosecf")).isEmpty());
}

void VendaEZConferidas(CaixaTeclas& caixa, TConexaoSql& banco)
{
    // The printer register names the simulated printer, as the back office registers the
    // shop's printer: the register file takes its serial and brand from there.
    const QString serie = caixa.Impressora().identidade.serie;
    banco.ExecutaDireto(QStringLiteral("update PdvFisc set Marca = 'BEMATECH', numSerie = '%1' where codempresa = "
                                       "'01' and maquina = '001'")
                            .arg(TFuncoesVorpane().CodificaIni(serie, int(serie.size()))));
    caixa.mensagens.ExpectMatching(kDocumentosGravados, mtInformacao);
    caixa.Vende(QStringLiteral("000010"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("50"))) << caixa.Diagnostico();
    caixa.mensagens.VerifyAndClear();

    ASSERT_NO_FATAL_FAILURE(caixa.ReducaoZ());

    const simecf::Estado e = caixa.Impressora();
    ASSERT_FALSE(e.memoriaFiscal.isEmpty()) << "no Z on the printer";
    const simecf::RegistroZ& z = e.memoriaFiscal.last();
    const QString pasta = caixa.pasta.Path(QStringLiteral("Arquivos Fiscais"));
    const QStringList nomes = QDir(pasta).entryList(
        {QStringLiteral("*") + z.movimento.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt")}, QDir::Files);
    ASSERT_EQ(nomes.size(), 1) << QDir(pasta).entryList().join(u' ').toStdString();
    QFile arquivo(pasta + u'/' + nomes.first());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const dia::Movimento m = dia::LeMovimento(arquivo.readAll());

    // Kept as a list and compared whole after sorting, so a document filed twice fails the test
    // just as one left out does.
    QStringList naoFiscais;
    for (const simecf::Documento& d : e.documentos)
        if (d.movimento == z.movimento && d.tipo == u"CNF")
            naoFiscais << QStringLiteral("CN ") + Coo(d.coo);
    EXPECT_EQ(naoFiscais.size(), 3);
    QStringList r06 = m.r06;
    r06.sort();
    naoFiscais.sort();
    EXPECT_EQ(r06.join(u'|').toStdString(), naoFiscais.join(u'|').toStdString())
        << "R06: each non-fiscal document the printer issued that day, once";

    qint64 sangrias = 0;
    qint64 suprimentos = 0;
    // A DC of D adds to the withdrawals and any other value to the supplies, which is how the day
    // opening joins the supply.
    for (const Linha& l : ConsultaEm(banco, QStringLiteral("select DC, Valor from Sangria")))
        (l.value(QStringLiteral("DC")) == u"D" ? sangrias : suprimentos) += Centavos(l.value(QStringLiteral("VALOR")));
    EXPECT_EQ(sangrias, z.totais.sangrias) << "the withdrawals recorded are the Z's";
    EXPECT_EQ(suprimentos, z.totais.suprimentos) << "the supplies and the day opening recorded are the Z's";
}

} // namespace e2e
