// A printer whose fiscal day takes no sales: the day's Z done (by an earlier run of the till
// and of the printer's library, the printer keeps it in its state), or a Z pending from the
// day before. The sale screen shows it from the start in place of "Caixa Livre!", and an item
// typed is refused before it enters the sale with what the operator is to do; the printer is
// not asked to open a coupon it would refuse. (The Urano, Digiarte and Sweda IFS drivers read
// neither the Z's data nor a pending Z: there the printer's own refusal still tells it.) A Z that falls pending while
// the till runs is learnt from the printer's refusal, told the same way, and shown from then on.
#include "CaixaTeclas.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

const QString kPendente =
    QStringLiteral("O item não foi vendido: há uma Redução Z pendente, e a impressora não aceita vendas nem outros "
                   "documentos até que ela seja feita.\rFaça a Redução Z nas Funções do ECF (F12, Redução Z) e venda o "
                   "item de novo.");
const QString kEncerrado =
    QStringLiteral("O item não foi vendido: o dia fiscal já foi encerrado pela Redução Z de hoje, e a impressora só "
                   "aceita vendas e outros documentos a partir de amanhã.");

void ZDoDia(simecf::Estado& e)
{
    simecf::ImpressoraSimulada ecf(e);
    ecf.ReducaoZ();
    // A reading of the fiscal memory is no movement: the day stays closed.
    ecf.ImprimeLeitura(ecf.LeituraMemoriaFiscal(kAgora.date(), kAgora.date(), true));
}

void ZPendente(simecf::Estado& e)
{
    e.movimento = kAgora.date().addDays(-1);
}

struct Dia {
    const char* nome;
    const char* opcao; // the README's switch
    std::function<void(simecf::Estado&)> prepara;
    const char* status;
    QString mensagem;
};

void PrintTo(const Dia& d, std::ostream* os)
{
    *os << d.nome;
}

const Dia kDias[] = {
    {"EncerradoBematech", "--bematech", ZDoDia, "Dia encerrado pela Redução Z!", kEncerrado},
    {"PendenteBematech", "--bematech", ZPendente, "Redução Z pendente!", kPendente},
    {"EncerradoElgin", "--elgin", ZDoDia, "Dia encerrado pela Redução Z!", kEncerrado},
    {"PendenteEpson", "--epson", ZPendente, "Redução Z pendente!", kPendente},
    {"PendenteDaruma", "--daruma", ZPendente, "Redução Z pendente!", kPendente},
};

class DiaSemVendas : public ::testing::TestWithParam<Dia> {};

// Nothing of the item reached the printer, the sale or the books.
void NadaVendido(CaixaTeclas& caixa, const simecf::Estado& antes)
{
    const simecf::Estado depois = caixa.Impressora();
    EXPECT_EQ(depois.coo, antes.coo) << "no coupon on the paper";
    EXPECT_EQ(depois.grandeTotal, antes.grandeTotal);
    EXPECT_FALSE(depois.cupom.has_value());
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0);
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from Encerra")).isEmpty());
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from VendPdv")).isEmpty());
}

// The code typed and Enter: the message comes before the discount box.
void DigitaRecusado(CaixaTeclas& caixa, const QString& codigo)
{
    const int antes = int(caixa.mensagens.Shown().size());
    CaixaTeclas::Digita(codigo);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return caixa.mensagens.Shown().size() > antes && ProcUnic()->Livre(); }, kEsperaMs))
        << caixa.Diagnostico();
}

} // namespace

TEST_P(DiaSemVendas, MostradoDesdeOInicioEOItemRecusadoAntesDaImpressora)
{
    const Dia& d = GetParam();
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, d.opcao));
    caixa.AlteraImpressora(d.prepara);
    ASSERT_NO_FATAL_FAILURE(caixa.Abre(QString::fromUtf8(d.status)));
    const simecf::Estado antes = caixa.Impressora();

    caixa.mensagens.Expect(d.mensagem, mtInformacao);
    ASSERT_NO_FATAL_FAILURE(DigitaRecusado(caixa, QStringLiteral("000010")));
    caixa.mensagens.VerifyAndClear();
    EXPECT_EQ(caixa.Informacao(), QString::fromUtf8(d.status));
    NadaVendido(caixa, antes);
}

INSTANTIATE_TEST_SUITE_P(Impressoras, DiaSemVendas, ::testing::ValuesIn(kDias),
                         [](const ::testing::TestParamInfo<Dia>& i) { return std::string(i.param.nome); });

// The till free, the printer's date passes its movement day: the first item is refused by the
// printer, whose words follow the day's reason; the screen shows the pending Z from then on,
// and the next item is refused before it reaches the printer.
TEST(DiaEncerrado, ZQuePendeComOCaixaAbertoDitaPelaRecusaDaImpressora)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    caixa.AlteraImpressora(ZPendente);
    const simecf::Estado antes = caixa.Impressora();

    caixa.mensagens.Expect(kPendente
                               + QStringLiteral("\r\rMensagem da impressora:\rComando não executado! \rVerifique "
                                                "redução Z pendente.\rErro de execução da função!"),
                           mtInformacao);
    ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("7891000000021")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return caixa.mensagens.Shown().size() >= 1 && ProcUnic()->Livre(); }, kEsperaMs))
        << caixa.Diagnostico();
    caixa.mensagens.VerifyAndClear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return caixa.Informacao() == QStringLiteral("Redução Z pendente!"); }, kEsperaMs))
        << caixa.Diagnostico();

    caixa.mensagens.Expect(kPendente, mtInformacao);
    ASSERT_NO_FATAL_FAILURE(DigitaRecusado(caixa, QStringLiteral("7891000000021")));
    caixa.mensagens.VerifyAndClear();
    NadaVendido(caixa, antes);
}
