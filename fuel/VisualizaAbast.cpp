/*
 * Presents the shared selection as formatted grid rows and changes it from there. Linhas() and
 * Remove() both go through Ordenados(), so a row number on the grid means the same fuelling in
 * both, as long as the selection has not changed in between. Nothing is cached: each call reads
 * the selection again.
 */
#include "fuel/VisualizaAbast.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/controle/AbastecimentosSelecionados.h"
#include "core/registros/classAbastecimento.h"
#include "fuel/Afericao.h"
#include "fuel/SelecaoAbastecimentos.h"

#include <algorithm>

std::vector<const TAbastecimento*> TVisualizaAbast::Ordenados() const
{
    const TColAbastecimento& selecao = AbastecimentosSelecionados();
    std::vector<const TAbastecimento*> ordem;
    for (int i = 0; i < selecao.Count(); ++i)
        ordem.push_back(selecao.GetItem(i));
    // Stable, so fuellings of one nozzle keep the order in which the selection holds them. With
    // nozzles 02, 01, 02 the rows are entries 1, 0, 2, and row 1 leads back to entry 0.
    std::stable_sort(ordem.begin(), ordem.end(), [](const TAbastecimento* a, const TAbastecimento* b) {
        return a->GetCodBico().compare(b->GetCodBico(), Qt::CaseInsensitive) < 0;
    });
    return ordem;
}

// The litres with 3 decimals; the amount in reais and cents, as the sale shows it.
std::vector<TVisualizaAbast::Linha> TVisualizaAbast::Linhas() const
{
    std::vector<Linha> linhas;
    for (const TAbastecimento* a : Ordenados())
        linhas.push_back({a->GetCodBico().mid(3, 2),
                          FormataMascaraBr(QStringLiteral("#,###0.000"), ArredondaAcimaDecimais(3, a->GetLitros())),
                          FormataMascaraBr(QStringLiteral("#,###0.00"), a->GetValor()),
                          a->GetData().date().toString(QStringLiteral("dd/MM/yyyy")), a->GetHora()});
    return linhas;
}

int TVisualizaAbast::Quantidade() const
{
    return AbastecimentosSelecionados().Count();
}

void TVisualizaAbast::Remove(int linha)
{
    const std::vector<const TAbastecimento*> ordem = Ordenados();
    if (ordem.empty()) {
        MostraMensagem(QStringLiteral("Não existe abastecimento para ser deletado."), mtInformacao);
        return;
    }
    // A grid without a current row can give -1; that ends silently, unlike the empty selection
    // above.
    if (linha < 0 || linha >= static_cast<int>(ordem.size()))
        return;
    if (MostraMensagem(QStringLiteral("Deseja remover a seleção deste abastecimento?"), mtConfirmacao, mbSimNao)
        != mrSim)
        return;
    // Copied because ordem points at objects the selection owns, and the removal may destroy the
    // one being described.
    const TAbastecimento a = *ordem[static_cast<size_t>(linha)];
    RetiraDaSelecao(a.GetCodBico(), a.GetHora(), a.GetData());
}

bool TVisualizaAbast::Afere()
{
    TColAbastecimento& selecao = AbastecimentosSelecionados();
    if (selecao.Count() == 0) {
        MostraMensagem(QStringLiteral("Nenhum Abastecimento selecionado para aferição."), mtInformacao);
        return false;
    }
    if (MostraMensagem(QStringLiteral("Confirma aferição dos abastecimentos selecionados?"), mtConfirmacao, mbSimNao)
        != mrSim)
        return false;
    // The calibration works on copies, independent of the selection that is emptied below.
    std::vector<TAbastecimento> todos;
    for (int i = 0; i < selecao.Count(); ++i)
        todos.push_back(*selecao.GetItem(i));
    QStringList texto = Afericao::Cabecalho();
    if (Afericao::Afere(todos, texto)) {
        Afericao::OfereceComprovante(texto);
        MostraMensagem(QStringLiteral("Aferição realizada com sucesso!"), mtInformacao);
    }
    // Reached whatever Afere() answered: once the question is confirmed, the selection is emptied
    // and the dialog closes. Only the two early returns keep the entries.
    selecao.LimpaSemLiberar();
    return true;
}
