// A cash document the printer issued while a stop kept the till from hearing its answer, on
// every printer row over a real till database: the next start, ten minutes later, judges it by
// the printer's counters and records it once, with the time its paper shows, whatever the
// driver reads of the printer's clock.
#include "ConformidadeBanco.h"

#include "core/controle/DocumentosAnotados.h"

namespace conformidade {
namespace {

TEST_P(ConformidadeBanco, DocumentoCortadoJulgadoNoInicioComAHoraDoPapel)
{
    {
        TDadosAnotados dados;
        dados.descricao = QStringLiteral("Sangria de R$ 5,00");
        const TImpressaoAnotada nota(QStringLiteral("CN"), TContadorDocumento::GNF, dados);
        ASSERT_TRUE(driver().Sangria(5.0)) << Sequencia().join(u' ').toStdString();
    } // the till stops here: its note holds the counters from before the command
    const simecf::Documento papel = Estado().documentos.last();
    ASSERT_EQ(papel.tipo, QStringLiteral("CNF"));
    const QDateTime depois = papel.emissao.addSecs(600);
    ctx.ambiente.relogio.clock().Define(depois);
    Altera([&depois](simecf::Estado& e) { e.relogio.fixo = depois; });

    ctx.mensagens.ExpectMatching(QStringLiteral("^Documentos já impressos que faltavam no banco de dados foram "
                                                "gravados agora:\r- Sangria de R\\$ 5,00"),
                                 mtInformacao);
    ConcluiDocumentosAnotados();
    ctx.mensagens.VerifyAndClear();
    EXPECT_EQ(Le(QStringLiteral("demaisdocumentosecf"),
                 {QStringLiteral("COO"), QStringLiteral("Denominacao"), QStringLiteral("DataFinalEmissao"),
                  QStringLiteral("HoraFinalEmissao")}),
              (TestDatabase::Lidas{{std::to_string(papel.coo), "CN",
                                    papel.emissao.toString(QStringLiteral("dd/MM/yyyy")).toStdString(),
                                    papel.emissao.toString(QStringLiteral("HH:mm:ss")).toStdString()}}))
        << Papel().toStdString();
}

} // namespace
} // namespace conformidade
