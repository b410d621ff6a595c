/*
 * Cuts a cheque's bank, branch, number and account out of the typed CMC7 line by fixed columns,
 * and lets a bank's own layout place the account elsewhere. Le yields the adjusted line that the
 * other functions take. Ajusta and ContaNaJanela move and show an account window, and
 * LeiauteDaConta turns the chosen account back into a layout that ContaDoLeiaute can apply.
 */
#include "services/LeituraCmc7.h"

#include "core/registros/classConfLeitor.h"

#include <QtCore/QRegularExpression>

namespace cmc7 {
namespace {

QString Trecho(const QString& texto, int inicio, int tamanho)
{
    // Columns count from 1; a piece running past the end comes back shorter, or empty.
    return texto.mid(inicio - 1, tamanho);
}

bool SoDigitos(const QString& texto)
{
    static const QRegularExpression digitos(QStringLiteral("\\A[0-9]+\\z"));
    return digitos.match(texto).hasMatch();
}

} // namespace

TResultado Le(const QString& texto)
{
    TResultado r;
    if (texto.size() < kTamanhoMinimo)
        return r;
    QString linha = texto;
    if (linha.contains(QLatin1String("..")))
        linha.remove(0, 1);
    TLeitura& l = r.leitura;
    l.linha = linha;
    l.banco = Trecho(linha, 2, 3).rightJustified(4, QLatin1Char('0'));
    l.agencia = Trecho(linha, 5, 4).rightJustified(4, QLatin1Char('0'));
    l.numero = Trecho(linha, 14, 6);
    l.conta = Trecho(linha, kInicioConta, kTamanhoConta);
    // The length is tested again because dropping the prefix character can leave 33 of 34. The
    // bank is tested on the raw columns, since the padded copy would hide missing digits.
    const bool inteira = linha.size() >= kTamanhoMinimo && SoDigitos(Trecho(linha, 2, 3))
                         && SoDigitos(Trecho(linha, 5, 4)) && SoDigitos(l.numero);
    r.situacao = inteira ? Situacao::Lida : Situacao::Danificada;
    return r;
}

QString ContaDoLeiaute(const QString& linha, const TConfLeitor& leiaute)
{
    bool okInicio = false;
    bool okTamanho = false;
    const int inicio = leiaute.GetInicioConta().trimmed().toInt(&okInicio);
    const int tamanho = leiaute.GetNumDigConta().trimmed().toInt(&okTamanho);
    if (!okInicio || !okTamanho || inicio < 1 || tamanho < 1)
        return {};
    return Trecho(linha, inicio, tamanho);
}

QChar NaoDigito(const QString& conta)
{
    for (const QChar c : conta) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return c;
    }
    return {};
}

// The left buttons change start and length in opposite directions, so the right edge stays put: 22
// and 13 become 23 and 12, both ending at column 34.
TJanelaConta Ajusta(TJanelaConta j, Botao botao)
{
    switch (botao) {
    case Botao::MenosE:
        ++j.inicio;
        --j.tamanho;
        break;
    case Botao::MaisE:
        --j.inicio;
        ++j.tamanho;
        break;
    case Botao::MenosD:
        --j.tamanho;
        break;
    case Botao::MaisD:
        ++j.tamanho;
        break;
    }
    return j;
}

QString ContaNaJanela(const QString& linha, const TJanelaConta& j, Botao ultimo)
{
    const bool esquerda = ultimo == Botao::MenosE || ultimo == Botao::MaisE;
    const int tamanho = esquerda && j.tamanho == 0 ? 15 : j.tamanho;
    if (tamanho <= 0)
        return {};
    // A start below 1 is raised to 1, as mid would otherwise shorten the piece.
    return Trecho(linha, std::max(j.inicio, 1), tamanho);
}

TConfLeitor LeiauteDaConta(const QString& banco, const QString& linha, const QString& conta)
{
    const QString procurada = conta.trimmed();
    TConfLeitor leiaute;
    leiaute.SetBanco(banco);
    leiaute.SetNumDigConta(QString::number(procurada.size()));
    // Searches from the right: 13 digits in a 34-character line start at column 22. An account
    // longer than the line gives no pass at all.
    for (int coluna = linha.size() - procurada.size() + 1; coluna >= 1 && !procurada.isEmpty(); --coluna) {
        if (Trecho(linha, coluna, procurada.size()) == procurada) {
            leiaute.SetInicioConta(QString::number(coluna));
            break;
        }
    }
    return leiaute;
}

} // namespace cmc7
