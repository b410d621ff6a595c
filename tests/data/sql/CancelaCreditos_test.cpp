// The credits a cancelled coupon used, given back in the back office's database inside
// the cancellation's own transaction: the caller's rollback undoes both databases.
#include "core/interfaces/classZuvImp.h"

#include "ReceberTeste.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::Linhas;
using sql::teste::ReceberTeste;

// Seeds a closed coupon in the till's database and its customer credit in the back office's,
// without running a sale, then cancels the coupon through the data module. Both tests start from
// the same rows and end by reading both databases: after a commit the credit is free and the
// coupon cancelled, after a refused delete and a rollback neither has changed. The printer's
// coupon number ties the seeded rows together, so it is fetched before they are inserted.
class CancelaCreditos : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.env.impressora().RetornaCOO(coo);
        t.local.Insere(QStringLiteral("Encerra"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                    {QStringLiteral("Pdv"), QStringLiteral("0001")},
                                                    {QStringLiteral("Cupom"), coo},
                                                    {QStringLiteral("CodCliente"), QStringLiteral("00000123")},
                                                    {QStringLiteral("Flag"), QStringLiteral("S")},
                                                    {QStringLiteral("Cancelado"), QStringLiteral("N")}}});
        // Both rows share company, customer and document; they differ in the record type, the
        // document that settled them and the two amounts.
        auto credito = [&](int id, const char* tipo, const char* baixa, double valor, double aproveitado) {
            t.servidor.Insere(QStringLiteral("Creditos"),
                              {{{QStringLiteral("IdCredito"), id},
                                {QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                {QStringLiteral("TipoDocumento"), QStringLiteral("56")},
                                {QStringLiteral("Documento"), QStringLiteral("01000007")},
                                {QStringLiteral("CodCliente"), QStringLiteral("00000123")},
                                {QStringLiteral("TipoRegistro"), QString::fromLatin1(tipo)},
                                {QStringLiteral("TipoDocumentoBaixa"), QStringLiteral("56")},
                                {QStringLiteral("DocumentoBaixa"), QString::fromLatin1(baixa)},
                                {QStringLiteral("ValorMovimento"), valor},
                                {QStringLiteral("ValorAproveitado"), aproveitado}}});
        };
        // A credit of 50 with 30 already used, all of it by the movement in the next row.
        credito(1, "C", "00000000", 50, 30);
        // The settling document is the company code followed by the coupon number, which links
        // this movement to the coupon being cancelled. The temporary byte array lives until the
        // call ends, so the pointer stays valid inside the lambda.
        credito(2, "M", ("01" + coo).toLatin1().constData(), 30, 0);
    }
    Linhas Creditos()
    {
        return t.servidor.Le(QStringLiteral("Creditos"),
                             {QStringLiteral("TipoRegistro"), QStringLiteral("ValorAproveitado")});
    }
    ReceberTeste t;
    QString coo;
};

TEST_F(CancelaCreditos, DevolvidosNoServidorComACancelacao)
{
    t.dm.IniciaTransacao(1);
    t.dm.CancelaCupomBanco();
    t.dm.ConfirmaTransacao(1);
    // The coupon's "M" row is deleted and its 30 comes off the used amount: 30 - 30 = 0.
    EXPECT_EQ(Creditos(), (Linhas{{"C", "0"}}));
    EXPECT_EQ(t.local.Le(QStringLiteral("Encerra"), {QStringLiteral("Cancelado")}), (Linhas{{"S"}}));
}

TEST_F(CancelaCreditos, ExclusaoRecusadaDesfazOsDoisBancos)
{
    // The exception has to exist before the trigger that names it can be created.
    t.servidor.con().ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
    t.servidor.con().ExecutaDireto(
        QStringLiteral("CREATE TRIGGER RECUSA FOR Creditos BEFORE DELETE AS BEGIN EXCEPTION E_RECUSA; END"));
    t.dm.IniciaTransacao(1);
    try {
        t.dm.CancelaCupomBanco();
        // A non-fatal failure, so the rollback and the checks below still run.
        ADD_FAILURE() << "the refused delete went unnoticed";
    } catch (const ErroBancoDados& e) {
        EXPECT_TRUE(e.Texto().startsWith(QStringLiteral("Ocorreu um erro ao tentar cancelar o crédito aproveitado:\n"
                                                        "Erro ao tentar deletar crédito aproveitado\n")))
            << e.Texto().toStdString();
        EXPECT_TRUE(e.Texto().contains(QStringLiteral("recusado pelo teste")));
    }
    // The exception leaves the transaction to the caller, so it is undone here before the tables
    // are read.
    t.dm.DesfazTransacao(1);
    EXPECT_EQ(Creditos(), (Linhas{{"C", "30"}, {"M", "0"}}));
    EXPECT_EQ(t.local.Le(QStringLiteral("Encerra"), {QStringLiteral("Cancelado")}), (Linhas{{"N"}}));
}

} // namespace
