/*
 * Reads request fields by 1-based column and builds each mode's reply by writing fields the same
 * way. ModoPorNome turns a name into a mode, and RespostaDoModo combines that mode with the
 * request and one timestamp into Latin-1 bytes. Checking and replying are independent: a request
 * with faults still gets its mode's reply. Nothing is kept between calls.
 */
#include "standins/bureaucdl/BureauDemo.h"

#include "standins/bureaucdl/RespostasCDL.h"

namespace cdlsim {
namespace {

QString Coluna(const QString& linha, int inicio, int largura)
{
    // Column 46 is index 45. A column past the end of a short line gives an empty string, which
    // matches none of the values the checks accept, so it is reported as a fault.
    return linha.mid(inicio - 1, largura);
}

} // namespace

std::optional<Modo> ModoPorNome(const QString& nome)
{
    if (nome == QLatin1String("aceita"))
        return Modo::Aceita;
    if (nome == QLatin1String("recusa"))
        return Modo::Recusa;
    if (nome == QLatin1String("cala"))
        return Modo::Cala;
    return std::nullopt;
}

QStringList FalhasRequisicao(const QString& linha)
{
    QStringList erros;
    // A wrong length does not stop the other checks, so one call lists all the faults found.
    if (linha.size() != 264)
        erros << QStringLiteral("length %1, not 264").arg(linha.size());
    if (Coluna(linha, 1, 6) != QLatin1String("SPC100"))
        erros << QStringLiteral("columns 1-6: %1").arg(Coluna(linha, 1, 6));
    if (Coluna(linha, 7, 3) != QLatin1String("011"))
        erros << QStringLiteral("columns 7-9: %1").arg(Coluna(linha, 7, 3));
    if (!QStringList{"1", "2"}.contains(Coluna(linha, 46, 1)))
        erros << QStringLiteral("column 46: '%1'").arg(Coluna(linha, 46, 1));
    if (!QStringList{"C", "D", " "}.contains(Coluna(linha, 79, 1)))
        erros << QStringLiteral("column 79: '%1'").arg(Coluna(linha, 79, 1));
    if (!QStringList{"A", "S"}.contains(Coluna(linha, 213, 1)))
        erros << QStringLiteral("column 213: '%1'").arg(Coluna(linha, 213, 1));
    return erros;
}

QString SemSenha(const QString& linha)
{
    QString coberta = linha;
    // Columns 38-45 are indexes 37 to 44; the size test keeps a truncated request from being
    // indexed past its end.
    for (qsizetype i = 37; i < 45 && i < coberta.size(); ++i)
        coberta[i] = QLatin1Char('*');
    return coberta;
}

QByteArray RespostaDoModo(Modo modo, const QString& requisicao, const QDateTime& agora)
{
    if (modo == Modo::Cala)
        return {};
    // The issuer as the request names it: the reply's columns 46-60 are the request's.
    const QString pessoa = Coluna(requisicao, 46, 15);
    const QString data = agora.toString(QStringLiteral("ddMMyyyy"));
    const QString hora = agora.toString(QStringLiteral("HHmmss"));
    QString resposta;
    if (modo == Modo::Aceita) {
        resposta = RespostaAceita();
        // Replaces the template's person kind and document, 1 + 14 characters, with the request's
        // own.
        Escreve(resposta, 46, pessoa);
        Escreve(resposta, 321, QStringLiteral("00000000")); // no SPC record, no CCF cheque
        Escreve(resposta, 416, data);
        Escreve(resposta, 424, hora);
    } else {
        resposta = Cabecalho(
            {{77, "JOSE DA SILVA"}, {265, "SAO PAULO"}, {321, "0002"}, {325, "0001"}, {404, "123456789013"}}, "N");
        Escreve(resposta, 46, pessoa);
        Escreve(resposta, 416, data);
        Escreve(resposta, 424, hora);
        // A refusal's reason code, which has no text of its own: the restrictions speak.
        resposta += QStringLiteral("  00");
    }
    return resposta.toLatin1();
}

} // namespace cdlsim
