/*
 * Composes replies as fixed-width fields over blank strings. Escreve places each text by its
 * column; Cabecalho and the block builders apply it to strings of a set length, and RespostaAceita
 * appends two blocks to a header. A later write replaces an earlier one at the same columns.
 */
#include "standins/bureaucdl/RespostasCDL.h"

namespace cdlsim {

void Escreve(QString& linha, int coluna, const QString& texto)
{
    // Four characters at column 449 of a 450-character line need 452, so two blanks are added
    // first.
    if (linha.size() < coluna - 1 + texto.size())
        linha = linha.leftJustified(coluna - 1 + texto.size(), QLatin1Char(' '));
    linha.replace(coluna - 1, texto.size(), texto);
}

QString Cabecalho(std::initializer_list<std::pair<int, const char*>> campos, const char* status)
{
    QString c(450, QLatin1Char(' '));
    Escreve(c, 1, QStringLiteral("SPC100011"));
    Escreve(c, 430, QLatin1String(status));
    for (const auto& [coluna, texto] : campos)
        Escreve(c, coluna, QString::fromUtf8(texto));
    return c;
}

QString Bloco(const char* codigo, int tamanho)
{
    QString b(tamanho, QLatin1Char(' '));
    Escreve(b, 1, QLatin1String(codigo));
    return b;
}

QString BlocoGarantia(const char* flag, const char* motivo, const char* valor, const char* autorizacao)
{
    QString b = Bloco("98", 79);
    Escreve(b, 53, QLatin1String(flag));
    Escreve(b, 54, QLatin1String(motivo));
    Escreve(b, 56, QLatin1String(valor));
    Escreve(b, 68, QLatin1String(autorizacao));
    return b;
}

QString RespostaAceita()
{
    // The first block starts at column 451 and the guarantee block at 588, for 666 characters in
    // all.
    return Cabecalho({{46, "1"},
                      {47, "00012345678909"},
                      {77, "JOSE DA SILVA"},
                      {265, "SAO PAULO"},
                      {321, "0003"},
                      {404, "123456789012"},
                      {416, "14122026"},
                      {424, "093015"}})
           + Bloco("05", 137) + BlocoGarantia("S", "00");
}

} // namespace cdlsim
