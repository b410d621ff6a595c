#include "closing/kit/CodeLookup.h"

#include <utility>

void CodeLookup::DefineLinhas(QList<Linha> linhas)
{
    linhas_ = std::move(linhas);
    DefineCodigo(codigo_);
}

int CodeLookup::DefineCodigo(const QString& codigo)
{
    codigo_ = codigo;
    atual_ = -1;
    for (int i = 0; i < linhas_.size(); ++i) {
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
    if (!codigo_.trimmed().isEmpty())
        return false;
    if (!linhas_.isEmpty())
        atual_ = 0;
    return true;
}
