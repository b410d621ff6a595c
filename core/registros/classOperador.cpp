/*
 * Decodes the operator's stored password and checks typed ones against it, with both sides in
 * upper case.
 */
#include "core/registros/classOperador.h"

#include "core/config/classFuncoesVorpane.h"

void TOperador::SetSenha(const QString& armazenada, const TFuncoesVorpane& funcoes)
{
    m_Senha = funcoes.DecodificaIni(armazenada, 8).trimmed();
}

bool TOperador::ConfereSenha(const QString& digitada) const
{
    return ComparaTempoConstante(digitada.toUpper(), GetSenha());
}

bool ComparaTempoConstante(const QString& a, const QString& b)
{
    const qsizetype tamanho = qMax(a.size(), b.size());
    // Starts from the length mismatch: missing characters count as 0 below, so a trailing null
    // character alone would otherwise go unnoticed.
    unsigned diferenca = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < tamanho; ++i) {
        const unsigned ca = i < a.size() ? a.at(i).unicode() : 0u;
        const unsigned cb = i < b.size() ? b.at(i).unicode() : 0u;
        diferenca |= ca ^ cb;
    }
    return diferenca == 0;
}
