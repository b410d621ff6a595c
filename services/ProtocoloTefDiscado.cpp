/*
 * Turns request data into the text of a TEF file and reads a manager's reply back, by free
 * functions that keep no state between calls. Requests pass through Monta; a reply is split by
 * Linhas, each line is classified by NumeroCampo, and LeResposta hands the plain fields to LeCampo
 * while it treats the receipt block itself. LeResposta does not demand the closing 999 line, so
 * ArquivoInteiro has to be asked first. RequisicaoConfirmacao works on the raw reply text, not on
 * a TResposta, because it sends lines back as they came.
 */
#include "services/ProtocoloTefDiscado.h"

#include "core/config/FuncoesNumeros.h"

#include <QtCore/QList>
#include <QtCore/QPair>

namespace tefdiscado {

namespace {

const QString kFimLinha = QStringLiteral("\r\n");

using Campos = QList<QPair<const char*, QString>>;

// Values are written as given, and an empty one still gets its line, "035-000 = " with nothing
// after it. The callers trim the texts they pass where blanks must not travel.
QString Monta(const char* operacao, const Campos& campos)
{
    QString texto = QStringLiteral("000-000 = ") + QLatin1String(operacao) + kFimLinha;
    for (const auto& [campo, valor] : campos)
        texto += QLatin1String(campo) + QStringLiteral(" = ") + valor + kFimLinha;
    return texto + QStringLiteral("999-999 = 0") + kFimLinha;
}

QString Centavos(double valor)
{
    return QString::number(EmCentavos(valor));
}

// Lines of a file without their CR; a last line end leaves no empty line behind.
QStringList Linhas(const QString& texto)
{
    // An empty text splits into one empty line, which is then dropped, so it yields an empty list.
    // Only one trailing empty line goes: a blank line before the last line end stays in the list.
    QStringList linhas = texto.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return linhas;
}

// Accepts only "0" to "9"; a sign, a blank or an empty text fails, so what passes can be read as a
// plain unsigned number.
bool Digitos(QStringView texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The field number of a line ("001"), or empty for a line that is not "NNN-NNN = value".
QString NumeroCampo(const QString& linha)
{
    // The size test comes first because the tests after it index up to character 9. "010-000 = "
    // with an empty value has exactly 10 characters and still counts as a field.
    if (linha.size() < 10 || !Digitos(QStringView(linha).left(3)) || linha.at(3) != QLatin1Char('-')
        || QStringView(linha).mid(7, 3) != QLatin1String(" = "))
        return {};
    return linha.left(3);
}

std::optional<qint64> Inteiro64(const QString& texto)
{
    // A minus sign is accepted here, so a caller that needs a count has to refuse negatives
    // itself. Empty text gives no number.
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// A receipt line: the value as it stands, or the text between its surrounding quotes.
QString LinhaComprovante(const QString& linha)
{
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    const QString aparado = linha.trimmed();
    // Without a closing quote the untrimmed line is used, so trailing blanks of the receipt
    // survive.
    if (!aparado.endsWith(QLatin1Char('"')))
        return linha.mid(igual + 2);
    // Skips the "=", the blank and the opening quote. In 029-001 = "ABC" the "=" is at 8, the text
    // starts at 11, and 15 - 1 - 11 leaves the 3 characters of ABC. A line that ends at its
    // opening quote gives an empty text.
    const qsizetype inicio = aparado.indexOf(QLatin1Char('=')) + 3;
    return inicio < aparado.size() ? aparado.mid(inicio, aparado.size() - 1 - inicio) : QString();
}

// Matches the whole "NNN-NNN", so another subfield, such as 010-001, is ignored without a warning.
void LeCampo(const QString& campo, const QString& valor, const QDate& hoje, TResposta& r)
{
    if (campo == QLatin1String("002-000")) {
        r.cupom = valor;
    } else if (campo == QLatin1String("003-000")) {
        // The leading "0" lets an empty value read as zero without a warning, and makes a signed
        // one fail: "-5" becomes "0-5". "1234" gives 12.34.
        const std::optional<qint64> centavos = Inteiro64(QStringLiteral("0") + valor.trimmed());
        r.valor = centavos ? static_cast<double>(*centavos) / 100.0 : 0.0;
        if (!centavos)
            r.avisos << QStringLiteral("Valor não numérico no campo 003-000: ") + valor;
    } else if (campo == QLatin1String("009-000")) {
        bool ok = false;
        // A failed conversion leaves 0 in status, so 9 is put back: an unreadable status must look
        // like a missing one, not like a 0 sent by the manager.
        r.status = valor.trimmed().toInt(&ok);
        if (!ok)
            r.status = 9;
    } else if (campo == QLatin1String("010-000")) {
        r.rede = valor;
    } else if (campo == QLatin1String("011-000")) {
        r.tipoTransacao = valor;
    } else if (campo == QLatin1String("012-000")) {
        r.documento = valor;
    } else if (campo == QLatin1String("022-000")) {
        const QDate d = QDate::fromString(valor.left(8), QStringLiteral("ddMMyyyy"));
        r.data = d.isValid() && valor.size() >= 8 ? d : hoje;
    } else if (campo == QLatin1String("023-000")) {
        if (valor.size() >= 6 && Digitos(QStringView(valor).left(6))) {
            // "101530" becomes "10:15:30". Anything beyond the sixth digit stays at the end.
            r.hora = valor.left(2) + QLatin1Char(':') + valor.mid(2, 2) + QLatin1Char(':') + valor.mid(4);
        } else {
            r.hora = valor;
            r.avisos << QStringLiteral("Hora inválida no campo 023-000: ") + valor;
        }
    } else if (campo == QLatin1String("027-000")) {
        r.finalizacao = valor;
    } else if (campo == QLatin1String("030-000")) {
        r.mensagem = valor;
    }
}

} // namespace

std::optional<QString> IdentificacaoSeguinte(const QString& identificacao)
{
    const QString t = identificacao.trimmed();
    // Eighteen digits at most, so that neither the conversion nor the added one can overflow 64
    // bits. "123" gives "0000000124"; a number longer than 10 digits is not cut.
    if (!Digitos(t) || t.size() > 18)
        return std::nullopt;
    const qint64 seguinte = t.toLongLong() + 1;
    return QString::number(seguinte).rightJustified(10, QLatin1Char('0'));
}

QString RequisicaoAtv(const QTime& hora)
{
    return Monta("ATV", {{"001-000", hora.toString(QStringLiteral("hhmmss"))}});
}

QString RequisicaoCrt(const QString& identificacao, const QString& cupom, double valor)
{
    // Below one real the amount keeps three digits ("050"), as the managers expect.
    const QString centavos = Centavos(valor);
    // 0.05 is "5" in cents and goes as "005"; from 1.00 on the text already has three digits. The
    // other requests send the cents without this filling.
    const QString valorTexto = valor >= 1 ? centavos : centavos.rightJustified(3, QLatin1Char('0'));
    return Monta("CRT", {{"001-000", identificacao.trimmed()}, {"002-000", cupom.trimmed()}, {"003-000", valorTexto}});
}

QString RequisicaoChq(const QString& identificacao, const QString& cupom, double valor, const TDadosCheque& c)
{
    // The bank code loses its first character and keeps the next three, "0123" going as "123". A
    // null date leaves 008-000 empty.
    return Monta("CHQ", {{"001-000", identificacao.trimmed()},
                         {"002-000", cupom.trimmed()},
                         {"003-000", Centavos(valor)},
                         {"006-000", c.tipoPessoa.trimmed()},
                         {"007-000", c.cpfCnpj.trimmed()},
                         {"008-000", c.data.toString(QStringLiteral("ddMMyyyy"))},
                         {"033-000", c.banco.trimmed().mid(1, 3)},
                         {"034-000", c.agencia.trimmed()},
                         {"035-000", c.digAgencia.trimmed()},
                         {"036-000", c.conta.trimmed()},
                         {"037-000", c.digConta.trimmed()},
                         {"038-000", c.numero.trimmed()},
                         {"039-000", c.digNumero.trimmed()}});
}

std::optional<QString> RequisicaoCnc(const QString& identificacao, double valor, const QString& rede,
                                     const QString& documento, const QDate& data, const QString& hora)
{
    // The cancellation carries the number after the one it is given, so a text that cannot be
    // incremented stops the request before anything is built.
    const std::optional<QString> seguinte = IdentificacaoSeguinte(identificacao);
    if (!seguinte)
        return std::nullopt;
    return Monta("CNC", {{"001-000", *seguinte},
                         {"003-000", Centavos(valor)},
                         {"010-000", rede.trimmed()},
                         {"012-000", documento.trimmed()},
                         {"022-000", data.toString(QStringLiteral("ddMMyyyy"))},
                         {"023-000", hora}});
}

QString RequisicaoAdm(const QString& identificacao)
{
    return Monta("ADM", {{"001-000", identificacao.trimmed()}});
}

QString RequisicaoPag(const QString& identificacao)
{
    return Monta("PAG", {{"001-000", identificacao.trimmed()}});
}

bool ArquivoInteiro(const QString& texto)
{
    const QStringList linhas = Linhas(texto);
    // The last line must have the full field shape, so a "999-9" cut off in the middle of writing
    // is not taken as the end.
    return !linhas.isEmpty() && NumeroCampo(linhas.last()) == QLatin1String("999");
}

TResposta LeResposta(const QString& texto, const QDate& hoje)
{
    TResposta r;
    const QStringList linhas = Linhas(texto);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas.at(i);
        // Kept before any check, so linhasLidas also holds the unreadable lines and the 999 line.
        // Lines after the 999 are neither read nor kept.
        r.linhasLidas << linha;
        const QString numero = NumeroCampo(linha);
        if (numero.isEmpty()) {
            r.avisos << QStringLiteral("Linha TEF ilegível: ") + linha;
            continue;
        }
        const QString valor = linha.mid(10);
        if (numero == QLatin1String("999"))
            break;
        if (numero == QLatin1String("001")) {
            r.temIdentificacao = true;
            r.identificacao = valor.trimmed();
        } else if (numero == QLatin1String("028")) {
            const std::optional<qint64> quantas = Inteiro64(valor);
            // With no usable count the 029 lines that follow are read as ordinary fields, which
            // LeCampo ignores, so the receipt stays empty.
            if (!quantas || *quantas < 0) {
                r.avisos << QStringLiteral("Quantidade de linhas inválida no campo 028: ") + valor;
                continue;
            }
            // The count is held to the lines that exist, so a file shorter than announced still
            // gives the receipt lines it has.
            const qsizetype ate = std::min<qsizetype>(linhas.size() - 1, i + *quantas);
            if (i + *quantas > linhas.size() - 1)
                r.avisos << QStringLiteral("O campo 028 conta além do fim do arquivo: ") + valor;
            for (++i; i <= ate; ++i) {
                r.linhasLidas << linhas.at(i);
                if (linhas.at(i).startsWith(QLatin1String("029")))
                    r.comprovante << LinhaComprovante(linhas.at(i));
            }
            // The inner loop stops one past the block (9 in that example); stepping back lets the
            // outer loop's increment land on the first line after it. A count of 0 works the same
            // way.
            --i;
        } else {
            LeCampo(linha.left(7), valor, hoje, r);
        }
    }
    return r;
}

bool MesmaIdentificacao(const QString& pedida, const TResposta& resposta)
{
    if (pedida.trimmed().isEmpty())
        return true;
    if (!resposta.temIdentificacao)
        return false;
    const std::optional<qint64> a = Inteiro64(pedida);
    const std::optional<qint64> b = Inteiro64(resposta.identificacao);
    // Both must have been read as numbers: two unreadable identifications do not match each other,
    // even when their texts are equal.
    return a && b && *a == *b;
}

// Walks the kept reply once, gathering the lines to return in campos and the closing line apart in
// fim, so that it ends the text wherever it stood.
std::optional<QString> RequisicaoConfirmacao(const QString& resposta, bool desfaz)
{
    QString campos;
    QString fim;
    bool temIdentificacao = false;
    for (const QString& linha : Linhas(resposta)) {
        const QString numero = linha.left(3);
        if (numero == QLatin1String("001")) {
            const std::optional<QString> seguinte = IdentificacaoSeguinte(linha.mid(10, 21));
            if (!seguinte)
                return std::nullopt;
            campos += QStringLiteral("001-000 = ") + *seguinte + kFimLinha;
            temIdentificacao = true;
        } else if ((numero == QLatin1String("002") && !desfaz) || numero == QLatin1String("010")
                   || numero == QLatin1String("012") || numero == QLatin1String("027")) {
            // Copied unchanged, since the manager must recognise its own network, document and
            // finalisation values.
            campos += linha + kFimLinha;
        } else if (numero == QLatin1String("028") && desfaz) {
            // A transaction that printed nothing has nothing for the manager to undo.
            const std::optional<qint64> quantas = Inteiro64(linha.mid(10));
            // Only a readable 0 stops the undo; a missing or unreadable 028 lets it go ahead.
            if (quantas && *quantas == 0)
                return std::nullopt;
        } else if (numero == QLatin1String("999")) {
            fim = linha;
        }
    }
    if (!temIdentificacao)
        return std::nullopt;
    return QStringLiteral("000-000 = ") + (desfaz ? QStringLiteral("NCN") : QStringLiteral("CNF")) + kFimLinha + campos
           + fim;
}

} // namespace tefdiscado
