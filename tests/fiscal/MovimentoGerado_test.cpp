// The register files of a generated month of two machines, read back by the database
// module: both files pass the layout checker (lengths, fields, the coupons' sums) and
// the signature oracle.
#include "fiscal/ArquivosAnexoVI.h"

#include "ModuloFiscal.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "harness/GeradorMovimento.h"
#include "harness/MessageScript.h"
#include "harness/OraculoEad.h"
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using MovimentoGerado = ModuloFiscal;

TEST_F(MovimentoGerado, DuasMaquinasPassamNoVerificadorENoOraculo)
{
    Filial();
    gerador::OpcoesMovimento opcoes;
    opcoes.dias = 2;
    opcoes.cuponsPorDia = 40;
    opcoes.produtos = 80;
    gerador::GeraMovimento(banco_.con(), opcoes);
    // Both ends belong to the period: with dias = 2, the last day is inicio + 1.
    const QDate fim = opcoes.inicio.addDays(opcoes.dias - 1);
    const std::unique_ptr<TColecaoAnexoVI> colecao = DmPdvFisc()->MontaAnexoVI(0, opcoes.inicio, fim);
    ASSERT_TRUE(colecao);
    // An assertion, because with an empty collection the loop below would check nothing and the
    // test would pass.
    ASSERT_EQ(colecao->Count(), 2);

    MessageScript script;
    // Expected before the call, since the message is shown while the files are written.
    script.ExpectMatching(QStringLiteral("^Arquivos Gerados na pasta "), mtInformacao);
    fiscal::GravaArquivos(*colecao);

    const QString pasta = Funcoes()->PastaArquivosFiscais();
    for (int i = 0; i < colecao->Count(); ++i) {
        const QString nome = fiscal::NomeArquivoAnexoVI(*colecao->GetItem(i));
        SCOPED_TRACE(nome.toStdString());
        QFile f(pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const auto achados = fiscalcheck::Verifica(bytes, fiscalcheck::MovimentoEcf());
        // At most 20 findings are printed, so that one systematic error does not flood the log.
        EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados.mid(0, 20)).toStdString();
        // The signature is checked over the bytes as read from disk, with the key file that SetUp
        // created.
        EXPECT_EQ(ConfereEad(bytes, Chave()), QString());
        const auto linhas = fiscalcheck::Linhas(bytes, fiscalcheck::MovimentoEcf());
        int r05 = 0;
        // The comparison adds 0 or 1. The count proves that the layout check above had R05 records
        // to look at.
        for (const auto& l : linhas)
            r05 += l.registro == QLatin1String("R05");
        EXPECT_GT(r05, 0);
    }
}
