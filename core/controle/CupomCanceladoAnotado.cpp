/*
 * Keeps coupon cancellations in a section of the settings file until the database can record them.
 * The coupon number is the key, so noting, listing and deleting all meet on it.
 * GravaCuponsCanceladosAnotados lists the notes, records each in its own transaction and deletes
 * the note only after the commit, so a stop between the two leaves a note to retry rather than a
 * lost cancellation.
 */
#include "core/controle/CupomCanceladoAnotado.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <exception>

namespace {

// One key per coupon: "CCF;movement date;CRO;time;operator".
const QString kSecao = QStringLiteral("CUPONSCANCELADOS");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

plataforma::WinIniFile Ini()
{
    return plataforma::WinIniFile(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")));
}

// Numbers are compared as text, so a note keyed 000123 does not match a printer answer of 123.
bool AbertoNaImpressora(const QString& cupom)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    if (!impressora.ExisteCupomAberto())
        return false;
    QString aberto;
    impressora.RetornaCOO(aberto);
    return aberto == cupom;
}

void Grava(const TCabecalhoCupom& cupom)
{
    TDmPdvFisc& banco = *DmPdvFisc();
    TGuardaTransacao transacao(banco);
    banco.GravaCupomCancelado(cupom);
    transacao.Confirma();
}

} // namespace

void AnotaCupomCancelado(const TCabecalhoCupom& cupom)
{
    // The order is the format: CuponsCanceladosAnotados reads these back by position, 0 to 4, so a
    // new field belongs at the end.
    const QStringList campos{QString::number(cupom.ccf), cupom.movimento.toString(kFormatoData), cupom.cro, cupom.hora,
                             cupom.operador};
    Ini().WriteString(kSecao, cupom.cupom, campos.join(u';'));
}

void DesanotaCupomCancelado(const QString& cupom)
{
    Ini().DeleteKey(kSecao, cupom);
}

QList<TCabecalhoCupom> CuponsCanceladosAnotados()
{
    const plataforma::WinIniFile ini = Ini();
    QList<TCabecalhoCupom> cupons;
    for (const QString& chave : ini.ReadSection(kSecao)) {
        const QStringList campos = ini.ReadString(kSecao, chave).split(u';');
        TCabecalhoCupom c;
        c.cupom = chave;
        // A missing field reads as empty text, so a truncated note still yields an entry, with CCF
        // 0 or an invalid date, instead of failing.
        c.ccf = campos.value(0).toInt();
        c.movimento = QDate::fromString(campos.value(1), kFormatoData);
        c.cro = campos.value(2);
        c.hora = campos.value(3);
        c.operador = campos.value(4);
        cupons << c;
    }
    return cupons;
}

QString AvisoCancelamentoAnotado(const QString& cupom, const QString& motivo)
{
    // Both values go into one arg call, so a %1 inside the reason is left as it is.
    return QStringLiteral("O cupom %1 foi cancelado na impressora, mas o banco de dados não aceitou gravar o "
                          "cancelamento agora; ele será gravado assim que o banco de dados aceitar gravações.\r"
                          "Motivo: %2")
        .arg(cupom, motivo);
}

int GravaCuponsCanceladosAnotados(TMomentoGravacao momento)
{
    // Inside another's transaction its commit would only close a level of that one.
    if (DmPdvFisc()->TransacaoAtiva())
        return 0;
    int gravados = 0;
    try {
        // The list is read in full before the loop, so deleting notes inside it does not disturb
        // the iteration.
        for (const TCabecalhoCupom& cupom : CuponsCanceladosAnotados()) {
            if (momento == TMomentoGravacao::Inicio && AbertoNaImpressora(cupom.cupom))
                continue;
            // A coupon the database refuses keeps its note and does not stop the ones after it.
            try {
                Grava(cupom);
            } catch (const std::exception& e) {
                const QString texto = QStringLiteral("O cancelamento do cupom %1, feito pela impressora, ainda não "
                                                     "foi gravado no banco de dados.\rMotivo: %2")
                                          .arg(cupom.cupom, TextoExcecao(e));
                EscreveLog(texto);
                if (momento == TMomentoGravacao::Inicio)
                    MostraMensagem(texto, mtErro);
                continue;
            }
            // Counted as soon as the commit is done: if deleting the note then raises, the outer
            // catch ends the loop, but this coupon is still in the result.
            ++gravados;
            // A note the settings file keeps after this is found recorded the next time.
            DesanotaCupomCancelado(cupom.cupom);
            const QString aviso =
                QStringLiteral("O cancelamento do cupom %1, feito pela impressora, foi gravado no banco de dados.")
                    .arg(cupom.cupom);
            EscreveLog(aviso);
            MostraMensagem(aviso, mtInformacao);
        }
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Cancelamentos anotados: ") + TextoExcecao(e));
    }
    return gravados;
}
