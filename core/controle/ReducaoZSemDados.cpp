/*
 * Supplies the day, the COO and the stored record of a Z reduction whose figures the driver cannot
 * give. DiaDaReducaoZ belongs before the Z and CooDaReducaoZ right after it; the caller carries
 * both values to RegistraReducaoZSemDados, since nothing is kept here between the calls. That last
 * step adds the printer's identification and grand total and stores everything in one transaction.
 */
#include "core/controle/ReducaoZSemDados.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <QtCore/QRegularExpression>

#include <exception>

namespace {

// The grand total as the printer answers it, in cents; below 0 when the driver reads none (its
// base answer, "0", or nothing).
double GrandeTotalDaImpressora(TZuvImp& ecf)
{
    QString texto;
    ecf.RetornaGrandeTotal(texto);
    texto = texto.trimmed();
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    bool ok = false;
    const qint64 centavos = texto.toLongLong(&ok);
    // The pattern refuses what toLongLong alone would take, such as "+500"; a number too long for
    // qint64 clears ok. "123456" passes and becomes 1234.56.
    if (!digitos.match(texto).hasMatch() || !ok || centavos <= 0)
        return -1;
    return double(centavos) / 100.0;
}

} // namespace

QDate DiaDaReducaoZ()
{
    TZuvImp& ecf = *ImpressoraFiscal();
    if (ecf.LeDataMovimento)
        return ecf.DataMovimento();
    QString numero, serie;
    ecf.RetornaNumeroECF(numero);
    ecf.RetornaNumeroSerie(serie);
    QDate dia;
    // A failed query is only logged: dia stays invalid, so the clock's day is used below.
    try {
        dia = DmPdvFisc()->BuscaDiaSemReducao(numero.trimmed(), serie.trimmed());
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Redução Z: o dia do movimento não foi lido do banco de dados: ")
                   + QString::fromUtf8(e.what()));
    }
    return dia.isValid() ? dia : Relogio().Hoje();
}

qint64 CooDaReducaoZ()
{
    TZuvImp& ecf = *ImpressoraFiscal();
    const qint64 coo = ecf.RetornaNumeroCOO();
    if (coo <= 0)
        return 0;
    // Some drivers answer with the number of the next document: an answer of 101 then means the Z
    // was 100.
    return ecf.cooContaProximoDocumento ? coo - 1 : coo;
}

TGravacaoZSemDados RegistraReducaoZSemDados(const QDate& movimento, qint64 coo)
{
    TZuvImp& ecf = *ImpressoraFiscal();
    TDmPdvFisc& banco = *DmPdvFisc();
    TReducaoZSemDados z;
    ecf.RetornaNumeroSerie(z.numSerie);
    ecf.RetornaNumeroECF(z.numeroEcf);
    ecf.RetornaCRO(z.cro);
    z.numSerie = z.numSerie.trimmed();
    z.numeroEcf = z.numeroEcf.trimmed();
    z.cro = z.cro.trimmed();
    z.movimento = movimento;
    z.coo = coo;
    z.grandeTotal = GrandeTotalDaImpressora(ecf);
    try {
        banco.IniciaTransacao(1);
        if (!banco.GravaReducaoZSemDados(z)) {
            banco.DesfazTransacao(1);
            return TGravacaoZSemDados::NaoGuardada;
        }
        banco.ConfirmaTransacao(1);
        return TGravacaoZSemDados::Gravada;
    } catch (const std::exception& e) {
        // A rollback that fails too is swallowed, so that the message below still gives the first
        // cause.
        try {
            banco.DesfazTransacao(1);
        } catch (const std::exception&) {
        }
        const QString texto =
            QStringLiteral("Erro ao tentar gravar os dados da Redução Z.\r") + QString::fromUtf8(e.what());
        EscreveLog(texto);
        MostraMensagem(texto, mtAlerta);
        return TGravacaoZSemDados::Falhou;
    }
}
