/*
 * Keeps the mark of a running operation as up to four keys in one section of the settings file,
 * the operation's name in front of each so that marks of different operations do not mix. Nothing
 * is held in memory: each function opens the file for itself.
 */
#include "core/controle/MarcaEmCurso.h"

#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

namespace {

const QString kSecao = QStringLiteral("LOCALCONFIG");
const QString kCupom = QStringLiteral("CUPOM");
const QString kCoo = QStringLiteral("COO");
const QString kDados = QStringLiteral("DADOS");
const QString kImpressora = QStringLiteral("IMPRESSORA");

plataforma::WinIniFile Ini()
{
    return plataforma::WinIniFile(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")));
}

} // namespace

void GravaMarcaEmCurso(const QString& operacao, const TMarcaEmCurso& marca)
{
    plataforma::WinIniFile ini = Ini();
    // An "S" left by an earlier operation of the same name would otherwise be read as this one's.
    ini.DeleteKey(kSecao, operacao + kImpressora);
    // Old figures are removed too, so they cannot be paired with the new coupon.
    if (marca.dados.isEmpty())
        ini.DeleteKey(kSecao, operacao + kDados);
    else
        ini.WriteString(kSecao, operacao + kDados, marca.dados);
    ini.WriteString(kSecao, operacao + kCupom, marca.cupom);
    ini.WriteInteger(kSecao, operacao + kCoo, marca.coo);
}

void MarcaFeitaNaImpressora(const QString& operacao)
{
    Ini().WriteString(kSecao, operacao + kImpressora, QStringLiteral("S"));
}

void ApagaMarcaEmCurso(const QString& operacao)
{
    plataforma::WinIniFile ini = Ini();
    ini.DeleteKey(kSecao, operacao + kCupom);
    ini.DeleteKey(kSecao, operacao + kCoo);
    ini.DeleteKey(kSecao, operacao + kDados);
    ini.DeleteKey(kSecao, operacao + kImpressora);
}

TMarcaEmCurso LeMarcaEmCurso(const QString& operacao)
{
    // An absent counter reads as 0, and only "S" counts as done by the printer.
    const plataforma::WinIniFile ini = Ini();
    return {ini.ReadString(kSecao, operacao + kCupom).trimmed(), ini.ReadInteger(kSecao, operacao + kCoo, 0),
            ini.ReadString(kSecao, operacao + kDados),
            ini.ReadString(kSecao, operacao + kImpressora).trimmed() == QLatin1String("S")};
}
