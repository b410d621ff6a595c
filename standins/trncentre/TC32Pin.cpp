// libTC32_PIN.so for tests: GetTrack answers the scenario's "trilha" ({"texto": the track,
// "resultado": the function's result, 0 when left out}); every call is logged.
#include "CenarioTrnCentre.h"
#include "services/TC32.h"

#include <QtCore/QString>

#include <cstring>

#define TC32_API extern "C" __attribute__((visibility("default")))

TC32_API int GetTrack(char* buffer, const char* mensagem)
{
    const QJsonObject cenario = trncentre::LeCenario();
    trncentre::Registra(cenario,
                        QJsonObject{{QStringLiteral("funcao"), QStringLiteral("GetTrack")},
                                    {QStringLiteral("mensagem"), QString::fromLatin1(mensagem ? mensagem : "")}});
    const QJsonObject trilha = cenario.value(QStringLiteral("trilha")).toObject();
    const int resultado = trilha.value(QStringLiteral("resultado")).toInt(0);
    if (resultado >= 0 && buffer) {
        const QByteArray texto = trilha.value(QStringLiteral("texto")).toString().toLatin1().left(kTamanhoTrilhaTC32);
        std::memcpy(buffer, texto.constData(), size_t(texto.size()));
        buffer[texto.size()] = '\0';
    }
    return resultado;
}
