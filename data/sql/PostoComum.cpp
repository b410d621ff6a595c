/*
 * Supplies the operator's identity, the current shift and the database error handling that reads
 * and writes share. The operator held by the till control gives the salesman code, which together
 * with the computer's clock selects the shift. Database errors either go on as ErroBancoDados,
 * when a cursor is opened, or end as a message and a false answer, when a write is run.
 */
#include "data/sql/PostoComum.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classOperador.h"
#include "data/firebird/ErroBanco.h"
#include "data/sql/kit/CursorConsulta.h"
#include "data/sql/uDmFireBird.h"

namespace sql {

namespace {

// Null before the till control exists or when it has no operator; the two functions below then
// answer an empty text.
const TOperador* Operador()
{
    return ControlePDV() ? ControlePDV()->GetOperador() : nullptr;
}

} // namespace

QString VendedorLogado()
{
    const TOperador* o = Operador();
    return o ? o->GetCodVendedor() : QString();
}

QString UsuarioLogado()
{
    const TOperador* o = Operador();
    return o ? o->GetNomeUsuario() : QString();
}

TurnoGravacao TurnoDaGravacao(TDmFireBird& dm)
{
    // Read once, so date and time belong to the same instant even around midnight.
    const QDateTime agora = Relogio().Agora();
    auto q = dm.CriaQuery(QStringLiteral(
        "select mvturno.controle, mvturno.codturno from mvturno where mvturno.codvendedor = :PCodVendedor "
        "and mvturno.dtmovimento = :PHoje and mvturno.hrabertura <= :PHora and mvturno.hrtermino >= :PHora"));
    q->DefineTexto(QStringLiteral("PCodVendedor"), VendedorLogado());
    q->DefineData(QStringLiteral("PHoje"), agora.date());
    q->DefineTexto(QStringLiteral("PHora"), agora.time().toString(QStringLiteral("hh:mm:ss")));
    q->Abre();
    if (q->Eof())
        return {};
    return {q->CampoPorNome(QStringLiteral("controle")).Texto(), q->CampoPorNome(QStringLiteral("codturno")).Texto()};
}

std::unique_ptr<TCursorLinhas> AbreCursor(std::unique_ptr<Consulta> q, const QString& prefixo)
{
    // The shared cursor opens the statement as it is made.
    try {
        // A failure while later rows are read happens outside this try and does not get the
        // prefix.
        return std::make_unique<CursorConsulta>(std::move(q));
    } catch (const ErroBanco& e) {
        throw ErroBancoDados(prefixo + e.mensagem(), e.CausaConhecida());
    }
}

bool GravaOuInforma(const QString& prefixo, const std::function<void()>& grava)
{
    // Only the two database errors are caught; anything else passes on to the caller.
    try {
        grava();
        return true;
    } catch (const ErroBanco& e) {
        MostraMensagem(prefixo + e.mensagem(), mtInformacao);
    } catch (const ErroBancoDados& e) {
        MostraMensagem(prefixo + e.Texto(), mtInformacao);
    }
    return false;
}

} // namespace sql
