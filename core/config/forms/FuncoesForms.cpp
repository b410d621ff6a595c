/*
 * Checks typed dates and periods in masked edits, and formats grids and the server label for the
 * screens. A date goes through one path: its text is read as the mask shows it, completed,
 * converted and written back, and a refusal shows a message, returns the focus to the box and
 * answers false. For grids, the first value found in a column picks a delegate that draws from the
 * edit role, and that delegate belongs to the grid until the next formatting replaces it.
 */
#include "core/config/forms/FuncoesForms.h"

#include "core/config/IBancoFuncoes.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>

#include <optional>

namespace {

// What TextoDaMascara gives for an untouched "99/99/9999" edit, blanks included; emptiness is
// tested by comparing with this whole text, so it must keep the mask's shape.
const QString kDataVazia = QStringLiteral("  /  /    ");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// The edit's text as the mask shows it, unfilled positions as blanks ("05/03/    ").
QString TextoDaMascara(const QLineEdit* edit)
{
    const QString mascara = edit->inputMask();
    if (mascara.isEmpty())
        return edit->text();
    // Qt returns the mask with its blank character after the last semicolon: for "99/99/9999;_"
    // that is the underscore, and "05/03/____" is read as "05/03/    ". With no such character, a
    // space is taken as the blank.
    const qsizetype separador = mascara.lastIndexOf(QLatin1Char(';'));
    const QChar branco = separador >= 0 && separador + 1 < mascara.size() ? mascara[separador + 1] : QLatin1Char(' ');
    return QString(edit->displayText()).replace(branco, QLatin1Char(' '));
}

// Completes the edit's date and writes it back; the date, or none when it does not convert.
std::optional<QDate> CompletaEdit(const TFuncoesVorpane& funcoes, QLineEdit* edit)
{
    try {
        const QString completo = funcoes.CompletaData(TextoDaMascara(edit));
        // Written before the conversion, so a date that fails to convert leaves its completed text
        // in the box; the second setText puts the converted date in its final form.
        edit->setText(completo);
        const QDate data = LeDataBr(completo);
        edit->setText(data.toString(kFormatoData));
        return data;
    } catch (const ErroConversao&) {
        return std::nullopt;
    }
}

// The refused date is typed again from its first place: the check rewrote the box, which
// leaves the caret after its last place, where a masked box drops every digit typed.
void RedigitaData(QLineEdit* edit)
{
    edit->setFocus();
    edit->setCursorPosition(0);
}

// Shows what is wrong with a date that did not convert; a typed one is cleared.
bool RecusaData(QLineEdit* edit, bool vazia, const QString& nome, const QString& invalida, const QString& emBranco)
{
    if (!vazia)
        edit->clear();
    // The focus is given back only after the message call, so the box ends up with it whatever
    // took it meanwhile. The answer is always false, which lets a check return this call directly.
    MostraMensagem(nome + (vazia ? emBranco : invalida), mtAlerta, mbOk);
    RedigitaData(edit);
    return false;
}

bool RecusaOrdem(QLineEdit* edit, const QString& texto)
{
    MostraMensagem(texto, mtAlerta, mbOk);
    edit->clear();
    RedigitaData(edit);
    return false;
}

// The cell's text from its value (the edit role): a search model's display text is the
// value as the database wrote it ("24,9"), never the grid's mask.
class TDelegateValor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& valor, const QLocale&) const override
    {
        return valor.isNull() ? QString() : Texto(valor);
    }

protected:
    virtual QString Texto(const QVariant& valor) const = 0;

    // The base class fills the text from the display role; it is then replaced by the text made
    // from the edit role. A null value draws an empty cell, not a zero or an invalid date.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const QVariant valor = indice.data(Qt::EditRole);
        opcao->text = valor.isNull() ? QString() : Texto(valor);
    }
};

class TDelegateDecimais : public TDelegateValor {
public:
    // The mask is copied here, so a change in the number of decimals reaches the grid only at the
    // next FormataGrid.
    TDelegateDecimais(QString mascara, QObject* dono) : TDelegateValor(dono), mascara_(std::move(mascara)) {}

protected:
    QString Texto(const QVariant& valor) const override { return FormataMascaraBr(mascara_, valor.toDouble()); }

    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        TDelegateValor::initStyleOption(opcao, indice);
        opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    QString mascara_;
};

// Dates as dd/mm/yyyy; a date-time shows its time only when it has one.
class TDelegateData : public TDelegateValor {
public:
    using TDelegateValor::TDelegateValor;

protected:
    QString Texto(const QVariant& valor) const override
    {
        if (valor.metaType().id() == QMetaType::QTime)
            return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
        const QDateTime dataHora = valor.toDateTime();
        // A time of exactly midnight counts as no time: 05/03/2024 00:00:00 is drawn as
        // "05/03/2024", while 14:30 on that day gives "05/03/2024 14:30:00".
        if (valor.metaType().id() == QMetaType::QDate || dataHora.time() == QTime(0, 0))
            return dataHora.date().toString(kFormatoData);
        return dataHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
};

// A column's kind is that of its values (the edit role), not of their display text.
QMetaType::Type TipoDaColuna(const QAbstractItemModel& modelo, int coluna)
{
    // Nulls are skipped, so a column whose first rows are empty still gets its kind. With no rows,
    // or nothing but nulls, the answer is UnknownType and FormataGrid gives the column no
    // delegate.
    for (int linha = 0; linha < modelo.rowCount(); ++linha) {
        const QVariant valor = modelo.data(modelo.index(linha, coluna), Qt::EditRole);
        if (!valor.isNull())
            return static_cast<QMetaType::Type>(valor.metaType().id());
    }
    return QMetaType::UnknownType;
}

} // namespace

bool ValidaData(const TFuncoesVorpane& funcoes, QLineEdit* edit, const QString& nomeCampo, bool obrigatorio)
{
    const bool vazia = TextoDaMascara(edit) == kDataVazia;
    // Leaves before CompletaEdit, so an accepted empty or disabled edit keeps its text unchanged.
    if (!edit->isEnabled() || (vazia && !obrigatorio))
        return true;
    if (CompletaEdit(funcoes, edit))
        return true;
    return RecusaData(edit, vazia, nomeCampo, QStringLiteral(" Inválida !"),
                      QStringLiteral(" não pode ficar em branco !"));
}

bool ValidaPeriodo(const TFuncoesVorpane& funcoes, QLineEdit* inicio, QLineEdit* fim, bool, const QString& qual,
                   const QString& nomeInicio, const QString& nomeFim)
{
    if (!inicio->isEnabled() || !fim->isEnabled())
        return true;
    // Emptiness is read before CompletaEdit rewrites the boxes; afterwards a box left blank could
    // no longer be told from one typed wrongly, and the two get different messages.
    const bool inicioVazio = TextoDaMascara(inicio) == kDataVazia;
    const bool fimVazio = TextoDaMascara(fim) == kDataVazia;
    // Both dates are completed and rewritten whichever side is being checked, since the order test
    // needs the pair.
    const auto dataInicio = CompletaEdit(funcoes, inicio);
    const auto dataFim = CompletaEdit(funcoes, fim);
    const bool ehInicio = qual == QLatin1String("Ini");
    const bool ehFim = qual == QLatin1String("Fim");
    if (!dataInicio)
        return !ehInicio
               || RecusaData(inicio, inicioVazio, nomeInicio, QStringLiteral(" inválida!"),
                             QStringLiteral(" não pode ficar em branco!"));
    if (!dataFim)
        return !ehFim
               || RecusaData(fim, fimVazio, nomeFim, QStringLiteral(" inválida!"),
                             QStringLiteral(" não pode ficar em branco!"));
    // Equal dates pass, so a period of a single day is valid.
    if (*dataFim >= *dataInicio)
        return true;
    // The side being checked is the one refused and cleared: with 10/03/2024 to 05/03/2024, "Ini"
    // clears the start and "Fim" clears the end, and the other box keeps its date.
    if (ehInicio)
        return RecusaOrdem(inicio, nomeInicio + QStringLiteral(" não pode ser maior que ") + nomeFim.toLower()
                                       + QLatin1Char('.'));
    if (ehFim)
        return RecusaOrdem(fim, nomeFim + QStringLiteral(" não pode ser menor que ") + nomeInicio.toLower()
                                    + QLatin1Char('.'));
    return true;
}

void FormataGrid(const TFuncoesVorpane& funcoes, QTableView* grid)
{
    const QAbstractItemModel* modelo = grid->model();
    if (!modelo)
        return;
    const QString mascara = funcoes.MascaraDecimais(funcoes.Params().NDECIMAISVALOR);
    const int larguraData = grid->fontMetrics().horizontalAdvance(QStringLiteral(" 99/99/9999 "));
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
        // A grid formatted at every search drops what the last search's rows asked for.
        if (auto* anterior = dynamic_cast<TDelegateValor*>(grid->itemDelegateForColumn(coluna))) {
            // A view does not own its delegates, so the old one is detached first and then
            // deleted; otherwise the view would keep a pointer to a destroyed object. The cast
            // limits this to delegates made here.
            grid->setItemDelegateForColumn(coluna, nullptr);
            delete anterior;
        }
        switch (TipoDaColuna(*modelo, coluna)) {
        case QMetaType::Double:
        case QMetaType::Float:
            // The grid is the delegate's parent and frees it if no later formatting does.
            grid->setItemDelegateForColumn(coluna, new TDelegateDecimais(mascara, grid));
            break;
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::QDateTime:
            grid->setItemDelegateForColumn(coluna, new TDelegateData(grid));
            grid->setColumnWidth(coluna, larguraData);
            break;
        default:
            break;
        }
    }
}

void MostraStatusServidor(const TFuncoesVorpane& funcoes, QLabel* rotulo)
{
    const bool visivel = funcoes.Params().HistCliBdServ == QLatin1String("S");
    rotulo->setVisible(visivel);
    if (!visivel)
        return;
    // The database is asked only when the label is to be seen.
    const bool online = funcoes.Banco().ServidorDisponivel();
    rotulo->setText(online ? QStringLiteral("Servidor: On-line") : QStringLiteral("Servidor: Off-Line"));
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::WindowText, online ? Qt::blue : Qt::red);
    rotulo->setPalette(paleta);
}
