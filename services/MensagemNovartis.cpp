/*
 * Keeps a message as an ordered field list and converts it to and from the length-prefixed text. A
 * request starts in InicioMensagem, grows through Adiciona and is written by TextoRequisicao;
 * LeTextoRetorno rebuilds the same kind of list from a reply. Lookups scan from the front, and the
 * small formatters below prepare codes and values for the fields.
 */
#include "services/MensagemNovartis.h"

#include "core/config/FuncoesNumeros.h"

#include <cmath>

int TDadosMensagem::LocalizaCampo(const QString& codigo) const
{
    for (size_t i = 0; i < campos_.size(); ++i) {
        if (campos_[i].Codigo == codigo)
            return int(i);
    }
    return -1;
}

void TDadosMensagem::RemoveCampo(const QString& codigo)
{
    // Erasing shifts later fields down, so an index obtained earlier no longer holds. A second
    // field with the same code stays and becomes the one found.
    if (const int i = LocalizaCampo(codigo); i >= 0)
        campos_.erase(campos_.begin() + i);
}

QString TDadosMensagem::Valor(const QString& codigo) const
{
    const int i = LocalizaCampo(codigo);
    return i < 0 ? QString() : campos_[size_t(i)].Valor;
}

void TDadosMensagem::DefineValor(const QString& codigo, const QString& valor)
{
    if (const int i = LocalizaCampo(codigo); i >= 0)
        campos_[size_t(i)].Valor = valor;
    else
        Adiciona(codigo, valor);
}

TDadosMensagem InicioMensagem(const char* tipo, const char* processamento, const QString& identificacao,
                              const QString& operadora)
{
    TDadosMensagem r;
    r.Adiciona(QStringLiteral("000-000"), QString::fromLatin1(tipo));
    r.Adiciona(QStringLiteral("011-000"), QString::fromLatin1(processamento));
    r.Adiciona(QStringLiteral("001-000"), identificacao);
    r.Adiciona(QStringLiteral("040-000"), operadora);
    return r;
}

QString TextoRequisicao(const TDadosMensagem& requisicao)
{
    QString campos;
    for (int i = 0; i < requisicao.Count(); ++i) {
        const TDadoMensagem& c = requisicao.Item(i);
        if (!c.Valor.trimmed().isEmpty())
            campos += c.Codigo + QStringLiteral(" = ") + c.Valor + QLatin1Char(';');
    }
    // The prefix counts the fields only, not itself: "000-000 = 0100;" has 15 characters and goes
    // out as "0015000-000 = 0100;".
    return QStringLiteral("%1").arg(campos.size(), 4, 10, QLatin1Char('0')) + campos;
}

std::optional<TDadosMensagem> LeTextoRetorno(const QString& texto)
{
    const QString prefixo = texto.left(4);
    bool ok = prefixo.size() == 4;
    // isDigit also accepts digits of other scripts, hence the ASCII limit.
    for (const QChar c : prefixo)
        ok = ok && c.isDigit() && c.unicode() < 128;
    const int tamanho = ok ? prefixo.toInt() : -1;
    if (!ok || 4 + tamanho > texto.size())
        return std::nullopt;
    TDadosMensagem retorno;
    QString resto = texto.mid(4, tamanho);
    for (int fim = resto.indexOf(u';'); fim >= 0; fim = resto.indexOf(u';')) {
        const QString campo = resto.left(fim);
        // Trimming drops blanks or line breaks between fields, so the next code starts at its
        // first character.
        resto = resto.mid(fim + 1).trimmed();
        const int igual = campo.indexOf(u'=');
        if (campo.isEmpty() || igual < 0)
            continue;
        // The code is the first 7 characters and the value's length is the piece less 8, for code
        // and "=": "012-000=123456" has 14 characters and leaves 6 for the value. The qMax keeps a
        // short piece from giving a negative length, which mid would take as "to the end".
        retorno.Adiciona(campo.left(7), campo.mid(igual + 1, qMax(0, int(campo.size()) - 8)));
    }
    return retorno;
}

QString NumeroItem(int n)
{
    return (n <= 9 ? QStringLiteral("00") : QStringLiteral("0")) + QString::number(n);
}

QString CodigoItem(const char* campo, int n)
{
    return QString::fromLatin1(campo) + QLatin1Char('-') + NumeroItem(n);
}

QString ValorCentavos(double valor)
{
    return QString::number(EmCentavos(valor));
}

QString QuantidadeInteira(double quantidade)
{
    // nearbyint follows the default rounding mode, which rounds halves to even
    return QString::number(qint64(std::nearbyint(quantidade)));
}

QString Preenche(const QString& texto, int largura)
{
    // Text longer than the width loses its end, so the result has exactly that many characters.
    return texto.left(largura).leftJustified(largura, u' ');
}
