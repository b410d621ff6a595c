// The cheque reader's layouts per bank: read as stored, a new one written, an existing
// one changed, and each write's own text in front of the database's reason.
#include "data/sql/uDmFireBird.h"

#include "core/registros/classConfLeitor.h"

#include "CadastroTeste.h"

#include <gtest/gtest.h>

namespace {

// The digit count and the starting position are kept as text, the way the record holds them.
TConfLeitor Leiaute(const QString& banco, const QString& digitos, const QString& inicio)
{
    TConfLeitor l;
    l.SetBanco(banco);
    l.SetNumDigConta(digitos);
    l.SetInicioConta(inicio);
    return l;
}

// The text an ErroBancoDados carries, or "" when the call raised nothing.
template <class Chamada> QString TextoDoErro(Chamada&& chamada)
{
    // Catches ErroBancoDados alone, so an exception of another type still fails the test. When
    // nothing is raised the result is empty, and the startsWith checks below then fail as well.
    try {
        chamada();
    } catch (const ErroBancoDados& e) {
        return e.Texto();
    }
    return QString();
}

TEST(DmConfLeitor, GravaAlteraELeOLeiauteDoBanco)
{
    sql::teste::CadastroTeste m;
    // Recognisable values, so that a record left untouched can be told from one that was cleared.
    TConfLeitor lido = Leiaute(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"));
    m.dm.BuscaConfLeitor(QStringLiteral("0237"), lido);
    EXPECT_EQ(lido.GetBanco(), QStringLiteral("x")) << "no layout leaves the record as it was";

    TConfLeitor novo = Leiaute(QStringLiteral("0237"), QStringLiteral("7"), QStringLiteral("23"));
    m.dm.InsereConfLeitor(novo);
    // Must come before the read with 0237, which overwrites lido. The x still there shows that 237
    // matched nothing although 0237 is stored.
    m.dm.BuscaConfLeitor(QStringLiteral("237"), lido);
    EXPECT_EQ(lido.GetBanco(), QStringLiteral("x")) << "the bank code is used as given, not padded";
    m.dm.BuscaConfLeitor(QStringLiteral("0237"), lido);
    EXPECT_EQ(lido.GetBanco(), QStringLiteral("0237"));
    EXPECT_EQ(lido.GetNumDigConta(), QStringLiteral("7"));
    EXPECT_EQ(lido.GetInicioConta(), QStringLiteral("23"));

    TConfLeitor alterado = Leiaute(QStringLiteral("0237"), QStringLiteral("9"), QStringLiteral("21"));
    m.dm.AtualizaConfLeitor(alterado);
    // A new record, so the values checked below can come only from this read and not from an
    // earlier one.
    TConfLeitor relido;
    m.dm.BuscaConfLeitor(QStringLiteral("0237"), relido);
    EXPECT_EQ(relido.GetNumDigConta(), QStringLiteral("9"));
    EXPECT_EQ(relido.GetInicioConta(), QStringLiteral("21"));
}

TEST(DmConfLeitor, FalhaDaGravacaoTrazOTextoDaOperacao)
{
    sql::teste::CadastroTeste m;
    TConfLeitor l = Leiaute(QStringLiteral("0001"), QStringLiteral("7"), QStringLiteral("23"));
    // The first write is outside TextoDoErro because it has to succeed; the same record written
    // again is what must fail. Only the start of the message is compared, since the rest comes
    // from the database.
    m.dm.InsereConfLeitor(l);
    EXPECT_TRUE(TextoDoErro([&] {
                    m.dm.InsereConfLeitor(l);
                }).startsWith(QStringLiteral("Erro ao tentar gravar a configuração do leitor\n")))
        << "a second layout for the bank";
    // Bank 0001 already has its layout, so the update has a row to change and the five-character
    // count is what makes it fail.
    TConfLeitor longo = Leiaute(QStringLiteral("0001"), QStringLiteral("12345"), QStringLiteral("23"));
    EXPECT_TRUE(TextoDoErro([&] {
                    m.dm.AtualizaConfLeitor(longo);
                }).startsWith(QStringLiteral("Erro ao tentar alterar a configuração do leitor\n")))
        << "a digit count wider than its column";
}

} // namespace
