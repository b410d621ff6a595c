// Fuellings taken into a sale leave the table. Two tills can take the same pending
// fuelling: the one that deletes it second finds no row and must refuse, or the fuelling
// would be sold twice. The list goes as one unit, so a refusal leaves every listed
// fuelling pending.
#include "data/sql/uDmFireBird.h"

#include "core/config/Mensagem.h"
#include "core/registros/classAbastecimento.h"
#include "data/firebird/ErroBanco.h"

namespace {

const QString kSavepoint = QStringLiteral("EXCLUI_ABASTECIMENTO");

const QString kPelaChavePendente =
    QStringLiteral("DATA = :PData and HORA = :PHora and CODBICO = :PCodBico and (EMITIDO = 'N' or EMITIDO is null)");

void DefineChave(sql::Consulta& q, const TAbastecimento& a)
{
    q.DefineData(QStringLiteral("PData"), a.GetData().date());
    q.DefineTexto(QStringLiteral("PHora"), a.GetHora());
    q.DefineTexto(QStringLiteral("PCodBico"), a.GetCodBico());
}

bool AindaPendente(TDmFireBird& dm, const TAbastecimento& a)
{
    auto q = dm.CriaQuery(QStringLiteral("select count(*) as N from MVABAST where ") + kPelaChavePendente);
    DefineChave(*q, a);
    q->Abre();
    return q->CampoPorNome(QStringLiteral("N")).Int64() > 0;
}

// The reason the fuelling could not be deleted; empty when its one row went.
QString ExcluiUm(TDmFireBird& dm, const TAbastecimento& a)
{
    auto q =
        dm.CriaQuery(QStringLiteral("DELETE FROM MVABAST WHERE ") + kPelaChavePendente + QStringLiteral(" ROWS 1"));
    DefineChave(*q, a);
    int linhas = 0;
    try {
        linhas = q->Executa();
    } catch (const sql::ErroBanco& e) {
        // The other till deleting it at the same moment and committing first makes the
        // server refuse ours (an update conflict, or "cannot update erased record"): when
        // the row is gone that is the same refusal as finding it gone, told in the same
        // words; anything else stays the server's own error.
        bool pendente = true;
        try {
            pendente = AindaPendente(dm, a);
        } catch (const sql::ErroBanco&) {
        }
        if (pendente)
            throw;
    }
    if (linhas > 0)
        return {};
    return QStringLiteral("O abastecimento do bico %1, %2 às %3, já foi vendido ou excluído.")
        .arg(a.GetCodBico(), a.GetData().date().toString(QStringLiteral("dd/MM/yyyy")), a.GetHora());
}

QString ExcluiTodos(TDmFireBird& dm, const TColAbastecimento& lista)
{
    for (int i = 0; i < lista.Count(); ++i) {
        QString motivo = ExcluiUm(dm, *lista.GetItem(i));
        if (!motivo.isEmpty())
            return motivo;
    }
    return {};
}

} // namespace

// Inside the caller's transaction (the item step's) the list is a savepoint, so the
// caller's own writes stand or fall with the caller, and a refusal comes back as
// ErroBancoDados; without one it is a transaction of its own and the refusal is shown.
bool TDmFireBird::ExcluiAbastecimento(const TColAbastecimento& abastecimentos)
{
    TConexaoSql& con = ConexaoTrabalho();
    const bool propria = !con.EmTransacao();
    QString motivo;
    try {
        if (propria)
            con.IniciaTransacao();
        else
            con.ExecutaDireto(QStringLiteral("SAVEPOINT ") + kSavepoint);
        motivo = ExcluiTodos(*this, abastecimentos);
        if (motivo.isEmpty()) {
            if (propria)
                con.ConfirmaTransacao();
            else
                con.ExecutaDireto(QStringLiteral("RELEASE SAVEPOINT ") + kSavepoint);
            return true;
        }
    } catch (const sql::ErroBanco& e) {
        motivo = e.mensagem();
    }
    try {
        if (propria)
            con.DesfazTransacao();
        else
            con.ExecutaDireto(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kSavepoint);
    } catch (const sql::ErroBanco& e) {
        motivo += QLatin1Char('\n') + e.mensagem();
    }
    const QString texto = QStringLiteral("Erro ao tentar deletar o abastecimento vendido Registros. ") + motivo;
    // No message waits inside the caller's transaction: the caller rolls back, then tells it.
    if (!propria)
        throw ErroBancoDados(texto);
    MostraMensagem(texto, mtInformacao);
    return false;
}
