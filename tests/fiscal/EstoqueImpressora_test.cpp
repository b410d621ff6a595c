// The stock file written over the Bematech stand-in: the movement date on every line is the
// one the simulated printer holds (a day after the till's clock here, so the two differ), read once.
#include "closing/CaixaBematechTeste.h"

#include "core/config/classFuncoesVorpane.h"
#include "fiscal/GeraArqEletronicoEstoque.h"
#include "harness/OraculoEad.h"
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

// Moves only the simulated printer's date, one day past kAgora, so a writer that took the till's
// date would fail the test.
class EstoqueImpressora : public teste_caixa::CaixaBematechTeste {
protected:
    void PreparaImpressora(simecf::Estado& e) override
    {
        // The base preparation runs first, so the date set next is the one that stays whatever the
        // base state holds.
        CaixaBematechTeste::PreparaImpressora(e);
        e.movimento = teste_bematech::kAgora.date().addDays(1);
    }
};

} // namespace

TEST_F(EstoqueImpressora, DataDoMovimentoDaImpressoraEmCadaLinha)
{
    banco.Insere(QStringLiteral("Filiais"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                              {QStringLiteral("Cgc"), QStringLiteral("12.345.678/0001-90")},
                                              {QStringLiteral("RazaoSocial"), QStringLiteral("MERCADO")},
                                              {QStringLiteral("InscEst"), QStringLiteral("123456")}}});
    // Two products, so that the date is checked on more than one line and the count of E2 lines
    // below has a known value.
    for (const char* codigo : {"000001", "000002"})
        banco.Insere(QStringLiteral("Produto"), {{{QStringLiteral("CodProd"), QLatin1String(codigo)},
                                                  {QStringLiteral("Descricao"), QStringLiteral("ITEM")},
                                                  {QStringLiteral("unidadesaida"), QStringLiteral("UN")},
                                                  {QStringLiteral("Ativo"), QStringLiteral("S")}}});
    QDir().mkpath(Funcoes()->PastaArquivosFiscais());
    ctx.mensagens.ExpectMatching(QStringLiteral("^Arquivo gerado com sucesso em .*ArqEstoque.txt\\.$"), mtInformacao);
    // Marks the end of the calls made so far, so Sequencia(antes) later covers only what the
    // generation asked of the printer.
    const qsizetype antes = NumeroChamadas();

    fiscal::GeraArquivoEstoque(QString(), {});

    QFile f(Funcoes()->PastaArquivosFiscais() + QStringLiteral("ArqEstoque.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const auto achados = fiscalcheck::Verifica(bytes, fiscalcheck::Estoque());
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    EXPECT_EQ(ConfereEad(bytes, ctx.pasta.Path(QStringLiteral("priv_key.pem"))), QString());
    const QString movimento = teste_bematech::kAgora.date().addDays(1).toString(QStringLiteral("ddMMyyyy"));
    int e2 = 0;
    // The movement date is taken as the last eight characters of each E2 line, in ddMMyyyy form.
    for (const QString& linha : QString::fromLatin1(bytes).split(QStringLiteral("\r\n")))
        if (linha.startsWith(u"E2")) {
            ++e2;
            EXPECT_EQ(linha.right(8), movimento);
        }
    // Without this count the loop would pass on a file with no E2 line at all.
    EXPECT_EQ(e2, 2);
    const qsizetype leituras = Sequencia(antes).filter(QStringLiteral("DataMovimento")).size();
    // Reading the date once per product would give two calls here and fail.
    EXPECT_LE(leituras, 1) << Sequencia(antes).join(u' ').toStdString();
}
