/*
 * Holds the text rules behind the SiTef entry dialogs: titles, echoes, amounts, the supervisor
 * password and the cheque answer. The password read from the ini file goes to the comparison as
 * the stored side, and the comparison's outcome selects the line to show. Cheque fields are first
 * padded one by one and then joined into a single answer.
 */
#include "services/SolicitacaoTef.h"

#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QByteArray>

namespace sitef {

QString Solicitacao::Titulo() const
{
    return titulo.isEmpty() ? QStringLiteral("TEF DEDICADO") : titulo;
}

QString Solicitacao::Eco(const QString& texto) const
{
    return tipoCampo == kTipoSenhaSupervisor ? QString(texto.size(), u'*') : texto;
}

QString Solicitacao::TextoValor(double valor)
{
    return QString::number(valor, 'f', 2).replace(u'.', u',');
}

QString Solicitacao::TextoValorDigitado(const QString& digitos)
{
    // "1234" becomes 1234 / 100.0 = 12.34 and then "12,34"; empty or non-numeric text converts to
    // 0 and gives "0,00".
    return TextoValor(digitos.toLongLong() / 100.0);
}

Senha ConfereSenhaSupervisor(const QString& digitada, const QString& guardada)
{
    // Tested before comparing, since an empty typed text would otherwise match an empty stored
    // one.
    if (guardada.isEmpty())
        return Senha::NaoCadastrada;
    const QByteArray a = digitada.toUtf8();
    const QByteArray b = guardada.toUtf8();
    // Every byte of the longer text is looked at whatever the outcome.
    unsigned diferenca = unsigned(a.size() ^ b.size());
    // The shorter text counts as zeros past its end; for "12" and "123" the lengths alone already
    // give 2 ^ 3 = 1, so a prefix never matches.
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        diferenca |= unsigned(uchar(i < a.size() ? a[i] : 0) ^ uchar(i < b.size() ? b[i] : 0));
    return diferenca == 0 ? Senha::Confere : Senha::Invalida;
}

QString TextoSenha(Senha resultado)
{
    switch (resultado) {
    case Senha::NaoCadastrada:
        return QStringLiteral("\rSenha do supervisor não cadastrada !\rVerificar cadastro na configuração do ECF");
    case Senha::Invalida:
        return QStringLiteral("\rSenha do supervisor inválida !\rTente novamente");
    case Senha::Confere:
        break;
    }
    return {};
}

QString SenhaSupervisorGuardada()
{
    return plataforma::WinIniFile(plataforma::CaminhoBase(QStringLiteral("VorpaneTEF.Ini")))
        .ReadString(QStringLiteral("TEF_DEDICADO"), QStringLiteral("SENHASUPERVISOR"));
}

const CampoCheque kCamposCheque[8] = {{"Compensacao", 3},    {"Banco", 3}, {"Agencia", 4},      {"C1", 1},
                                      {"ContaCorrente", 10}, {"C2", 1},    {"NumeroCheque", 6}, {"C3", 1}};

QString PreencheCampoCheque(const QString& texto, int largura)
{
    // "12" at width 4 gives "0012" and a blank field gives all zeros; text longer than the width
    // is not cut.
    return texto.trimmed().rightJustified(largura, u'0');
}

QString RespostaCheque(const QStringList& campos)
{
    // No separator is added, so a field is recognised by position alone: at full width the eight
    // take 3+3+4+1+10+1+6+1 = 29 characters after "0:".
    return QStringLiteral("0:") + campos.join(QString());
}

} // namespace sitef
