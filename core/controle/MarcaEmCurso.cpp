#include "core/controle/MarcaEmCurso.h"

#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

namespace {

const QString kSecao = QStringLiteral("LOCALCONFIG");

plataforma::WinIniFile Ini()
{
    return plataforma::WinIniFile(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")));
}

} // namespace

void GravaMarcaEmCurso(const QString& operacao, const TMarcaEmCurso& marca)
{
    plataforma::WinIniFile ini = Ini();
    ini.WriteString(kSecao, operacao + QStringLiteral("CUPOM"), marca.cupom);
    ini.WriteInteger(kSecao, operacao + QStringLiteral("COO"), marca.coo);
}

void ApagaMarcaEmCurso(const QString& operacao)
{
    plataforma::WinIniFile ini = Ini();
    ini.DeleteKey(kSecao, operacao + QStringLiteral("CUPOM"));
    ini.DeleteKey(kSecao, operacao + QStringLiteral("COO"));
}

TMarcaEmCurso LeMarcaEmCurso(const QString& operacao)
{
    const plataforma::WinIniFile ini = Ini();
    return {ini.ReadString(kSecao, operacao + QStringLiteral("CUPOM")).trimmed(),
            ini.ReadInteger(kSecao, operacao + QStringLiteral("COO"), 0)};
}
