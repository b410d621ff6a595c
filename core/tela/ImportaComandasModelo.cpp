/*
 * Collects open comandas in memory and, on confirmation, turns them into one fiscal coupon.
 * AdicionaComanda looks each one up in the database and copies it into a row, so the list does not
 * follow later changes there. Confirma then works in a fixed order: open the coupon, close the
 * comandas in a transaction, fetch their items.
 */
#include "core/tela/ImportaComandasModelo.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classComanda.h"

#include <algorithm>
#include <exception>

namespace {

TLinhaComanda Linha(const TComanda& c)
{
    TLinhaComanda l;
    l.codEmpresa = c.GetCodEmpresa();
    // A code that is not a number becomes 0, and this number is what the duplicate check and the
    // closing use.
    l.codVenda = c.GetCodVenda().trimmed().toInt();
    l.referencia = c.GetReferencia();
    l.dtVenda = c.GetDataVenda();
    l.fechamento = c.GetSituacaoFechamento();
    l.dtHoraIni = c.GetHoraInicio();
    l.dtHoraFim = c.GetHoraFim();
    l.numCupom = c.GetNumCupom();
    l.vrTotComanda = c.GetTotal();
    return l;
}

// Closes the comandas in one transaction; on failure rolls back and shows why.
bool FechaComandas(const QList<int>& codigos)
{
    TDmPdvFisc& dm = *DmPdvFisc();
    try {
        dm.IniciaTransacao(1);
        dm.FechaComandas(codigos);
        dm.ConfirmaTransacao(1);
        return true;
    } catch (const std::exception& e) {
        // A rollback that fails as well is swallowed, so the operator still sees the error that
        // caused it.
        try {
            dm.DesfazTransacao(1);
        } catch (...) {
        }
        MostraMensagem(QStringLiteral("Erro ao atualizar comandas\rMotivo:") + TextoExcecao(e), mtErro);
        return false;
    }
}

} // namespace

QString TImportaComandasModelo::FormataValor(double valor)
{
    return FormataMascaraBr(QStringLiteral("#,##0.00"), valor);
}

bool TImportaComandasModelo::AdicionaComanda(const QString& referencia)
{
    const std::unique_ptr<TComanda> comanda = DmPdvFisc()->BuscaComanda(referencia);
    if (!comanda) {
        MostraMensagem(QStringLiteral("Não existe venda em aberto para a comanda ") + referencia + QLatin1Char('.'),
                       mtAlerta);
        // True although nothing was added: the reference box keeps its text only on false.
        return true;
    }
    const TLinhaComanda linha = Linha(*comanda);
    // Compares the sale code, not the typed reference, so one sale cannot be listed twice under
    // two references.
    const bool repetida = std::any_of(linhas_.begin(), linhas_.end(),
                                      [&](const TLinhaComanda& l) { return l.codVenda == linha.codVenda; });
    if (repetida) {
        MostraMensagem(QStringLiteral("A Comanda ") + referencia + QStringLiteral(" já está adicionada."), mtAlerta);
        return false;
    }
    linhas_ << linha;
    return true;
}

bool TImportaComandasModelo::ExcluiComanda(int linha)
{
    if (linhas_.isEmpty()) {
        MostraMensagem(QStringLiteral("Não existe item a ser excluído!"), mtAlerta);
        return false;
    }
    // An index outside the list, such as -1, removes nothing and still returns true.
    if (linha >= 0 && linha < linhas_.size())
        linhas_.removeAt(linha);
    return true;
}

bool TImportaComandasModelo::Confirma()
{
    // The printer goes first: if it refuses, no comanda has been closed yet.
    if (!ImpressoraFiscal()->AbreCupom(QString())) {
        MostraMensagem(QStringLiteral("Não foi Possível abrir o cumpom."), mtAlerta);
        return false;
    }
    QList<int> codigos;
    for (const TLinhaComanda& l : linhas_)
        codigos << l.codVenda;
    // Set before the database work because the printer already holds an open coupon, which stays
    // true even if closing the comandas fails.
    ControlePDV()->SetCupomAberto(true);
    if (!FechaComandas(codigos))
        return false; // the coupon stays open and empty until items come or it is cancelled
    DmPdvFisc()->BuscaItensComandas(codigos);
    return true;
}
