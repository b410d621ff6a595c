// The open fuel-station shift of a salesman, as the fixed-column text the screens and the
// coupon header cut their fields from.
#include "data/sql/uDmFireBird.h"

#include "core/config/Relogio.h"
#include "core/registros/TextoTurno.h"

// A shift is open from its opening date and time to its closing date and time, both
// inclusive; times are "hh:mm:ss" texts, so they compare as texts.
void TDmFireBird::BuscaTurnoAtual(const QString& codVendedor, QString& turno)
{
    turno.clear();
    const QDateTime agora = Relogio().Agora();
    auto q = CriaQuery(QStringLiteral(
        "select vendend.nome, mvturno.codturno, mvturno.hrabertura, mvturno.hrtermino, turnos.descricao, "
        "mvturno.controle, mvturno.dtmovimento, mvturno.dttermino from mvturno "
        "inner join vendend on vendend.codvendedor = mvturno.codvendedor "
        "inner join turnos on turnos.codturno = mvturno.codturno "
        "where mvturno.codvendedor = :PCodVendedor and (mvturno.status is null or mvturno.status <> 'S') "
        "and (mvturno.dtmovimento < :PHoje or (mvturno.dtmovimento = :PHoje and mvturno.hrabertura <= :PHora)) "
        "and (mvturno.dttermino > :PHoje or (mvturno.dttermino = :PHoje and mvturno.hrtermino >= :PHora))"));
    q->DefineTexto(QStringLiteral("PCodVendedor"), codVendedor);
    q->DefineData(QStringLiteral("PHoje"), agora.date());
    q->DefineTexto(QStringLiteral("PHora"), agora.time().toString(QStringLiteral("hh:mm:ss")));
    q->Abre();
    if (q->Eof())
        return;
    auto texto = [&q](const char* nome) { return q->CampoPorNome(QLatin1String(nome)).Texto(); };
    turno =
        MontaTextoTurno({texto("nome"), texto("codturno"), texto("descricao"), texto("controle"), texto("hrabertura"),
                         texto("hrtermino"), q->CampoPorNome(QStringLiteral("dtmovimento")).Data()});
}
