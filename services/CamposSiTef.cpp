/*
 * Carries data between the text buffers and numeric codes of CliSiTef and the fields of a TTef.
 * LeBuffer decodes a buffer into text, ArmazenaCampo files such a text under its field type, and
 * EscreveBuffer encodes an answer back into a buffer. The fields build up in the TTef over
 * successive calls, so their order matters for the network name and the receipt. The remaining
 * functions turn result codes and amounts into text.
 */
#include "services/CamposSiTef.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/interfaces/ClassTef.h"
#include "platform/CodePage.h"
#include "services/CliSiTef.h"

#include <QtCore/QDate>

#include <cstring>

namespace sitef {

namespace {

// One byte of the buffer is kept for the terminator, both when reading and when writing.
constexpr int kMaximoTexto = kTamanhoBufferSiTef - 1;

int Codigo(const QString& texto)
{
    // Text that is not a number counts as code 0, which both name lookups answer with their "not
    // defined" entry.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// 146 and 591 leave the amount as it was when the text is not a number.
void DefineValor(TTef& tef, const QString& texto, double divisor)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (ok)
        tef.Valor = v / divisor;
    else
        EscreveLog(QStringLiteral("Valor SiTef não numérico: ") + texto);
}

// "yyyymmddhhmmss"
void DefineDataHora(TTef& tef, const QString& texto)
{
    // Date and time are handled apart: a refused date leaves Data as it was while Hora is still
    // set. "20240131142530" gives 31 January 2024 and "14:25:30".
    const QDate data(texto.left(4).toInt(), texto.mid(4, 2).toInt(), texto.mid(6, 2).toInt());
    if (data.isValid())
        tef.Data = data;
    else
        EscreveLog(QStringLiteral("Data SiTef inválida: ") + texto);
    const QString hora = texto.mid(8, 6);
    tef.Hora = hora.left(2) + u':' + hora.mid(2, 2) + u':' + hora.mid(4, 2);
}

// The receipt grows by the buffer: the current lines, each ended, then the new text.
void AcrescentaComprovante(TTef& tef, const QString& texto)
{
    // Ending each stored line first makes the new text start on a line of its own. Lines A and B
    // plus "C\r\nD" become "A\r\nB\r\nC\r\nD", which splits into A, B, C, D; cutting at "\n" and
    // then dropping a final "\r" accepts both kinds of line end.
    QString todo;
    for (const QString& linha : tef.Comprovante)
        todo += linha + QStringLiteral("\r\n");
    todo += texto;
    QStringList linhas = todo.split(QStringLiteral("\n"));
    for (QString& l : linhas)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // A text that ends in a line break leaves one empty piece after the split. Only that one goes,
    // so blank lines inside the receipt stay.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    tef.Comprovante = linhas;
}

} // namespace

QString Restricoes(bool cheque)
{
    return cheque ? QStringLiteral("[15;20;25;31;32;33;34;35;36;40]") : QStringLiteral("[10;11;12;13;14]");
}

QString TextoValor(double valor)
{
    return QString::number(EmCentavos(valor));
}

QString MotivoConfiguracao(int resultado)
{
    switch (resultado) {
    case 1:
        return QStringLiteral("Endereço IP inválido ou não resolvido !");
    case 2:
        return QStringLiteral("Código da loja inválido !");
    case 3:
        return QStringLiteral("Código de terminal inválido !");
    case 6:
        return QStringLiteral("Erro na inicialização do TCP/IP !");
    case 7:
        return QStringLiteral("Falta de memória !");
    case 8:
        return QStringLiteral("Não encontrou a CliSiTef ou ela está com problemas !");
    case 10:
        return QStringLiteral("O PinPad não está devidamente configurado no arquivo CliSiTef.ini !");
    // Any other result, zero included, gives an empty text: the caller must supply its own
    // wording.
    default:
        return {};
    }
}

QString MotivoInicio(int resultado)
{
    // Positive results are all refusals, so the switch sees only zero and negatives; zero too
    // would get the default text.
    if (resultado > 0)
        return QStringLiteral("Negada pelo autorizador !");
    switch (resultado) {
    case -1:
        return QStringLiteral("Módulo não inicializado !");
    case -2:
        return QStringLiteral("Operação cancelada pelo operador !");
    case -3:
        return QStringLiteral("Fornecida uma modalidade inválida !");
    case -4:
        return QStringLiteral("Falta de memória para rodar a função !");
    case -5:
        return QStringLiteral("Sem comunicação com o SiTef !");
    default:
        return QStringLiteral("Erro detectado internamente na rotina !");
    }
}

QString NomeInstituicao(const QString& codigo)
{
    switch (Codigo(codigo)) {
    case 0:
        return QStringLiteral("Outra, não definida");
    case 1:
        return QStringLiteral("Tecban");
    case 4:
        return QStringLiteral("Visanet");
    case 5:
        return QStringLiteral("Redecard");
    default:
        return {};
    }
}

QString NomeBandeira(const QString& codigo)
{
    // The position is the code, so the null at 9 holds the place of a code without a name and
    // keeps Fininvest at 10. A code in that gap or outside the table gives an empty name.
    static const char* const nomes[] = {"Outro, não definido",
                                        "Visa",
                                        "Mastercard",
                                        "Diners",
                                        "American Express",
                                        "Sollo",
                                        "Sidecard (Redecard)",
                                        "Private Label (Redecard)",
                                        "Redeshop",
                                        nullptr,
                                        "Fininvest"};
    const int n = Codigo(codigo);
    if (n < 0 || n >= int(std::size(nomes)) || !nomes[n])
        return {};
    return QString::fromUtf8(nomes[n]);
}

void ArmazenaCampo(TTef& tef, int tipoCampo, const QString& buffer)
{
    switch (tipoCampo) {
    case 100:
    case 110:
        tef.TipoTransacao = buffer;
        break;
    case 101:
    case 111:
        tef.MensagemOperador = buffer;
        break;
    case 105:
        DefineDataHora(tef, buffer);
        break;
    case 112:
    case 121:
    case 122:
        // Receipt pieces are added to what Comprovante already holds; nothing here empties it
        // between transactions.
        AcrescentaComprovante(tef, buffer);
        break;
    case 120:
        tef.Autenticacao = buffer;
        break;
    case 131:
        tef.NomeRede = NomeInstituicao(buffer);
        break;
    case 132:
        // Appends to the name that 131 sets, so it must come after it: 131 with "5" and then 132
        // with "2" give "Redecard - Mastercard". In the opposite order 131 would overwrite the
        // brand.
        tef.NomeRede += QStringLiteral(" - ") + NomeBandeira(buffer);
        break;
    case 134:
        tef.NumeroDocumento = buffer;
        tef.Identificacao = buffer;
        break;
    case 146:
        DefineValor(tef, buffer, 1.0);
        break;
    case 590:
        tef.NomeRede = buffer;
        break;
    case 591:
        DefineValor(tef, buffer, 100.0);
        break;
    default:
        break;
    }
}

QString LeBuffer(const char* buffer)
{
    if (!buffer)
        return {};
    // The length stops at the terminator or at kMaximoTexto, whichever comes first, so a buffer
    // filled to the end is not read past it.
    return plataforma::DeCp1252(QByteArray(buffer, int(qstrnlen(buffer, size_t(kMaximoTexto)))));
}

void EscreveBuffer(char* buffer, const QString& resposta, int maximo)
{
    // A maximo of zero or less sets no limit of its own, leaving only the buffer's. With maximo 5,
    // "1234567" is written as "12345" and its terminator, six bytes in all.
    const QString texto = maximo > 0 ? resposta.left(maximo) : resposta;
    const QByteArray bytes = plataforma::ParaCp1252Substituindo(texto).left(kMaximoTexto);
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    buffer[bytes.size()] = '\0';
}

} // namespace sitef
