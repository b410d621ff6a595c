/*
 * Judges what the printer answers about its clock, movement date and rounding, and turns it into
 * what the driver keeps or a message to the operator. The functions share no state of their own;
 * the results go to the driver, the caller's text or the return value.
 */
#include "devices/kit/RelogioImpressora.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/classZuvImp.h"
#include "devices/kit/RespostaBiblioteca.h"

bool ConfereRelogioImpressora(TZuvImp& driver, const QDateTime& impressora)
{
    const QDateTime sistema = Relogio().Agora();
    constexpr qint64 kQuinzeMinutosMs = 15 * 60 * 1000;
    // The difference is signed, hence qAbs. Exactly 15 minutes still passes; one millisecond more
    // does not. The caller must pass a valid date and time, since msecsTo answers 0 for an invalid
    // one.
    if (qAbs(impressora.msecsTo(sistema)) <= kQuinzeMinutosMs) {
        driver.horaImpressora = impressora.toString(QStringLiteral("HH:mm"));
        return true;
    }
    const QString formato = QStringLiteral("dd/MM/yyyy HH:mm");
    driver.ExibeMensagem(QStringLiteral("Data/Hora da impressora difere da Data/Hora do sistema!\rImpressora: ")
                             + impressora.toString(formato) + QStringLiteral("\rSistema: ") + sistema.toString(formato)
                             + QStringLiteral("\rVocê deve acertar a Data/Hora do sistema e/ou da impressora."),
                         mtErro, mrOk, mbOk);
    return false;
}

void AvisaRelogioIlegivel(TZuvImp& driver)
{
    driver.ExibeMensagem(
        QStringLiteral("O sistema não conseguiu pegar a data e a hora da impressora!!!\rVerifique se as "
                       "configurações regionais do windows esteja correta ou contate o suporte técnico."),
        mtErro, mrOk, mbOk);
}

void LeArredondamento(const std::function<bool(TBufferResposta&)>& consulta, QString& texto)
{
    // Room for the flag and one blank, which the trimming below removes.
    TBufferResposta flag(2);
    try {
        if (!consulta(flag))
            return;
        const QString valor = flag.TextoSemBrancos();
        if (valor == QLatin1String("0"))
            texto = QStringLiteral("A");
        else if (valor == QLatin1String("1"))
            texto = QStringLiteral("T");
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("Erro ao verificar Truncamento.") + QString::fromStdString(e.what()),
                       mtInformacao, mbOk);
    }
}

QString DataComBarras(const QString& ddmmyy)
{
    // Cuts by position without checking: "050324" becomes "05/03/24".
    return ddmmyy.left(2) + u'/' + ddmmyy.mid(2, 2) + u'/' + ddmmyy.mid(4, 2);
}

QString DataMovimentoOuHoje(const QString& data)
{
    // LeDataBr is called only for its exception; a readable date goes back exactly as it came.
    try {
        (void)LeDataBr(data);
        return data;
    } catch (const ErroConversao&) {
        return Relogio().Hoje().toString(QStringLiteral("dd/MM/yy"));
    }
}
