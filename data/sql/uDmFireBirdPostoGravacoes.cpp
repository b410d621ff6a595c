// The till's writes on the fuellings: a calibration declared, a fuelling typed by hand,
// and the fuellings taken into a sale. The table's key is only date, time and nozzle, and
// a controller can write two fuellings under the same key, so each write touches exactly
// one row.
#include "data/sql/uDmFireBird.h"

#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/registros/classAbastecimento.h"
#include "data/firebird/ErroBanco.h"
#include "data/sql/PostoComum.h"

namespace {

const QString kFormatoHora = QStringLiteral("hh:mm:ss");

QString Identifica(const QString& bico, const QDate& data, const QString& hora)
{
    return QStringLiteral("bico %1, %2 às %3").arg(bico, data.toString(QStringLiteral("dd/MM/yyyy")), hora);
}

} // namespace

// Only a pending fuelling becomes a calibration; one sold (its row deleted) or taken by
// another till in the meantime is refused, never reported as marked.
bool TDmFireBird::GravaAfericao(const QString& hora, const QString& bico, const QDate& data)
{
    const QString prefixo = QStringLiteral("Erro ao gravar a aferição. ");
    const sql::TurnoGravacao turno = sql::TurnoDaGravacao(*this);
    const QDateTime agora = Relogio().Agora();
    auto q = CriaQuery(
        QStringLiteral("UPDATE MVABAST SET EMITIDO = 'A', DATAAFERICAO = :PHoje, HORAAFERICAO = :PAgora, "
                       "USUARIOAFERICAO = :PUsuario, CONTROLE = :PControle where DATA = :PData and HORA = :PHora "
                       "and CODBICO = :PCodBico and (EMITIDO = 'N' or EMITIDO is null) ROWS 1"));
    q->DefineData(QStringLiteral("PHoje"), agora.date());
    q->DefineTexto(QStringLiteral("PAgora"), agora.time().toString(kFormatoHora));
    q->DefineTexto(QStringLiteral("PUsuario"), sql::UsuarioLogado());
    q->DefineTexto(QStringLiteral("PControle"), turno.controle);
    q->DefineData(QStringLiteral("PData"), data);
    q->DefineTexto(QStringLiteral("PHora"), hora);
    q->DefineTexto(QStringLiteral("PCodBico"), bico);
    int linhas = 0;
    if (!sql::GravaOuInforma(prefixo, [&] { linhas = q->Executa(); }))
        return false;
    if (linhas > 0)
        return true;
    MostraMensagem(prefixo + QStringLiteral("Abastecimento não encontrado ou já vendido: ")
                       + Identifica(bico, data, hora) + QLatin1Char('.'),
                   mtInformacao);
    return false;
}

// The user-name argument is the dialog's; the calibration is booked to the logged operator.
bool TDmFireBird::GravaAbastecimento(const QString& data, const QString& hora, const QString& codBico,
                                     const QString& descricaoCombustivel, const QString& codProd,
                                     const QString& codGrade, const QString& situacao, const QString& /*usuario*/,
                                     double litros, double valor, double precoUnitario, double desconto,
                                     double encerranteFinal)
{
    const QString prefixo = QStringLiteral("Erro ao gravar Registros. ");
    const QDate dia = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid()) {
        MostraMensagem(prefixo + QStringLiteral("Data inválida: ") + data, mtInformacao);
        return false;
    }
    const sql::TurnoGravacao turno = sql::TurnoDaGravacao(*this);
    const bool afericao = situacao == u"A";
    auto q = CriaQuery(QStringLiteral(
        "insert into MVABAST (DATA, HORA, CODBICO, COMBUSTIVEL, LITRAGEM, VALOR, CODPROD, CODGRADE, PRECOUNIT, "
        "DESCONTO, CONTROLE, EMITIDO, DATAAFERICAO, HORAAFERICAO, USUARIOAFERICAO, ENCERRANTEFINAL) values (:PData, "
        ":PHora, :PCodBico, :PCombustivel, :PLitragem, :PValor, :PCodProd, :PCodGrade, :PPrecoUnit, :PDesconto, "
        ":PControle, :PEmitido, :PDataAfericao, :PHoraAfericao, :PUsuarioAfericao, :PEncerranteFinal)"));
    q->DefineData(QStringLiteral("PData"), dia);
    q->DefineTexto(QStringLiteral("PHora"), hora);
    q->DefineTexto(QStringLiteral("PCodBico"), codBico);
    q->DefineTexto(QStringLiteral("PCombustivel"), (codProd + QStringLiteral(" - ") + descricaoCombustivel).left(30));
    q->DefineDouble(QStringLiteral("PLitragem"), litros);
    q->DefineDouble(QStringLiteral("PValor"), valor);
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    q->DefineTexto(QStringLiteral("PCodGrade"), codGrade);
    q->DefineDouble(QStringLiteral("PPrecoUnit"), precoUnitario);
    q->DefineDouble(QStringLiteral("PDesconto"), desconto);
    // A hand-typed fuelling without a totaliser (a calibration, or one the station does not
    // require) leaves the column empty, as the pump controller's rows without one do.
    if (encerranteFinal > 0)
        q->DefineDouble(QStringLiteral("PEncerranteFinal"), encerranteFinal);
    else
        q->DefineNulo(QStringLiteral("PEncerranteFinal"));
    q->DefineTexto(QStringLiteral("PControle"), turno.controle);
    q->DefineTexto(QStringLiteral("PEmitido"), situacao);
    const QDateTime agora = Relogio().Agora();
    if (afericao) {
        q->DefineData(QStringLiteral("PDataAfericao"), agora.date());
        q->DefineTexto(QStringLiteral("PHoraAfericao"), agora.time().toString(kFormatoHora));
        q->DefineTexto(QStringLiteral("PUsuarioAfericao"), sql::UsuarioLogado());
    } else {
        q->DefineNulo(QStringLiteral("PDataAfericao"));
        q->DefineNulo(QStringLiteral("PHoraAfericao"));
        q->DefineNulo(QStringLiteral("PUsuarioAfericao"));
    }
    return sql::GravaOuInforma(prefixo, [&] { q->Executa(); });
}
