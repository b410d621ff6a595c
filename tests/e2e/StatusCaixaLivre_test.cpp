// The sale screen's status line says "Caixa Livre!" only when the next item would be sold. For
// each state of the till the status is read, then an item is typed: it sells exactly when the
// status said the till was free. The states: nothing in the way; a closing the printer made
// whose commit was cut (the database file made unwritable while the printer held its answer),
// waiting to be recorded; a pending Z and the day closed by its Z, which the printer tells; and
// the same pending Z on the printers whose drivers cannot ask for it, where the till learns it
// from the printer's refusal of the first item, which also says where to take the Z.
#include "CaixaTeclas.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/ArquivoImutavel.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace e2e;

namespace {

const QString kOndeFazerZ = QStringLiteral("Faça a Redução Z nas Funções do ECF (F12, Redução Z)");

// Every message, answered as a lone Ok would be.
struct MensagensVistas {
    QStringList vistas;
    PresenterGuard guarda{[this](const QString& texto, int, int botoes) {
        vistas << QString(texto).replace(u'\r', u' ');
        return botoes == mbSimNao ? int(mrNao) : int(mrOk);
    }};
};

// The code typed and Enter (and Enter on the discount box when it is asked); true when the item
// went into the sale, false once a message refused it.
bool VendeOuRecusa(CaixaTeclas& caixa, MensagensVistas& m)
{
    const qsizetype antes = m.vistas.size();
    const int vendidos = ControlePDV()->GetIndiceItem();
    CaixaTeclas::Digita(QStringLiteral("000010"));
    if (QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QLatin1String("EdtDesconto"))
        CaixaTeclas::Digita(QString());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ProcUnic()->Livre() && (m.vistas.size() > antes || ControlePDV()->GetIndiceItem() > vendidos); },
        kEsperaMs))
        << caixa.Diagnostico();
    return ControlePDV()->GetIndiceItem() > vendidos;
}

struct Estado {
    const char* nome;
    const char* impressora; // the README's switch
    // Puts the till in the state, once open; false skips the case (the file system cannot make
    // the database unwritable).
    std::function<bool(CaixaTeclas&, std::optional<ArquivoImutavel>&)> prepara;
    bool recusaPrimeiro; // the printer, which cannot be asked, refuses the first item
    bool livre;          // the next item sells
};

void ZPendente(simecf::Estado& e)
{
    e.movimento = kAgora.date().addDays(-1);
}

void ZDoDia(simecf::Estado& e)
{
    simecf::ImpressoraSimulada(e).ReducaoZ();
}

bool NaImpressora(CaixaTeclas& caixa, void (*altera)(simecf::Estado&))
{
    caixa.AlteraImpressora(altera);
    caixa.Fecha(kAgora);
    caixa.Abre(altera == ZPendente ? QStringLiteral("Redução Z pendente!")
                                   : QStringLiteral("Dia encerrado pela Redução Z!"));
    return true;
}

// An item, then F11, cash and F12 while the printer holds its answer to the close, the database
// file made unwritable meanwhile: the closing waits to be recorded.
bool FechamentoCortado(CaixaTeclas& caixa, std::optional<ArquivoImutavel>& imutavel)
{
    const QString banco = caixa.pasta.Path(QStringLiteral("VORPANE.FDB"));
    {
        ArquivoImutavel prova(banco);
        if (!prova.Ok())
            return false;
    }
    caixa.pdv->TimerPendencias()->stop();
    caixa.Vende(QStringLiteral("000010"));
    EXPECT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    FechaComImpressoraRetida("seguraDepois", [&] { imutavel.emplace(banco); });
    EXPECT_TRUE(imutavel && imutavel->Ok());
    EXPECT_TRUE(QTest::qWaitFor([] { return ProcUnic()->Livre(); }, kEsperaMs));
    EXPECT_FALSE(ControlePDV()->GetCupomNaoGravado().isEmpty());
    caixa.pdv->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(caixa.pdv.get(), kEsperaMs));
    return true;
}

bool Nada(CaixaTeclas&, std::optional<ArquivoImutavel>&)
{
    return true;
}

const Estado kEstados[] = {
    {"Livre", "--bematech", Nada, false, true},
    {"FechamentoCortado", "--bematech", FechamentoCortado, false, false},
    {"ZPendente", "--bematech",
     [](CaixaTeclas& c, std::optional<ArquivoImutavel>&) { return NaImpressora(c, ZPendente); }, false, false},
    {"DiaEncerrado", "--bematech",
     [](CaixaTeclas& c, std::optional<ArquivoImutavel>&) { return NaImpressora(c, ZDoDia); }, false, false},
    {"RecusaSwedaIfs", "--sweda",
     [](CaixaTeclas& c, std::optional<ArquivoImutavel>&) {
         c.AlteraImpressora(ZPendente);
         return true;
     },
     true, false},
    {"RecusaUrano", "--urano",
     [](CaixaTeclas& c, std::optional<ArquivoImutavel>&) {
         c.AlteraImpressora(ZPendente);
         return true;
     },
     true, false},
    {"RecusaDigiarte", "--digiarte",
     [](CaixaTeclas& c, std::optional<ArquivoImutavel>&) {
         c.AlteraImpressora(ZPendente);
         return true;
     },
     true, false},
};

void PrintTo(const Estado& e, std::ostream* os)
{
    *os << e.nome;
}

class StatusCaixaLivre : public ::testing::TestWithParam<Estado> {};

TEST_P(StatusCaixaLivre, SoQuandoOProximoItemSeVende)
{
    const Estado& e = GetParam();
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, e.impressora));
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    MensagensVistas m;
    std::optional<ArquivoImutavel> imutavel;
    if (!e.prepara(caixa, imutavel))
        GTEST_SKIP() << "this file system or user cannot make a file immutable";
    ASSERT_FALSE(::testing::Test::HasFailure()) << caixa.Diagnostico();
    if (e.recusaPrimeiro) {
        ASSERT_FALSE(VendeOuRecusa(caixa, m)) << "the printer took the item";
        ASSERT_FALSE(m.vistas.isEmpty());
        EXPECT_TRUE(m.vistas.last().contains(kOndeFazerZ)) << m.vistas.last().toStdString();
        EXPECT_NE(caixa.Informacao(), QStringLiteral("Realizando venda...")) << "an empty sale screen";
    }
    const QString status = caixa.Informacao();
    const bool vendido = VendeOuRecusa(caixa, m);
    EXPECT_EQ(vendido, e.livre) << m.vistas.join(u'|').toStdString();
    EXPECT_EQ(status == QStringLiteral("Caixa Livre!"), vendido)
        << "status \"" << status.toStdString() << "\", " << m.vistas.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Estados, StatusCaixaLivre, ::testing::ValuesIn(kEstados),
                         [](const ::testing::TestParamInfo<Estado>& i) { return std::string(i.param.nome); });

} // namespace
