/*
 * Runs SQL text with named parameters on the connection it was given, which it keeps by reference
 * and which must therefore outlive it. Both entry points build a fresh statement and pass through
 * Vincula before running it. Abre copies every row out, so its result does not depend on the
 * statement, which ends with the call.
 */
#include "data/sql/kit/ConsultaSqlFirebird.h"

#include "data/firebird/Consulta.h"

#include <QtCore/QDate>

namespace {

void Vincula(sql::Consulta& q, const QVariantMap& parametros)
{
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) {
        const QVariant& v = it.value();
        // Tested before the type, because a null QVariant can still carry one: a null QDate must
        // bind as NULL, not as a date.
        if (!v.isValid() || v.isNull()) {
            q.DefineNulo(it.key());
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::QDate:
            q.DefineData(it.key(), v.toDate());
            break;
        case QMetaType::QDateTime:
            q.DefineDataHora(it.key(), v.toDateTime());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            q.DefineDouble(it.key(), v.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            q.DefineInteiro(it.key(), v.toLongLong());
            break;
        // Whatever has no case above is bound as its text, so a bool arrives as "true" or "false".
        default:
            q.DefineTexto(it.key(), v.toString());
        }
    }
}

} // namespace

TLinhasSql TConsultaSqlFirebird::Abre(const QString& sql, const QVariantMap& parametros)
{
    sql::Consulta q(conexao_, sql);
    Vincula(q, parametros);
    q.Abre();
    TLinhasSql linhas;
    linhas.campos = q.Campos();
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        QVariantList linha;
        linha.reserve(linhas.campos.size());
        for (int i = 0; i < linhas.campos.size(); ++i)
            linha.append(q.CampoNaPosicao(i).Variante());
        linhas.linhas.append(linha);
    }
    return linhas;
}

int TConsultaSqlFirebird::Executa(const QString& sql, const QVariantMap& parametros)
{
    sql::Consulta q(conexao_, sql);
    Vincula(q, parametros);
    return q.Executa();
}

std::unique_ptr<IConsultaSql> CriaConsultaSqlFirebird(TConexaoSql& conexao)
{
    return std::make_unique<TConsultaSqlFirebird>(conexao);
}
