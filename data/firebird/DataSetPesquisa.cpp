/*
 * Shows the rows of a CursorPesquisa as a Qt table model that grows page by page. DefineComando
 * sets the statement, the caller binds its parameters, and Abre opens the cursor and publishes the
 * first page; fetchMore adds later ones. The cursor may hold more rows than linhas_, which counts
 * those announced to the views, so linhas_ changes only between the begin and end calls of the
 * model. Masks are kept by column name and turned into positions for the open select.
 */
#include "data/firebird/DataSetPesquisa.h"

#include "core/config/FuncoesNumeros.h"
#include "data/firebird/CursorPesquisa.h"
#include "data/firebird/Transacao.h"

TDataSetPesquisa::TDataSetPesquisa(TConexaoSql& conexao) : conexao_(conexao) {}

// Defined here because the header only declares CursorPesquisa, and unique_ptr needs the complete
// type to delete it.
TDataSetPesquisa::~TDataSetPesquisa() = default;

// Destroys the previous Consulta, so a reference obtained earlier from here or from Comando must
// no longer be used.
sql::Consulta& TDataSetPesquisa::DefineComando(const QString& sql)
{
    Fecha();
    comando_ = std::make_unique<sql::Consulta>(conexao_, sql);
    return *comando_;
}

sql::Consulta& TDataSetPesquisa::Comando() const
{
    if (!comando_)
        throw sql::ErroBanco(QStringLiteral("A pesquisa não tem comando."));
    return *comando_;
}

void TDataSetPesquisa::Abre()
{
    Abre(nullptr);
}

void TDataSetPesquisa::Abre(std::unique_ptr<sql::Transacao> transacao)
{
    sql::Consulta& q = Comando();
    Fecha();
    // the first page is read before the model changes, so a failure leaves it empty
    auto cursor = q.AbreCursor(std::move(transacao));
    cursor->Busca(kPagina);
    beginResetModel();
    cursor_ = std::move(cursor);
    linhas_ = cursor_->NumLinhas();
    campos_ = cursor_->Campos();
    // Positions belong to one select, so they are worked out again from the names. A mask whose
    // column is absent here stays in mascarasPorNome_ for a later select.
    mascaras_.clear();
    for (auto m = mascarasPorNome_.cbegin(); m != mascarasPorNome_.cend(); ++m)
        if (const int i = cursor_->IndiceCampo(m.key()); i >= 0)
            mascaras_.insert(i, m.value());
    ativo_ = true;
    endResetModel();
}

void TDataSetPesquisa::Fecha()
{
    beginResetModel();
    cursor_.reset();
    campos_.clear();
    mascaras_.clear();
    linhas_ = 0;
    ativo_ = false;
    endResetModel();
}

void TDataSetPesquisa::DefineMascara(const QString& campo, const QString& mascara)
{
    mascarasPorNome_.insert(campo, mascara);
    if (!cursor_)
        return;
    if (const int i = cursor_->IndiceCampo(campo); i >= 0) {
        mascaras_.insert(i, mascara);
        if (linhas_ > 0)
            emit dataChanged(index(0, i), index(linhas_ - 1, i));
    }
}

void TDataSetPesquisa::BuscaTudo()
{
    while (canFetchMore({}))
        fetchMore({});
}

bool TDataSetPesquisa::canFetchMore(const QModelIndex& pai) const
{
    // The second test covers a read that failed midway: with 50 rows announced and 30 more read
    // before the error, the cursor has ended but holds 80, and those 30 can still be shown.
    return !pai.isValid() && cursor_ && (!cursor_->Fim() || cursor_->NumLinhas() > linhas_);
}

void TDataSetPesquisa::fetchMore(const QModelIndex& pai)
{
    if (!canFetchMore(pai))
        return;
    // Reads only when nothing is waiting to be announced. Equal counts here also mean the cursor
    // has not ended, as canFetchMore has just answered true.
    if (cursor_->NumLinhas() == linhas_)
        cursor_->Busca(kPagina);
    const int novas = cursor_->NumLinhas();
    // Happens when the previous page ended exactly at the last row; an insert of zero rows must
    // not be announced.
    if (novas == linhas_)
        return;
    beginInsertRows({}, linhas_, novas - 1);
    linhas_ = novas;
    endInsertRows();
}

QStringList TDataSetPesquisa::Campos() const
{
    return campos_;
}

int TDataSetPesquisa::IndiceCampo(const QString& nome) const
{
    return cursor_ ? cursor_->IndiceCampo(nome) : -1;
}

QVariant TDataSetPesquisa::Valor(int linha, const QString& campo) const
{
    const int coluna = IndiceCampo(campo);
    // Without a cursor IndiceCampo answers -1, so this test also guards the use of cursor_ below.
    if (linha < 0 || linha >= linhas_ || coluna < 0)
        return {};
    return cursor_->CampoEm(linha, coluna).Variante();
}

int TDataSetPesquisa::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : linhas_;
}

int TDataSetPesquisa::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(campos_.size());
}

QVariant TDataSetPesquisa::data(const QModelIndex& indice, int papel) const
{
    // Also guards cursor_: without one the model has no rows, and no index passes the check.
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const sql::Campo c = cursor_->CampoEm(indice.row(), indice.column());
    if (papel == Qt::EditRole)
        return c.Variante();
    if (papel != Qt::DisplayRole)
        return {};
    const auto mascara = mascaras_.constFind(indice.column());
    // A null value skips its mask and shows the field's own text instead of a formatted number.
    if (mascara != mascaras_.cend() && !c.Nulo())
        return FormataMascaraBr(*mascara, c.Double());
    return c.Texto();
}

QVariant TDataSetPesquisa::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao >= columnCount())
        return {};
    return campos_.at(secao);
}

Qt::ItemFlags TDataSetPesquisa::flags(const QModelIndex& indice) const
{
    return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
