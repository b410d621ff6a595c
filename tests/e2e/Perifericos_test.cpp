// The devices beside the printer as the till starts and sells with them: the bar-code
// scanner turned on at start-up, and a scale whose state stops a weighed item.
#include "CaixaTeclas.h"

#include "core/tela/forms/PdvFisc.h"
#include "platform/WinIniFile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// Each test calls this before Abre, so the setting is already in the file when the till starts.
void Ini(const CaixaTeclas& caixa, const QString& secao, const QString& chave, const QString& valor)
{
    plataforma::WinIniFile(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini"))).WriteString(secao, chave, valor);
}

// The demo home already carries the complete stand-ins; the test's own build replaces them.
void Copia(const CaixaTeclas& caixa, const QString& biblioteca)
{
    const QString destino = caixa.pasta.Path(QFileInfo(biblioteca).fileName());
    // QFile::copy does not overwrite: with the old file still there it would return false and the
    // assertion below would fail.
    QFile::remove(destino);
    // A fatal assertion leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    ASSERT_TRUE(QFile::copy(biblioteca, destino));
}

} // namespace

TEST(Perifericos, LeitorLigadoNaPortaDoIniAoIniciar)
{
    CaixaTeclas caixa;
    Ini(caixa, QStringLiteral("LOCALCONFIG"), QStringLiteral("SERIALLEITORASWEDA"), QStringLiteral("3"));
    ASSERT_NO_FATAL_FAILURE(Copia(caixa, QStringLiteral(VORPANE_SCSWEDA)));
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    EXPECT_EQ(caixa.Impressora().scanner.porta, 3);
    EXPECT_TRUE(caixa.Impressora().scanner.habilitado);
}

TEST(Perifericos, LeitorSemFuncaoDeHabilitarAvisaEOCaixaAbre)
{
    CaixaTeclas caixa;
    Ini(caixa, QStringLiteral("LOCALCONFIG"), QStringLiteral("SERIALLEITORASWEDA"), QStringLiteral("3"));
    ASSERT_NO_FATAL_FAILURE(Copia(caixa, QStringLiteral(VORPANE_SCSWEDA_PARCIAL)));
    // Registered before Abre because the warning comes up during start-up.
    caixa.mensagens.Expect(QStringLiteral("Ocorreu um erro durante a inicialização do leitor de código de barras."),
                           mtAlerta);
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    // The Ini asks for port 3, yet the printer's state still shows 0: no port was set before the
    // warning.
    EXPECT_EQ(caixa.Impressora().scanner.porta, 0) << "the library was refused whole";
}

TEST(Perifericos, BalancaP05PesaOItemEOEstadoInstavelORecusa)
{
    CaixaTeclas caixa;
    Ini(caixa, QStringLiteral("BALANCA"), QStringLiteral("UsaBalancaCheckOut"), QStringLiteral("S"));
    Ini(caixa, QStringLiteral("BALANCA"), QStringLiteral("TIPOBALANCA"), QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(Copia(caixa, QStringLiteral(VORPANE_P05)));
    // 1234 grams on the scale must reach the coupon as 1234 thousandths, that is 1,234 kg.
    caixa.AlteraImpressora([](simecf::Estado& e) { e.balanca.gramas = 1234; });
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    caixa.Vende(QStringLiteral("000015"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Impressora().cupom.has_value());
    EXPECT_EQ(caixa.Impressora().cupom->itens.value(0).quantidadeMil, 1234);

    // The first item stays on the open coupon, so a refused second one leaves the count at 1.
    caixa.AlteraImpressora([](simecf::Estado& e) { e.balanca.estado = QStringLiteral("I"); });
    caixa.mensagens.Expect(QStringLiteral("Peso instável!"), mtInformacao);
    CaixaTeclas::Digita(QStringLiteral("000015"));
    // Confirms the refusal was shown before the count is read; an unchanged count alone could also
    // mean the code was never handled.
    caixa.mensagens.VerifyAndClear();
    EXPECT_EQ(caixa.Impressora().cupom->itens.size(), 1) << "nothing weighed, nothing sold";
}
