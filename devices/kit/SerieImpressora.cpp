/*
 * Compares the serial the printer gives with the configured one and tells the operator when they
 * differ.
 */
#include "devices/kit/SerieImpressora.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"

bool ConfereSerieImpressora(TZuvImp& driver, const QString& serie)
{
    // Blanks on either side are the printer's or the INI's padding, not the serial.
    if (!serie.trimmed().isEmpty() && serie.trimmed() == ParamsEcf()->LeSerialImpressora().trimmed())
        return true;
    driver.ExibeMensagem(QStringLiteral("Impressora foi trocada ou não configurada."), mtAlerta, mrOk, mbOk);
    return false;
}

bool ConfereSerieRespondida(TZuvImp& driver, const QString& serie)
{
    if (serie.isEmpty()) {
        driver.ExibeMensagem(QStringLiteral("Falha na comunicação com a Impressora."), mtAlerta, mrOk, mbOk);
        return false;
    }
    // Compared as they stand, without trimming, so padding on one side counts as another printer.
    // An empty answer was already reported above as a communication failure.
    if (serie != ParamsEcf()->LeSerialImpressora()) {
        driver.ExibeMensagem(QStringLiteral("Impressora foi trocada ou não configurada."), mtAlerta, mrOk, mbOk);
        return false;
    }
    return true;
}
