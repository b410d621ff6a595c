// F11 right after the database failed, with a coupon open: the server's process gone (the
// till's database on a private server), or the database file made unwritable while selling
// (embedded, as the demo runs). The operator is told, the till goes on with the coupon open,
// and once the database is back the same coupon closes by keys, paper and database agreeing.
// The F11 key's hold of the screen's keys once outlived the failed work, and the next window
// to take the focus (the message, or the closing screen of the next F11) ended the till.
#include "CaixaTeclas.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/ArquivoImutavel.h"
#include "harness/ServidorPrivado.h"
#include "harness/ServidorTeste.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace e2e;

namespace {

using Consulta = std::function<QList<Linha>(const QString&)>;

// F11 on the sale screen with the database down: one error message, and the till stays as
// it was, free, its coupon open, the code box ready.
void F11ComOBancoFora(CaixaTeclas& caixa, const QString& causa)
{
    caixa.mensagens.ExpectMatching(causa, mtErro);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    caixa.mensagens.VerifyAndClear();
    ASSERT_TRUE(QTest::qWaitFor([] { return ProcUnic()->Livre(); }, kEsperaMs));
    EXPECT_TRUE(ControlePDV()->GetCupomAberto());
    EXPECT_TRUE(caixa.pdv->isVisible() && caixa.pdv->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(caixa.pdv->PrimeiroCampo()));
}

// Paper and database: the coupons the printer closed are the ones recorded, each with the
// items on its paper, and no item row is left outside them.
void ConferePapelEBanco(const simecf::Estado& e, const Consulta& consulta)
{
    QStringList papel;
    for (const simecf::Documento& d : e.documentos) {
        if (d.tipo != QLatin1String("CF") || d.linhas.contains(QStringLiteral("CUPOM FISCAL CANCELADO")))
            continue;
        for (const simecf::ItemVendido& i : d.itens)
            papel << QString::number(d.coo).rightJustified(6, u'0') + u' '
                         + QString::number(i.numero).rightJustified(3, u'0');
    }
    EXPECT_FALSE(papel.isEmpty());
    EXPECT_EQ(Colunas(consulta(QStringLiteral("select e.Cupom, v.Item from Encerra e join VendPdv v on v.Pdv = e.Pdv "
                                              "and v.Cupom = e.Cupom where v.Cancelado = 'N' and "
                                              "coalesce(e.Cancelado, 'N') <> 'S' order by e.Cupom, v.Item")),
                      {"CUPOM", "ITEM"}),
              papel);
    EXPECT_EQ(Colunas(consulta(QStringLiteral("select count(*) as N from VendPdv")), {"N"}),
              QStringList{QString::number(papel.size())});
}

} // namespace

TEST(EncerramentoBancoFalho, F11ComOServidorParadoAvisaEOCupomFechaNaVolta)
{
    VORPANE_EXIGE_SERVIDOR();
    sql::teste::ServidorPrivado servidor;
    ASSERT_TRUE(servidor.Iniciado()) << servidor.Falha().toStdString();
    sql::ParametrosConexao p;
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(AbreCaixaNoServidor(servidor, caixa, p));
    ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("000010")));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();

    servidor.Derruba();
    ASSERT_NO_FATAL_FAILURE(F11ComOBancoFora(caixa, QStringLiteral("Conexão com o banco de dados perdida")));
    ASSERT_TRUE(servidor.Religa());
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("50")));
    const std::unique_ptr<TConexaoSql> con = TConexaoSql::Conecta(p);
    ConferePapelEBanco(caixa.Impressora(), [&](const QString& s) { return ConsultaEm(*con, s); });
}

TEST(EncerramentoBancoFalho, F11ComOBancoSemEscritaAvisaEOCupomFechaNaVolta)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("000010")));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    {
        ArquivoImutavel imutavel(caixa.pasta.Path(QStringLiteral("VORPANE.FDB")));
        if (!imutavel.Ok())
            GTEST_SKIP() << "this file system or user cannot make a file immutable";
        // The next item cannot be written; reading still works until then.
        caixa.mensagens.ExpectMatching(QStringLiteral("gravação do ítem:002"), mtErro);
        ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("000010")));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !caixa.mensagens.Shown().isEmpty() && ProcUnic()->Livre(); }, kEsperaMs))
            << caixa.Diagnostico();
        caixa.mensagens.VerifyAndClear();
        ASSERT_NO_FATAL_FAILURE(F11ComOBancoFora(caixa, QStringLiteral("Operation not permitted")));
    }
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("50")));
    ConferePapelEBanco(caixa.Impressora(), [&](const QString& s) { return caixa.Consulta(s); });
}
