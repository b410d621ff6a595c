/*
 * Carries a database failure as an exception and sorts it by its status codes. defineStatus stores
 * the vector and derives the category from it, antepoe puts a cause before the text, and detalhe
 * joins everything for RegistraFalha to log. mensagem_ and the base's what() hold the same text
 * and have to change together.
 */
#include "data/firebird/ErroBanco.h"

#include "core/config/LogPassos.h"

#include <QtCore/QDebug>
#include <algorithm>

#include <ibase.h>

namespace sql {

ErroBanco::ErroBanco(const QString& mensagem, CategoriaErro categoria)
    : ErroComCausa(mensagem.toStdString()), mensagem_(mensagem), categoria_(categoria)
{
}

// Starts from an empty message and lets antepoe fill it, so the cause becomes the whole text and
// CausaConhecida() answers true.
ErroBanco ErroBanco::PorCausa(const QString& causa, CategoriaErro categoria)
{
    ErroBanco erro(QString{}, categoria);
    erro.antepoe(causa);
    return erro;
}

void ErroBanco::defineSql(const QString& sql, const QString& parametros)
{
    sql_ = sql;
    parametros_ = parametros;
}

void ErroBanco::antepoe(const QString& frase)
{
    mensagem_ = frase + mensagem_;
    causaConhecida_ = true;
    // A runtime_error's text cannot be edited, so the base part is replaced by a new one; without
    // this what() would keep the old message.
    static_cast<std::runtime_error&>(*this) = std::runtime_error(mensagem_.toStdString());
}

void ErroBanco::defineStatus(QList<qint64> vetor, int sqlCode, const QString& sqlState)
{
    vetor_ = std::move(vetor);
    sqlCode_ = sqlCode;
    sqlState_ = sqlState;
    // A category already given by the caller wins; only Outra is refined from the codes.
    if (categoria_ == CategoriaErro::Outra)
        categoria_ = CategoriaDoVetor(vetor_);
}

QString ErroBanco::detalhe() const
{
    QStringList codigos;
    for (qint64 c : vetor_)
        codigos << QString::number(c);
    QString r = mensagem_;
    if (!sql_.isEmpty())
        r += QStringLiteral("\nSQL: ") + sql_;
    if (!parametros_.isEmpty())
        r += QStringLiteral("\nParâmetros: ") + parametros_;
    if (!vetor_.isEmpty())
        r += QStringLiteral("\nStatus: ") + codigos.join(u' ') + QStringLiteral(" SQLCODE ") + QString::number(sqlCode_)
             + QStringLiteral(" SQLSTATE ") + sqlState_;
    return r;
}

void RegistraFalha(const QString& contexto, const ErroBanco& erro)
{
    const QString texto = contexto + QStringLiteral(": ") + erro.detalhe();
    qWarning().noquote() << texto;
    EscreveLog(texto);
}

bool BancoDanificado(const ErroBanco& erro)
{
    static const QList<qint64> pagina = {isc_db_corrupt,      isc_badpagtyp,     isc_page_type_err,
                                         isc_bug_check,       isc_badpage,       isc_corrupt,
                                         isc_no_crypt_plugin, isc_decrypt_error, isc_metadata_corrupt};
    return std::any_of(pagina.cbegin(), pagina.cend(), [&](qint64 c) { return erro.vetorStatus().contains(c); });
}

QString FraseBancoDanificado(const QString& arquivo)
{
    return QStringLiteral("O arquivo do banco de dados %1 está danificado e precisa ser reparado.").arg(arquivo);
}

CategoriaErro CategoriaDoVetor(const QList<qint64>& vetor)
{
    static const QList<qint64> rede = {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                                       isc_conn_lost,     isc_att_shutdown, isc_shutdown};
    static const QList<qint64> duplicada = {isc_unique_key_violation, isc_no_dup};
    // The order of the tests is the ranking when several codes come together: a vector with
    // isc_lock_conflict and isc_deadlock answers TempoEsgotado, and one with isc_deadlock and
    // isc_no_dup answers ConflitoAtualizacao.
    for (qint64 c : vetor)
        if (rede.contains(c))
            return CategoriaErro::FalhaRede;
    if (vetor.contains(isc_lock_timeout) || vetor.contains(isc_lock_conflict))
        return CategoriaErro::TempoEsgotado;
    if (vetor.contains(isc_update_conflict) || vetor.contains(isc_deadlock))
        return CategoriaErro::ConflitoAtualizacao;
    for (qint64 c : vetor)
        if (duplicada.contains(c))
            return CategoriaErro::ChaveDuplicada;
    return CategoriaErro::Outra;
}

} // namespace sql
