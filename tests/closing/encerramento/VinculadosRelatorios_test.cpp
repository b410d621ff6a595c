// The management reports printed after the coupon: the Farmácia Popular patient coupon
// (twice, only for a Farmácia Popular sale) and the imported DAV's texts (as many times
// as the last text's copies).
#include "closing/encerramento/Vinculados.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"

#include <gtest/gtest.h>

namespace {

class VinculadosRelatorios : public ::testing::Test {
protected:
    // The environment is built around a ScriptedPrinter, whose papel list keeps what was printed
    // for the comparisons.
    VinculadosRelatorios() : ambiente(SaleEnvironment::DefaultIni(), std::make_unique<ScriptedPrinter>())
    {
        ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        // The sale's coupon is number 41, which the patient coupon quotes as 000041; the reports
        // that follow take 000042 and 000043.
        impressora().coo = 41;
    }

    // The cast holds because the constructor put a ScriptedPrinter into this environment.
    ScriptedPrinter& impressora() const { return static_cast<ScriptedPrinter&>(ambiente.impressora()); }
    static TEncerramento& Encerramento() { return *ImpressoraFiscal()->Encerramento(); }

    SaleEnvironment ambiente;
};

// Queues a Farmácia Popular item. The quantity asked for, 3, differs from the authorised 2, so
// swapping them in the coupon would show.
void ItemFarmacia(SaleEnvironment& ambiente, const QString& codigo, bool cancelado)
{
    TProduto& item = ambiente.Enfileira(codigo, 3, 12.0);
    // Longer than the paper allows: after "PRODUTO: " only 39 characters fit in the 48 columns, so
    // the text is cut at "COMPRIM".
    item.SetDescricao(QStringLiteral("LOSARTANA POTASSICA 50MG COM 30 COMPRIMIDOS REVESTIDOS"));
    item.SetFarmaciaPopular(true);
    item.SetQtdeAutorizadaFP(2);
    // Both amounts have an exact float representation, so no rounding can creep into the printed
    // cents.
    item.SetVlrMinisterioFP(1234.5f);
    item.SetVlrPacienteFP(1.25f);
    item.SetCancelado(cancelado);
}

TEST_F(VinculadosRelatorios, CupomFarmaciaPopularDuasVezes)
{
    TParamsEcf& p = *ParamsEcf();
    // The coupon needs the control switched on, a valid programme item and an agreement in the
    // closing. The agreement added further down carries the same "FP" code as the parameter.
    p.ParaCad.ControlaFarmaciaPopular = true;
    p.ParaCad.ConvenioFarmacia = QStringLiteral("FP");
    auto farmacia = std::make_unique<TFarmaciaPopular>();
    farmacia->NomePaciente = QStringLiteral("JOÃO CONCEIÇÃO");
    farmacia->CpfPaciente = QStringLiteral("12345678909");
    farmacia->NumeroAutorizacao = QStringLiteral("998877");
    Contexto().InstalaFarmaciaPopular(std::move(farmacia));
    ItemFarmacia(ambiente, QStringLiteral("1"), false);
    // The cancelled item and the ordinary product after it must leave no trace: the expected
    // coupon has a single PRODUTO block.
    ItemFarmacia(ambiente, QStringLiteral("2"), true);
    ambiente.Enfileira(QStringLiteral("3"), 1, 5.0);
    auto convenio = std::make_unique<TConvenio>();
    convenio->SetCodConvenio(QStringLiteral("FP"));
    Encerramento().GetConvenios()->Add(std::move(convenio));
    QList<int> status;
    // Collects the status codes sent during printing; 44 is expected once, although two copies are
    // printed.
    DefineReceptorStatus([&](int codigo) { status << codigo; });

    ImprimeCupomFarmaciaPopular();
    // The receiver refers to the local list, so it is removed before that list goes out of scope.
    DefineReceptorStatus({});

    const QString duplo(48, QLatin1Char('='));
    const QString traco(48, QLatin1Char('_'));
    // The accents are gone from the patient's name, quantities are filled with zeros to five
    // digits, and amounts are left-aligned and filled with spaces to 14 places, as in "1,25"
    // followed by ten spaces.
    const QStringList cupom{duplo,
                            QStringLiteral("NOME DO PACIENTE: JOAO CONCEICAO"),
                            QStringLiteral("CPF DO PACIENTE: 12345678909"),
                            QStringLiteral("NUMERO DO CUPOM: 000041"),
                            QStringLiteral("NUMERO DA AUTORIZACAO: 998877"),
                            QString(48, QLatin1Char('-')),
                            QStringLiteral("PRODUTO: LOSARTANA POTASSICA 50MG COM 30 COMPRIM"),
                            QStringLiteral("QUANTIDADE SOLICITADA:    00003"),
                            QStringLiteral("QUANTIDADE AUTORIZADA:    00002"),
                            QStringLiteral("PARCELA DO MIN. DA SAUDE: 1.234,50      "),
                            QStringLiteral("PARCELA DO PACIENTE:      1,25          "),
                            duplo,
                            QString(),
                            QString(),
                            QString(),
                            traco,
                            QString(),
                            traco,
                            QString(),
                            traco};
    // Each copy is a report of its own, with its own number and the complete text.
    const QStringList papel = QStringList{QStringLiteral("ImprimeRelatorioGerencial 000042")} + cupom
                              + QStringList{QStringLiteral("ImprimeRelatorioGerencial 000043")} + cupom;
    // Joined into one string, so a failure shows both papers in full and trailing spaces still
    // count.
    EXPECT_EQ(impressora().papel.join(QLatin1Char('|')).toStdString(), papel.join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(status, QList<int>{44});
}

// Each case lacks exactly one of the three conditions while the other two hold, so each is shown
// to be necessary by itself.
TEST(VinculadosFarmaciaPopular, SemCupomForaDeUmaVendaDoPrograma)
{
    struct Caso {
        const char* nome;
        bool controla;
        bool item;
        bool convenio;
    };
    for (const Caso& c : {Caso{"desligado", false, true, true}, Caso{"sem item", true, false, true},
                          Caso{"sem convenio", true, true, false}}) {
        // Every case builds its own environment, so items and parameters from one case do not
        // reach the next.
        SaleEnvironment local(SaleEnvironment::DefaultIni(), std::make_unique<ScriptedPrinter>());
        ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        ParamsEcf()->ParaCad.ControlaFarmaciaPopular = c.controla;
        Contexto().InstalaFarmaciaPopular(std::make_unique<TFarmaciaPopular>());
        // The case without an item still queues one, but cancelled: a cancelled programme item
        // must not count.
        ItemFarmacia(local, QStringLiteral("1"), !c.item);
        if (c.convenio)
            ImpressoraFiscal()->Encerramento()->GetConvenios()->Add(std::make_unique<TConvenio>());
        ImprimeCupomFarmaciaPopular();
        EXPECT_TRUE(static_cast<ScriptedPrinter&>(local.impressora()).papel.isEmpty()) << c.nome;
    }
}

TEST_F(VinculadosRelatorios, TextosDoDavComAsViasDoUltimo)
{
    // The copies differ on purpose. The last text asks for 2, so two reports are expected;
    // following the first would give 5 and adding them up 7.
    for (const auto& [texto, copias] : {std::pair{"PRIMEIRO", 5}, std::pair{"SEGUNDO", 2}}) {
        auto relatorio = std::make_unique<TRelGerencial>();
        relatorio->SetTexto(QString::fromLatin1(texto));
        relatorio->SetCopias(copias);
        Encerramento().GetRelatoriosGerenciais()->Add(std::move(relatorio));
    }
    ImprimeRelatoriosGerenciais();
    const QStringList texto{QStringLiteral("PRIMEIRO"), QStringLiteral("SEGUNDO")};
    // Both texts go under one report heading, in the order they were added, and the whole report
    // is repeated for the second copy.
    EXPECT_EQ(impressora().papel, QStringList{QStringLiteral("ImprimeRelatorioGerencial 000042")} + texto
                                      + QStringList{QStringLiteral("ImprimeRelatorioGerencial 000043")} + texto);

    impressora().papel.clear();
    // Only the last text drops to 0 copies. The first still asks for 5, yet nothing may be
    // printed.
    Encerramento().GetRelatoriosGerenciais()->GetItem(1)->SetCopias(0);
    ImprimeRelatoriosGerenciais();
    EXPECT_TRUE(impressora().papel.isEmpty()) << "0 copies: none";
}

} // namespace
