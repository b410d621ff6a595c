/*
 * Keeps one nozzle's fuellings beside a parallel vector of marks, and carries the operator's marks
 * over to the selection shared with the rest of the till. Carrega must run first, because it fills
 * both and keeps them the same length. Marking changes only the local vector; the shared selection
 * moves when Seleciona or Exclui is confirmed. Afere and Exclui work on copies of the marked rows.
 */
#include "fuel/ListaAbastecimento.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classAbastecimento.h"
#include "fuel/Afericao.h"
#include "fuel/SelecaoAbastecimentos.h"

namespace {

bool Pergunta(const QString& texto)
{
    return MostraMensagem(texto, mtConfirmacao, mbSimNao) == mrSim;
}

} // namespace

TListaAbastecimento::TListaAbastecimento(const QString& codTanque, const QString& descTanque, const QString& codBico,
                                         const QString& descBico)
    : codTanque_(codTanque), descTanque_(descTanque), codBico_(codBico), descBico_(descBico)
{
}

TListaAbastecimento::~TListaAbastecimento() = default;

QString TListaAbastecimento::TextoTanque() const
{
    return codTanque_ + QStringLiteral(" - ") + descTanque_;
}

QString TListaAbastecimento::TextoBico() const
{
    // Takes the two characters after the third, so "01.02" shows as "02" in front of the
    // description.
    return codBico_.mid(3, 2) + QStringLiteral(" - ") + descBico_;
}

void TListaAbastecimento::Carrega()
{
    linhas_ = DmPdvFisc()->BuscaAbastecimentosBico(codBico_);
    // The marks are rebuilt from the shared selection, so a reload drops marks not yet confirmed
    // with Seleciona.
    marcas_.assign(static_cast<size_t>(Linhas()), false);
    for (int i = 0; i < Linhas(); ++i)
        marcas_[static_cast<size_t>(i)] = EstaNaSelecao(Linha(i));
}

int TListaAbastecimento::Linhas() const
{
    // A null collection counts as no rows, which keeps the loops and bounds checks here from
    // dereferencing it.
    return linhas_ ? linhas_->Count() : 0;
}

const TAbastecimento& TListaAbastecimento::Linha(int i) const
{
    // There is no bounds check: the index must be from 0 to Linhas() - 1, which also rules out a
    // null collection.
    return *linhas_->GetItem(i);
}

bool TListaAbastecimento::Marcado(int i) const
{
    return i >= 0 && i < Linhas() && marcas_[static_cast<size_t>(i)];
}

void TListaAbastecimento::AlternaMarca(int i)
{
    // The range is tested before Linha is called, since Linha would dereference the row.
    if (i < 0 || i >= Linhas() || Linha(i).GetLitros() == 0)
        return;
    marcas_[static_cast<size_t>(i)] = !marcas_[static_cast<size_t>(i)];
}

void TListaAbastecimento::MarcaTodos()
{
    marcas_.assign(marcas_.size(), true);
}

void TListaAbastecimento::LimpaMarcas()
{
    marcas_.assign(marcas_.size(), false);
}

std::vector<TAbastecimento> TListaAbastecimento::Marcados() const
{
    std::vector<TAbastecimento> marcados;
    for (int i = 0; i < Linhas(); ++i)
        if (Marcado(i))
            marcados.push_back(Linha(i));
    return marcados;
}

bool TListaAbastecimento::Seleciona(int linhaAtual)
{
    if (linhaAtual < 0 || linhaAtual >= Linhas() || !Linha(linhaAtual).GetData().isValid()) {
        Informa(QStringLiteral("Não existe abastecimentos para esse bico!"));
        return false;
    }
    // Brings the selection in line with the marks in both directions, touching only rows where the
    // two differ. A row already selected and still marked is left alone, so it is not added twice.
    for (int i = 0; i < Linhas(); ++i) {
        const TAbastecimento& a = Linha(i);
        const bool naSelecao = EstaNaSelecao(a);
        if (Marcado(i) && !naSelecao)
            AdicionaASelecao(a.GetCodBico(), a.GetHora(), a.GetData());
        else if (!Marcado(i) && naSelecao)
            RetiraDaSelecao(a.GetCodBico(), a.GetHora(), a.GetData());
    }
    return true;
}

bool TListaAbastecimento::Afere()
{
    const std::vector<TAbastecimento> marcados = Marcados();
    if (marcados.empty()) {
        Informa(QStringLiteral("Não foi selecionado nenhum abastecimento!"));
        return false;
    }
    if (!Pergunta(QStringLiteral("Confirma aferição dos abastecimentos selecionados?")))
        return false;
    QStringList texto = Afericao::Cabecalho();
    // The text starts with the header and is passed on to the receipt, which is offered only after
    // a successful calibration. Once the operator has confirmed, the answer is true either way.
    if (Afericao::Afere(marcados, texto)) {
        Afericao::OfereceComprovante(texto);
        Informa(QStringLiteral("Aferição realizada com sucesso !"));
    }
    return true;
}

bool TListaAbastecimento::Exclui()
{
    if (ParamsEcf()->ParaPosto.UsaConcentrador)
        return false;
    const std::vector<TAbastecimento> marcados = Marcados();
    if (marcados.empty())
        return false;
    if (!Pergunta(QStringLiteral("Tem certeza que deseja excluir o abastecimento selecionado?")))
        return false;
    // Each marked row is looked up again by time, nozzle and day, and only those still found go
    // into the collection to delete.
    TColAbastecimento excluir;
    for (const TAbastecimento& a : marcados)
        if (auto achado = DmPdvFisc()->BuscaAbastecimento(a.GetHora(), a.GetCodBico(), a.GetData().date()))
            excluir.Add(std::move(achado));
    // A deleted fuelling left picked would reach the coupon with no row behind it.
    if (DmPdvFisc()->ExcluiAbastecimento(excluir))
        for (const TAbastecimento& a : marcados)
            RetiraDaSelecao(a.GetCodBico(), a.GetHora(), a.GetData());
    return true;
}
