/*
 * Holds the list of change cheques and the running sum of the chosen ones. Carrega fills the rows
 * from a cursor, Alterna flips one row while keeping the sum within the change, and Escolhidos
 * turns the chosen rows into records. A cheque is recognised by bank code, agency, account and
 * number, which is how Carrega keeps choices and Localiza finds a row. TotaisMudaram follows each
 * reload or flip, once rows and sum agree. VerificaNovoChequeTroco stands apart and checks a typed
 * cheque before it is written.
 */
#include "closing/pagamentos/SelecaoChequesTroco.h"

#include "core/config/FuncoesNumeros.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCheque.h"

#include <set>
#include <tuple>

namespace {

using Chave = std::tuple<QString, QString, QString, QString>;

// The fields compare exactly, so both sides must be trimmed: Carrega trims what it stores and
// Localiza what it is asked for.
Chave ChaveDe(const SelecaoChequesTroco::Linha& l)
{
    return {l.codBanco, l.agencia, l.conta, l.numero};
}

} // namespace

SelecaoChequesTroco::SelecaoChequesTroco(qint64 troco, QObject* parent) : QAbstractTableModel(parent), troco_(troco) {}

// Reads from the cursor's current position to its end; a null cursor leaves the list empty.
void SelecaoChequesTroco::Carrega(TCursorLinhas* cursor)
{
    // The choices are noted by key before the rows are cleared, because a cheque may come back at
    // another position or not at all.
    std::set<Chave> escolhidos;
    for (const Linha& l : linhas_)
        if (l.selecionado)
            escolhidos.insert(ChaveDe(l));
    beginResetModel();
    linhas_.clear();
    // The sum is rebuilt from the rows read, so a chosen cheque that is gone no longer counts.
    vlrCheques_ = 0;
    auto texto = [&](const char* campo) { return cursor->FieldByName(QLatin1String(campo)).toString().trimmed(); };
    for (; cursor && !cursor->Eof(); cursor->Next()) {
        Linha l;
        l.codBanco = texto("codbanco");
        l.banco = texto("Banco");
        l.agencia = texto("Agencia");
        l.conta = texto("Conta");
        l.numero = texto("Numero");
        // Each cheque counts cut to cents, as the change it may fill.
        l.valor = EmCentavos(TruncaDecimais(2, cursor->FieldByName(QStringLiteral("Valor")).toDouble()));
        l.vencimento = cursor->FieldByName(QStringLiteral("Vencimento")).toDate();
        l.selecionado = escolhidos.count(ChaveDe(l)) > 0;
        if (l.selecionado)
            vlrCheques_ += l.valor;
        linhas_.push_back(l);
    }
    endResetModel();
    // Sent after the reset has ended, so a listener reads the new rows and the new sum together.
    emit TotaisMudaram();
}

QString SelecaoChequesTroco::Alterna(int i)
{
    // An index outside the list, such as -1 for no current row, changes nothing and gives the same
    // empty text as success.
    if (i < 0 || i >= int(linhas_.size()))
        return {};
    Linha& l = linhas_[size_t(i)];
    // Only choosing is limited; releasing always goes through. With a change of 10000 and 6000
    // chosen, a cheque of 4000 still fits exactly and one of 4001 is refused.
    if (!l.selecionado && vlrCheques_ + l.valor > troco_)
        return QStringLiteral("O somatório dos cheques escolhido não pode ser maior que o valor do troco.");
    l.selecionado = !l.selecionado;
    // The flag has already been flipped, so it tells whether to add or subtract.
    vlrCheques_ += l.selecionado ? l.valor : -l.valor;
    emit dataChanged(index(i, 0), index(i, Colunas - 1));
    emit TotaisMudaram();
    return {};
}

int SelecaoChequesTroco::Localiza(const QString& banco, const QString& agencia, const QString& conta,
                                  const QString& numero) const
{
    const Chave procurada{banco.trimmed(), agencia.trimmed(), conta.trimmed(), numero.trimmed()};
    for (size_t i = 0; i < linhas_.size(); ++i)
        if (ChaveDe(linhas_[i]) == procurada)
            return int(i);
    return -1;
}

// Builds new records that the caller owns; the rows keep their selection, so it may be called
// again.
std::vector<std::unique_ptr<TCheque>> SelecaoChequesTroco::Escolhidos() const
{
    std::vector<std::unique_ptr<TCheque>> cheques;
    for (const Linha& l : linhas_) {
        if (!l.selecionado)
            continue;
        auto c = std::make_unique<TCheque>();
        // The record takes the bank's code; the name in l.banco is for the grid only.
        c->SetBanco(l.codBanco);
        c->SetAgencia(l.agencia);
        c->SetConta(l.conta);
        c->SetNumCheque(l.numero);
        c->SetDtEntrada(l.vencimento.toString(QStringLiteral("dd/MM/yyyy")));
        c->SetValor(l.valor / 100.0);
        cheques.push_back(std::move(c));
    }
    return cheques;
}

int SelecaoChequesTroco::rowCount(const QModelIndex& pai) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return pai.isValid() ? 0 : int(linhas_.size());
}

int SelecaoChequesTroco::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : Colunas;
}

QVariant SelecaoChequesTroco::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= int(linhas_.size()))
        return {};
    const Linha& l = linhas_[size_t(indice.row())];
    if (papel == Qt::TextAlignmentRole)
        return indice.column() == Valor ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (papel != Qt::DisplayRole && papel != Qt::EditRole)
        return {};
    // The display role gives formatted text, the edit role the bare number or date, so that
    // sorting by it does not compare texts.
    const bool exibe = papel == Qt::DisplayRole;
    switch (indice.column()) {
    case CodBanco:
        return l.codBanco;
    case Banco:
        return l.banco;
    case Agencia:
        return l.agencia;
    case Conta:
        return l.conta;
    case Numero:
        return l.numero;
    case Valor:
        return exibe ? QVariant(FormataMascaraBr(QStringLiteral("#,##0.00"), l.valor / 100.0))
                     : QVariant(l.valor / 100.0);
    case Vencimento:
        return exibe ? QVariant(l.vencimento.toString(QStringLiteral("dd/MM/yyyy"))) : QVariant(l.vencimento);
    case Selecionado:
        return l.selecionado ? QStringLiteral("S") : QStringLiteral("N");
    default:
        return {};
    }
}

QVariant SelecaoChequesTroco::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    // The titles follow the order of Coluna; a new column needs its title at the same position.
    static const char* const titulos[] = {"codBanco", "Banco", "Agência",    "Conta",
                                          "Número",   "Valor", "Vencimento", "Selecionado"};
    return secao >= 0 && secao < Colunas ? QString::fromUtf8(titulos[secao]) : QVariant();
}

RecusaChequeTroco VerificaNovoChequeTroco(const NovoChequeTroco& c)
{
    const struct {
        // Refers to the caller's strings without copying them, which holds because the table lives
        // only during this call.
        const QString& texto;
        const char* mensagem;
        CampoChequeTroco campo;
    } campos[] = {
        {c.banco, "O Código do Banco não pode ficar em Branco!", CampoChequeTroco::Banco},
        {c.agencia, "O Codigo da Agencia não pode ficar em Branco!", CampoChequeTroco::Agencia},
        {c.conta, "O Campo Conta não pode ficar em Branco!", CampoChequeTroco::Conta},
        {c.numero, "O Número do Cheque não pode ficar em Branco!", CampoChequeTroco::Numero},
    };
    // The first empty field in table order is the one reported, and a text of blanks counts as
    // empty.
    for (const auto& campo : campos)
        if (campo.texto.trimmed().isEmpty())
            return {campo.campo, QString::fromUtf8(campo.mensagem)};
    if (c.valor <= 0)
        return {CampoChequeTroco::Valor, QStringLiteral("O valor do cheque tem que ser maior que 0(Zero)!")};
    // Campo Nenhum with an empty text means the cheque is accepted.
    return {};
}
