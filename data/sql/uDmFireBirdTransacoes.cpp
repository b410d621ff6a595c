// The one transaction of the work connection that brackets a sale step. Only the step
// that started it ends it: a nested start is a level whose commit only closes the level,
// and a nested rollback undoes the whole unit, so the owner's commit then raises.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/PastaBloqueio.h"

namespace {

// "O Sistema Não conseguiu abrir a transação", then the item the item step is recording, as
// the operator counts them ("001" is the first), and the cause on a line of its own. A
// withdrawal, a cancellation or any other step records no item, so none is named.
QString FalhaAoAbrir(const QString& causa)
{
    QString texto = QStringLiteral("O Sistema Não conseguiu abrir a transação\n");
    const TControlePDV* controle = ControlePDV();
    if (controle && controle->GetGravandoItem())
        texto += QStringLiteral("durante a gravação do ítem:%1\n")
                     .arg(controle->GetIndiceItem() + 1, 3, 10, QLatin1Char('0'));
    return texto + causa;
}

} // namespace

void TDmFireBird::IniciaTransacao(int)
{
    // Refused before the step starts: a disk filled under the embedded engine's lock files
    // would end the till with a bus error in the middle of the sale.
    if (ConexaoTrabalho().Embutida())
        if (const QString falta = sql::FaltaEspacoBloqueio(); !falta.isEmpty())
            throw ErroBancoDados(FalhaAoAbrir(falta), true);
    try {
        ConexaoTrabalho().IniciaTransacao();
    } catch (const sql::ErroBanco& e) {
        sql::RegistraFalha(QStringLiteral("Falha ao abrir a transação"), e);
        // The cause on a line of its own (a lost connection, a file the system will not let
        // the engine write), then the engine's text: the operator then knows to wait for the
        // server, or whom to call, rather than retry at once.
        throw ErroBancoDados(FalhaAoAbrir(e.mensagem()), e.CausaConhecida());
    }
}

bool TDmFireBird::TransacaoAtiva() const
{
    return CnVorpane && CnVorpane->EmTransacao();
}

void TDmFireBird::ConfirmaTransacao(int)
{
    ConexaoTrabalho().ConfirmaTransacao();
}

void TDmFireBird::DesfazTransacao(int)
{
    if (CnVorpane)
        CnVorpane->DesfazTransacao();
}

void TDmFireBird::PreparaTransacao(int, const QString& descricao)
{
    ConexaoTrabalho().PreparaTransacao(descricao);
}

// A unit that joined the server's attachment (credits) left its part in limbo there too;
// a server out of reach keeps it for the next start.
int TDmFireBird::ResolveTransacoesPreparadas(const QString& descricao, bool confirma)
{
    int resolvidas = ConexaoTrabalho().ResolveTransacoesEmLimbo(descricao, confirma);
    if (!ServidorSeparado() || CnVorpaneServ == &ConexaoTrabalho())
        return resolvidas;
    if (!ServidorDisponivel())
        throw ErroBancoDados(QStringLiteral("O servidor não responde: a parte do cupom gravada nele fica pendente."));
    resolvidas += CnVorpaneServ->ResolveTransacoesEmLimbo(descricao, confirma);
    return resolvidas;
}

QStringList TDmFireBird::TransacoesEmLimbo()
{
    QStringList descricoes = ConexaoTrabalho().DescricoesEmLimbo();
    if (ServidorSeparado() && CnVorpaneServ != &ConexaoTrabalho() && ServidorDisponivel())
        descricoes += CnVorpaneServ->DescricoesEmLimbo();
    descricoes.removeDuplicates();
    return descricoes;
}

bool TDmFireBird::ConexaoPerdida() const
{
    return CnVorpane && !CnVorpane->Embutida() && !CnVorpane->Conectada();
}

// An attachment of its own, so the work connection (the user-interface thread's) is never
// touched from the probe's thread; the password travels only inside the probe.
std::function<bool()> TDmFireBird::SondaConexaoTrabalho()
{
    if (!CnVorpane || CnVorpane->Embutida())
        return {};
    return [p = ParametrosDe(*CnVorpane)] {
        try {
            const std::unique_ptr<TConexaoSql> sonda = TConexaoSql::Conecta(p);
            sql::Consulta(*sonda, QStringLiteral("select 1 from RDB$DATABASE")).Abre();
            return true;
        } catch (const sql::ErroBanco&) {
            return false;
        }
    };
}
