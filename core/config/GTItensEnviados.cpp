#include "core/config/GTItensEnviados.h"

#include "core/config/classFuncoesVorpane.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <cmath>
#include <optional>

namespace {

const QString kIniEcf = QStringLiteral("VorpaneECF.Ini");
const QString kSecaoLocal = QStringLiteral("LOCALCONFIG");
const QString kGrandeTotal = QStringLiteral("GRANDETOTAL");
// "<stored grand total>;<cents sent since>", scrambled like the total itself.
const QString kItensEnviados = QStringLiteral("GTITENSENVIADOS");

struct Nota {
    QString base;
    qint64 centavos = 0;
};

std::optional<Nota> LeNota(const TFuncoesVorpane& funcoes, const plataforma::WinIniFile& ini)
{
    const QString texto = funcoes.DecodificaGuardado(ini.ReadString(kSecaoLocal, kItensEnviados)).value_or(QString());
    const qsizetype separador = texto.lastIndexOf(u';');
    bool ok = false;
    const qint64 centavos = texto.mid(separador + 1).trimmed().toLongLong(&ok);
    if (separador < 0 || !ok || centavos < 0)
        return std::nullopt;
    return Nota{texto.left(separador), centavos};
}

} // namespace

void AnotaItemEnviado(const TFuncoesVorpane& funcoes, double bruto)
{
    plataforma::WinIniFile ini(plataforma::CaminhoBase(kIniEcf));
    const QString base = funcoes.DecodificaGuardado(ini.ReadString(kSecaoLocal, kGrandeTotal)).value_or(QString());
    qint64 centavos = static_cast<qint64>(std::ceil(bruto * 100.0 - 1e-6));
    // Items sent while the stored total stayed the same (one refused, or a failed store)
    // add up.
    if (const auto anterior = LeNota(funcoes, ini); anterior && anterior->base == base)
        centavos += anterior->centavos;
    const QString valor = base + QLatin1Char(';') + QString::number(centavos);
    ini.WriteString(kSecaoLocal, kItensEnviados, funcoes.CodificaIni(valor, static_cast<int>(valor.size())));
}

qint64 CentavosEnviadosDesde(const TFuncoesVorpane& funcoes, const QString& gtGuardado)
{
    const auto nota = LeNota(funcoes, plataforma::WinIniFile(plataforma::CaminhoBase(kIniEcf)));
    return nota && nota->base == gtGuardado ? nota->centavos : 0;
}
