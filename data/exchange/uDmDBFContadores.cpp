// The counters ParamECF hands out: the TEF identification and the Farmácia Popular request
// code. A number handed out stays taken even when the transaction that asked for it is
// undone, as the SQL generators behave: an undo giving it out again would send the same
// identification to the TEF manager twice.
#include "data/exchange/uDmDBF.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "data/exchange/TabelaAberta.h"

namespace {

// A counter column holds text in some versions and a number in others.
QVariant ValorContador(TTabelaAberta& t, const QString& coluna, qint64 valor, int digitos)
{
    const dbf::EstruturaDbf& e = t.Tabela().estrutura();
    const int i = e.IndiceCampo(coluna);
    if (i >= 0 && e.campos[i].tipo == 'C')
        return digitos > 0 ? Funcoes()->FormataNumeroZeros(valor, digitos) : QString::number(valor);
    return double(valor);
}

} // namespace

qint64 TDmDBF::LeContador(const QString& coluna)
{
    TTabelaAberta& paramEcf = TabelaObrigatoria(QStringLiteral("ParamECF"));
    if (!paramEcf.Cursor().Primeiro())
        throw ErroBancoDados(QStringLiteral("ParamECF sem registro"));
    return paramEcf.Cursor().Valor(coluna).toString().trimmed().toLongLong();
}

qint64 TDmDBF::AvancaContador(const QString& coluna, int digitos)
{
    const qint64 proximo = LeContador(coluna) + 1;
    TTabelaAberta& paramEcf = TabelaObrigatoria(QStringLiteral("ParamECF"));
    AlteraSemJornal(paramEcf, {{coluna, ValorContador(paramEcf, coluna, proximo, digitos)}});
    return proximo;
}

void TDmDBF::GeraIdentificadorTef(QString& identificador)
{
    identificador = Funcoes()->FormataNumeroZeros(AvancaContador(QStringLiteral("NUMIDENTEF"), 10), 10);
}

int TDmDBF::GeraCodigoSolicitacao()
{
    return int(AvancaContador(QStringLiteral("NUMIDENFAR"), 0));
}

int TDmDBF::RetornaCodigoSolicitacao()
{
    const qint64 atual = LeContador(QStringLiteral("NUMIDENFAR"));
    return atual == 0 ? 1 : int(atual);
}
