// The shared-routines object's EAD operations, by their usual names.
#include "core/config/classFuncoesVorpane.h"

#include "core/config/AssinaturaEAD.h"

// The ead:: prefix is required: inside the member, the bare name would find the member itself and
// recurse.
void TFuncoesVorpane::AssinaEAD(const QString& arquivo) const
{
    ead::AssinaEAD(arquivo);
}

// The list is passed on by reference, so the callee's changes reach the caller.
void TFuncoesVorpane::AssinaEADLista(QStringList& linhas) const
{
    ead::AssinaEADLista(linhas);
}

QByteArray TFuncoesVorpane::MontaBlocoMD5(const QString& arquivo) const
{
    return ead::MontaBlocoMD5(arquivo);
}

QString TFuncoesVorpane::CriptografaRSA(const QString& caminhoChave, const QByteArray& bloco) const
{
    return ead::CriptografaRSA(caminhoChave, bloco);
}
