/*
 * Ties a table file to its indexes and a cursor. The constructor opens the table first, since the
 * indexes need its structure and the cursor needs the table, and registers each index with the
 * table.
 */
#include "data/exchange/TabelaAberta.h"

#include "data/dbf/ErroTabela.h"
#include "data/exchange/ConjuntoTabelas.h"

TTabelaAberta::TTabelaAberta(const QString& nome, const QString& caminho, const QStringList& indices,
                             const dbf::OpcoesTabela& opcoes)
    : nome_(nome), tabela_(std::make_unique<dbf::TabelaDbf>(caminho, nome, opcoes))
{
    for (const QString& ntx : indices) {
        indices_.push_back(std::make_unique<dbf::IndiceNtx>(ntx, tabela_->estrutura(), opcoes.espera));
        tabela_->Mantem(indices_.back().get());
    }
    cursor_ = std::make_unique<dbf::CursorDbf>(*tabela_);
    if (!indices_.empty())
        AtivaTag(TagIndice(nome_, 1));
}

TTabelaAberta::~TTabelaAberta() = default;

bool TTabelaAberta::TemColuna(const QString& coluna) const
{
    return tabela_->estrutura().IndiceCampo(coluna) >= 0;
}

const dbf::IndiceNtx* TTabelaAberta::Indice(const QString& tag) const
{
    // Tags have no stored names: position 0 answers to number 1, position 1 to number 2.
    for (int i = 0; i < int(indices_.size()); ++i) {
        if (TagIndice(nome_, i + 1).compare(tag, Qt::CaseInsensitive) == 0)
            return indices_[size_t(i)].get();
    }
    throw dbf::ErroTabela(QStringLiteral("Tabela %1 sem o índice %2").arg(nome_, tag));
}

void TTabelaAberta::AtivaTag(const QString& tag)
{
    cursor_->DefineOrdem(tag.isEmpty() ? nullptr : Indice(tag));
    // Set last, so an unknown tag raises with the previous one still recorded.
    tag_ = tag;
}

void TTabelaAberta::Sincroniza()
{
    tabela_->Sincroniza();
    for (const auto& i : indices_)
        i->Sincroniza();
}

void TTabelaAberta::DefineFiltro(dbf::CursorDbf::Filtro filtro)
{
    // Copied before the next line moves the argument into the cursor.
    filtro_ = filtro;
    cursor_->DefineFiltro(std::move(filtro));
}
