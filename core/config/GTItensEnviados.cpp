#include "core/config/GTItensEnviados.h"

#include "core/config/classFuncoesVorpane.h"
#include "platform/AtomicWrite.h"
#include "platform/BaseFolder.h"
#include "platform/SyncedAppend.h"
#include "platform/WinIniFile.h"

#include <cmath>
#include <optional>

namespace {

// Where an earlier version of the till kept its one note, rewritten on every item.
const QString kItensEnviados = QStringLiteral("GTITENSENVIADOS");
// One line per item; the last whole one counts, as it carries the sum since its total.
const QString kArquivoNotas = QStringLiteral("VorpaneECF.ItensEnviados");
// A day of items under one stored total (the demonstration printer's never changes) fits a
// few hundred times; past it the file starts again from its last note.
constexpr qint64 kLimiteNotas = 64 * 1024;

// "<stored grand total>;<cents sent since>", scrambled like the total itself.
struct Nota {
    QString base;
    qint64 centavos = 0;
};

std::optional<Nota> Decodifica(const TFuncoesVorpane& funcoes, const QString& guardado)
{
    const QString texto = funcoes.DecodificaGuardado(guardado).value_or(QString());
    const qsizetype separador = texto.lastIndexOf(u';');
    bool ok = false;
    const qint64 centavos = texto.mid(separador + 1).trimmed().toLongLong(&ok);
    if (separador < 0 || !ok || centavos < 0)
        return std::nullopt;
    return Nota{texto.left(separador), centavos};
}

std::optional<Nota> NotaDoArquivo(const TFuncoesVorpane& funcoes)
{
    const auto linha = plataforma::UltimaLinhaInteira(plataforma::CaminhoBase(kArquivoNotas));
    return linha ? Decodifica(funcoes, QString::fromLatin1(*linha)) : std::nullopt;
}

// The note of the stored total base: the file's, else one an earlier version left in the
// settings (the file's first note under the same total already counts it).
std::optional<Nota> NotaDe(const std::optional<Nota>& doArquivo, const TFuncoesVorpane& funcoes,
                           const plataforma::WinIniFile& ini, const QString& base)
{
    if (doArquivo && doArquivo->base == base)
        return doArquivo;
    const auto antiga = Decodifica(funcoes, ini.ReadString(kSecaoLocal, kItensEnviados));
    return antiga && antiga->base == base ? antiga : std::nullopt;
}

} // namespace

void AnotaItemEnviado(const TFuncoesVorpane& funcoes, double bruto)
{
    const plataforma::WinIniFile ini(plataforma::CaminhoBase(kIniEcf));
    const QString base = funcoes.DecodificaGuardado(ini.ReadString(kSecaoLocal, kGrandeTotal)).value_or(QString());
    qint64 centavos = static_cast<qint64>(std::ceil(bruto * 100.0 - 1e-6));
    // Items sent while the stored total stayed the same (one refused, or a failed store)
    // add up.
    if (const auto anterior = NotaDe(NotaDoArquivo(funcoes), funcoes, ini, base))
        centavos += anterior->centavos;
    const QString valor = base + QLatin1Char(';') + QString::number(centavos);
    plataforma::AnexaLinhaSincronizada(plataforma::CaminhoBase(kArquivoNotas),
                                       funcoes.CodificaIni(valor, static_cast<int>(valor.size())).toLatin1(),
                                       kLimiteNotas);
}

qint64 CentavosEnviadosDesde(const TFuncoesVorpane& funcoes, const QString& gtGuardado)
{
    std::optional<Nota> doArquivo;
    try {
        doArquivo = NotaDoArquivo(funcoes);
    } catch (const plataforma::ErroGravacao&) {
        // An unreadable note explains no gap: the check refuses rather than accept more
        // than was sent.
    }
    const auto nota = NotaDe(doArquivo, funcoes, plataforma::WinIniFile(plataforma::CaminhoBase(kIniEcf)), gtGuardado);
    return nota ? nota->centavos : 0;
}
