/*
 * Keeps a typed code and the current row of a list in step. LinhasDoLookup copies a source model
 * into key and text pairs of the kind DefineLinhas takes, and from there the class works on its
 * own copy. The code may match no row, in which case atual_ is -1 and the code is kept as typed.
 */
#include "closing/kit/CodeLookup.h"

#include "closing/kit/CampoModelo.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QStringList>
#include <utility>

namespace {

QString Texto(const QAbstractItemModel& fonte, int linha, int coluna)
{
    return coluna < 0 ? QString() : fonte.index(linha, coluna).data().toString();
}

} // namespace

// A list shows every row, not only the page a lazy source has read so far.
QList<CodeLookup::Linha> LinhasDoLookup(const TDescricaoLookup& lookup)
{
    if (!lookup.fonte)
        return {};
    QAbstractItemModel& fonte = *lookup.fonte;
    // Must come before the row count below, which covers only the rows already loaded.
    BuscaTodasAsLinhas(fonte);
    const int chave = ColunaDoCampo(fonte, lookup.campoChave);
    QList<int> lista;
    for (const QString& campo : lookup.camposLista.split(u';', Qt::SkipEmptyParts))
        lista << ColunaDoCampo(fonte, campo.trimmed());
    QList<CodeLookup::Linha> linhas;
    for (int l = 0; l < fonte.rowCount(); ++l) {
        QStringList textos;
        for (int coluna : lista)
            textos << Texto(fonte, l, coluna);
        linhas.append({Texto(fonte, l, chave), textos.join(QStringLiteral(" - "))});
    }
    return linhas;
}

void CodeLookup::DefineLinhas(QList<Linha> linhas)
{
    linhas_ = std::move(linhas);
    // atual_ indexed the old list, so the kept code is searched again in the new one.
    DefineCodigo(codigo_);
}

int CodeLookup::DefineCodigo(const QString& codigo)
{
    codigo_ = codigo;
    atual_ = -1;
    for (int i = 0; i < linhas_.size(); ++i) {
        // The comparison is exact, so "01" does not find "1"; among duplicate keys the first row
        // wins.
        if (linhas_[i].chave == codigo) {
            atual_ = i;
            break;
        }
    }
    return atual_;
}

void CodeLookup::Escolhe(int linha)
{
    if (linha < 0 || linha >= linhas_.size())
        return;
    atual_ = linha;
    codigo_ = linhas_[linha].chave;
}

bool CodeLookup::Enter()
{
    // A code of blanks alone counts as empty.
    if (!codigo_.trimmed().isEmpty())
        return false;
    // Only the row moves; the code stays empty until Escolhe copies a key. With no rows the answer
    // is still true.
    if (!linhas_.isEmpty())
        atual_ = 0;
    return true;
}
