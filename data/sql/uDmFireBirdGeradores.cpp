// Generators and the small readings of the module: the TEF identifier, the Farmácia
// Popular request code, and the DAV type.
#include "data/sql/uDmFireBird.h"

#include "core/config/Mensagem.h"

namespace {

// Width reached with leading zeros: 123 becomes 0000000123. A number that is already longer is
// kept whole, not cut.
constexpr int kDigitosIdentificadorTef = 10;

// Passo 1 advances the generator, 0 only reads it.
int CodigoSolicitacao(TDmFireBird& dm, int passo)
{
    // Firebird generators live outside transactions: a number taken stays taken after a rollback,
    // so gaps are normal. RDB$DATABASE holds a single row, which makes this return one value.
    auto q =
        dm.CriaQuery(QStringLiteral("SELECT GEN_ID(GEN_CODSOLICITACAO,%1) AS CODIGO FROM RDB$DATABASE").arg(passo));
    q->Abre();
    return q->CampoPorNome(QStringLiteral("CODIGO")).Inteiro();
}

} // namespace

// A database error is shown and not passed on; the identifier then stays empty, and that is the
// caller's only sign of failure.
void TDmFireBird::GeraIdentificadorTef(QString& identificador)
{
    identificador.clear();
    try {
        auto q = CriaQuery(QStringLiteral("SELECT GEN_ID(G_NUMIDENTTEF,1) AS NUMIDENTTEF FROM RDB$DATABASE"));
        q->Abre();
        identificador = q->CampoPorNome(QStringLiteral("NumIdentTEF"))
                            .Texto()
                            .rightJustified(kDigitosIdentificadorTef, QLatin1Char('0'));
    } catch (const sql::ErroBanco& e) {
        MostraMensagem(QStringLiteral("Ocorreu um erro na tentativa de gerar o identificador do TEF.\n") + e.mensagem(),
                       mtAlerta, mbOk);
    }
}

int TDmFireBird::GeraCodigoSolicitacao()
{
    return CodigoSolicitacao(*this, 1);
}

// Gives the generator's current value, which another connection may have advanced since this one
// last took a number.
int TDmFireBird::RetornaCodigoSolicitacao()
{
    return CodigoSolicitacao(*this, 0);
}

int TDmFireBird::BuscaTipoDav()
{
    auto q = CriaQuery(QStringLiteral("select paratlm.tipodav from paratlm"));
    q->Abre();
    // With no parameter row the type is 0.
    return q->Eof() ? 0 : q->CampoPorNome(QStringLiteral("tipodav")).Inteiro();
}
