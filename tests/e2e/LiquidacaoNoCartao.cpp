/*
 * Settles receivables by card through the till's menu, with or without the database cut at the
 * card's confirmation, and checks that the documents the printer issued agree with the database
 * and with the day's fiscal file. The paper is the reference: a state of the printer taken
 * beforehand gives the last COO, and the documents above it are turned into "COO denomination"
 * strings. The same strings are built from the database table and from the R06 records, so the
 * three lists compare as text. The scripted TEF has to be installed after the till opens and
 * before the first card is used.
 */
#include "LiquidacaoNoCartao.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/tela/forms/PdvFisc.h"
#include "fiscal/ArquivosAnexoVI.h"
#include "harness/ModalDriver.h"
#include "harness/TefRoteiro.h"
#include "harness/fiscalcheck/FiscalCheck.h"
#include "platform/WinIniFile.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

namespace e2e {

namespace {

// Pads to six digits, so 57 becomes "000057". The lists built here compare as text, and R06
// strings sorted as text then come out in COO order.
QString CooDoPapel(int coo)
{
    return QString::number(coo).rightJustified(6, u'0');
}

// The voucher counter a voucher's paper prints ("CDC:0001"), empty on other documents.
QString CdcNoPapel(const simecf::Documento& d)
{
    for (const QString& l : d.linhas)
        if (l.startsWith(QStringLiteral("CDC:")))
            return l.mid(4).trimmed();
    return {};
}

} // namespace

void PrintTo(const Leiame& l, std::ostream* os)
{
    *os << l.nome;
}

// Puts in one open document of 20, due 30 days after the fixture's date. Situacao starts at '1',
// and the final check expects '2' once it is settled.
void SemeiaDocumentoReceber(TConexaoSql& banco, const QString& codigo)
{
    banco.ExecutaDireto(QStringLiteral("INSERT INTO DocuRec (CodEmpresa, TipoDocto, CodCliente, Dt_Vencimento, "
                                       "Dt_Emissao, ValorPago, Situacao, CodDocto, ValorDocto) VALUES ('01', 'FI', "
                                       "'00000002', '%1', '%2', 0, '1', '%3', 20)")
                            .arg(kAgora.date().addDays(30).toString(QStringLiteral("dd.MM.yyyy")),
                                 kAgora.date().toString(QStringLiteral("dd.MM.yyyy")), codigo));
}

// Queues one approved answer per card, so `cartoes` must cover the settlements to come. The
// context owns the TEF after the move; the returned reference lasts as long as that object does.
TefRoteiro& InstalaTefRoteiro(int cartoes)
{
    auto tef = std::make_unique<TefRoteiro>();
    TefRoteiro& roteiro = *tef;
    for (int i = 0; i < cartoes; ++i) {
        TefRoteiro::Resposta r;
        r.comprovante = {kComprovanteTef};
        roteiro.respostas.push_back(r);
    }
    Contexto().InstalaTef(std::move(tef));
    return roteiro;
}

// The driver's steps are registered before the menu opens, because they act on the windows that
// opening it leads to. `aberto` is expected to stay empty, and the settlement counts as finished
// when the till shows "Caixa Livre!" again.
void LiquidaNoCartao(CaixaTeclas& caixa)
{
    ModalDriver driver;
    QString aberto;
    EsperaBotaoMenu(driver, QStringLiteral("BtReceber"), aberto);
    EsperaLiquidacaoCartao(driver, QStringLiteral("2"), kRede);
    ASSERT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
    EXPECT_TRUE(driver.Finish()) << caixa.Diagnostico();
    EXPECT_EQ(aberto, QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return caixa.Informacao() == QStringLiteral("Caixa Livre!"); }, kEsperaMs))
        << caixa.Diagnostico();
}

// Runs `corta` from the hook before the card's confirmation, so the receipt is printed but its
// settlement can't be committed. The till must report it as noted down; after `volta`, the pending
// watch must record it from that note.
void LiquidaNoCartaoCortada(CaixaTeclas& caixa, TefRoteiro& tef, const std::function<void()>& corta,
                            const std::function<void()>& volta)
{
    // The watch is kept still while the database is down: each look that fails then puts the
    // next one off further.
    QTimer& vigia = *caixa.pdv->TimerPendencias();
    // Remembered so the watch is left as it was found, running or stopped.
    const bool vigiando = vigia.isActive();
    vigia.stop();
    bool cortado = false;
    tef.antesDaConfirmacao = [&] {
        corta();
        cortado = true;
    };
    caixa.mensagens.ExpectMatching(QStringLiteral("^O recibo da liquidação foi impresso, mas a liquidação não pôde "
                                                  "ser gravada no banco de dados\\.\rMotivo: [\\s\\S]+\rEla ficou "
                                                  "anotada e será gravada assim que o banco de dados aceitar "
                                                  "gravações"),
                                   mtAlerta);
    ASSERT_NO_FATAL_FAILURE(LiquidaNoCartao(caixa));
    caixa.mensagens.VerifyAndClear();
    // Without this check, a hook that did not run would let the rest go on with no cut made.
    ASSERT_TRUE(cortado) << "the card was never confirmed";

    volta();
    caixa.mensagens.ExpectMatching(
        QStringLiteral("^Documentos já impressos que faltavam no banco de dados foram gravados agora:\r- Recibo da "
                       "liquidação [\\s\\S]*\rA liquidação do documento [^\r]+ foi gravada agora com os "
                       "valores anotados antes da impressão: Cartão 20,00\\. Não a faça de novo\\.\rOs documentos de "
                       "Cartão dessa liquidação não puderam ser refeitos: lance-os na retaguarda\\.$"),
        mtInformacao);
    // Counted before the watch starts, so the wait below ends on a message shown after this point.
    const qsizetype mostradas = caixa.mensagens.Shown().size();
    vigia.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return caixa.mensagens.Shown().size() > mostradas; }, 4 * kEsperaMs))
        << caixa.Diagnostico();
    if (!vigiando)
        vigia.stop();
    caixa.mensagens.VerifyAndClear();
}

// Maps the printed document to the denomination expected in the registers. A CDC is "CC" if it
// carries the scripted card voucher's text and "CN" otherwise. An empty result means the document,
// such as a sale coupon, does not belong in these lists.
QString DenominacaoDoPapel(const simecf::Documento& d)
{
    if (d.tipo == u"CNF")
        return QStringLiteral("CN");
    if (d.tipo == u"RG")
        return QStringLiteral("RG");
    if (d.tipo == u"CANC")
        return QStringLiteral("NC");
    if (d.tipo == u"CDC")
        return d.linhas.filter(kComprovanteTef).isEmpty() ? QStringLiteral("CN") : QStringLiteral("CC");
    return {};
}

QStringList DenominacoesDoPapel(const simecf::Estado& antes, const simecf::Estado& depois)
{
    QStringList denominacoes;
    for (const simecf::Documento& d : depois.documentos)
        if (const QString denominacao = DenominacaoDoPapel(d); d.coo > antes.coo && !denominacao.isEmpty())
            denominacoes << CooDoPapel(d.coo) + u' ' + denominacao;
    return denominacoes;
}

// Generates the day's file, reads it back from disk and checks its layout before parsing it. When
// there is no single register set, or the file can't be opened, it adds a failure and returns an
// empty movement, so the caller keeps running.
dia::Movimento MovimentoDoDia(CaixaTeclas& caixa, const QDate& dia)
{
    const std::unique_ptr<TColecaoAnexoVI> colecao = DmPdvFisc()->MontaAnexoVI(0, dia, dia);
    if (!colecao || colecao->Count() != 1) {
        ADD_FAILURE() << "no register set of the till's printer";
        return {};
    }
    caixa.mensagens.ExpectMatching(QStringLiteral("^Arquivos Gerados na pasta "), mtInformacao);
    fiscal::GravaArquivos(*colecao);
    caixa.mensagens.VerifyAndClear();
    QFile arquivo(Funcoes()->PastaArquivosFiscais() + fiscal::NomeArquivoAnexoVI(*colecao->GetItem(0)));
    if (!arquivo.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no file " << arquivo.fileName().toStdString();
        return {};
    }
    const QByteArray bytes = arquivo.readAll();
    const auto achados = fiscalcheck::Verifica(bytes, fiscalcheck::MovimentoEcf());
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    return dia::LeMovimento(bytes);
}

void ConfereDenominacoes(CaixaTeclas& caixa, TConexaoSql& banco, const simecf::Estado& antes)
{
    const simecf::Estado depois = caixa.Impressora();
    const QStringList papel = DenominacoesDoPapel(antes, depois);
    const std::string lido = depois.Papel().join(u'\n').toStdString();
    QStringList registro;
    for (const Linha& l :
         ConsultaEm(banco, QStringLiteral("select COO, Denominacao from demaisdocumentosecf where COO > %1 order by "
                                          "COO")
                               .arg(antes.coo)))
        registro << CooDoPapel(l.value(QStringLiteral("COO")).toInt()) + u' ' + l.value(QStringLiteral("DENOMINACAO"));
    EXPECT_EQ(registro.join(u'|').toStdString(), papel.join(u'|').toStdString())
        << "the register of other documents\n" + lido;

    const dia::Movimento m = MovimentoDoDia(caixa, kAgora.date());
    QStringList r06;
    // An R06 entry holds the denomination first: "CC 000057" is turned round to "000057 CC" to
    // match the paper's strings.
    for (const QString& linha : m.r06)
        if (linha.section(u' ', 1).toInt() > antes.coo)
            r06 << linha.section(u' ', 1) + u' ' + linha.section(u' ', 0, 0);
    // Ordered by the padded COO, as the entries may come in another order than the paper's.
    r06.sort();
    EXPECT_EQ(r06.join(u'|').toStdString(), papel.join(u'|').toStdString()) << "R06\n" + lido;
    for (const simecf::Documento& d : depois.documentos) {
        const QString coo = CooDoPapel(d.coo);
        // Skips what was printed before the scene and documents with no R06 record.
        if (d.coo <= antes.coo || !m.r06Emissao.contains(coo))
            continue;
        EXPECT_EQ(m.r06Emissao.value(coo).toStdString(),
                  d.emissao.toString(QStringLiteral("yyyyMMddhhmmss")).toStdString())
            << "R06's date and time of COO " << coo.toStdString();
        const QString cdc = m.r06Cdc.value(coo);
        const QString noPapel = CdcNoPapel(d);
        // The file may carry the paper's counter or "0000"; any other value fails.
        EXPECT_TRUE(cdc == noPapel || cdc == QStringLiteral("0000"))
            << "R06's voucher counter of COO " << coo.toStdString() << ": " << cdc.toStdString() << ", "
            << noPapel.toStdString() << " on the paper";
    }
}

// Settles 21/1 normally and 22/1 through the cut, so both ways of recording must leave the same
// registers. `banco` is called anew for each use, so no test connection is held across the cut.
void LiquidacoesJaEPelaAnotacao(CaixaTeclas& caixa, const std::function<std::unique_ptr<TConexaoSql>()>& banco,
                                const std::function<void()>& corta, const std::function<void()>& volta)
{
    // Written before the till opens, so that it starts with this setting.
    plataforma::WinIniFile(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
        .WriteString(QStringLiteral("TEF"), QStringLiteral("TIPOTEF"), QStringLiteral("1"));
    SemeiaDocumentoReceber(*banco(), QStringLiteral("21/1"));
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    TefRoteiro& tef = InstalaTefRoteiro(2);
    const simecf::Estado antes = caixa.Impressora();

    ASSERT_NO_FATAL_FAILURE(LiquidaNoCartao(caixa));
    // Added after the first settlement, so that 21/1 and 22/1 are not open together.
    SemeiaDocumentoReceber(*banco(), QStringLiteral("22/1"));
    ASSERT_NO_FATAL_FAILURE(LiquidaNoCartaoCortada(caixa, tef, corta, volta));

    const std::unique_ptr<TConexaoSql> leitura = banco();
    EXPECT_EQ(Colunas(ConsultaEm(*leitura, QStringLiteral("select CodDocto, Situacao from DocuRec where CodCliente = "
                                                          "'00000002' and CodDocto in ('21/1', '22/1') order by "
                                                          "CodDocto")),
                      {"CODDOCTO", "SITUACAO"})
                  .join(u'|')
                  .toStdString(),
              "21/1 2|22/1 2")
        << "both settled";
    ConfereDenominacoes(caixa, *leitura, antes);
}

} // namespace e2e
