/*
 * Cuts the fixed-position reply of the last Z reduction into a TDadosReducaoZ and asks the driver
 * for the fields the reply is not used for. In LeTotaisReducaoZ each amount passes through
 * ValorReducaoZ, which cuts its text with CampoReducaoZ, so one unreadable amount ends the whole
 * reading with ErroConversao. The set of ISS positions comes from a printer's list or from the
 * settings table, and only decides the letter put before each rate.
 */
#include "devices/kit/CamposReducaoZ.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classAliquota.h"
#include "core/config/classDadosReducaoZ.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "devices/kit/RespostaBiblioteca.h"

QString CampoReducaoZ(const TBufferResposta& resposta, int de, int ate)
{
    QString trecho;
    if (!resposta.Trecho(de, ate, trecho))
        throw ErroConversao(QStringLiteral("Resposta da última redução Z incompleta (posições %1 a %2).")
                                .arg(de)
                                .arg(ate)
                                .toStdString());
    return trecho;
}

double ValorReducaoZ(const TBufferResposta& resposta, int de, int ate)
{
    const QString digitos = CampoReducaoZ(resposta, de, ate);
    double valor = 0;
    // The last two digits are the decimals, so "00000000001234" reads as 12.34.
    if (!TentaLeDecimaisImplicitos(digitos, 2, valor))
        throw ErroConversao((QStringLiteral("Valor inválido na última redução Z: \"") + digitos + u'"').toStdString());
    return valor;
}

void AdicionaAliquotaReducaoZ(TColAliquota& lista, const QString& codigo, double valor, int sequencia)
{
    // A rate without sales leaves a gap, not a shift: if only rates 1 and 3 sold, the list holds
    // sequences 1 and 3.
    if (valor <= 0)
        return;
    auto a = std::make_unique<TAliquota>();
    a->SetCodigo(codigo);
    a->SetValor(valor);
    a->SetSequencia(sequencia);
    lista.Adiciona(std::move(a));
}

QSet<int> IndicesAliquotasIss(const QString& lista)
{
    const QString texto = lista.trimmed();
    QSet<int> iss;
    // Testing i + 2 accepts a last number with no separator after it: "03,04" has size 5, so i = 0
    // gives 3, i = 3 gives 4 and i = 6 stops. A pair that is not a number is skipped, and an empty
    // text gives an empty set.
    for (qsizetype i = 0; i + 2 <= texto.size(); i += 3) {
        bool ok = false;
        const int n = texto.mid(i, 2).toInt(&ok);
        if (ok)
            iss.insert(n);
    }
    return iss;
}

bool LeIdentificacaoReducaoZ(TZuvImp& driver, TDadosReducaoZ& z)
{
    QString texto;
    driver.RetornaNumeroSerie(texto);
    z.NumeroSerie = texto.trimmed();
    driver.RetornaDataMovimentoUltimaReducao(texto);
    // On this return z already holds the serial number; its other fields are untouched.
    if (texto.trimmed().isEmpty())
        return false;
    z.DataMovimento = LeDataBr(texto.trimmed());
    driver.RetornaNumeroECF(texto);
    z.NumeroEcf = texto.trimmed();
    driver.RetornaDataUltimaReducao(texto);
    z.DataReducao = LeDataBr(texto.trimmed());
    driver.RetornaHoraUltimaReducao(texto);
    z.HoraReducao = texto.trimmed();
    // Emptied so that the hour cannot end up as the CRZ if the query leaves the text as it was.
    texto.clear();
    driver.RetornaCRZ(texto);
    z.CRZ = texto.trimmed();
    driver.RetornaCRO(texto);
    z.CRO = texto.trimmed();
    return true;
}

void LeTotaisReducaoZ(const TBufferResposta& resposta, const QSet<int>& iss, TDadosReducaoZ& z)
{
    constexpr int kAliquotas = 16;
    // The three totals outside the rates, in the order they are listed.
    struct TotalSemAliquota {
        const char* codigo;
        int de, ate, sequencia;
    };
    constexpr TotalSemAliquota kSemAliquota[] = {{"F", 370, 383, kSequenciaSubstituicao},
                                                 {"N", 356, 369, kSequenciaNaoIncidencia},
                                                 {"I", 342, 355, kSequenciaIsencao}};

    // This is the highest position read here, so a reply shorter than 584 throws before z changes.
    // An invalid amount further down throws with z partly filled.
    z.COO = CampoReducaoZ(resposta, 579, 584);
    z.GrandeTotal = ValorReducaoZ(resposta, 4, 21);
    z.Cancelamentos = ValorReducaoZ(resposta, 23, 36);
    z.Descontos = ValorReducaoZ(resposta, 38, 51);
    // Past the F total: the 9 non-fiscal totals, the surcharges, the withdrawals and the supplies.
    z.OperacoesNaoFiscais = 0;
    // Fields of 14 characters back to back: n = 0 is 385 to 398 and n = 8 is 497 to 510.
    for (int n = 0; n < 9; ++n)
        z.OperacoesNaoFiscais += ValorReducaoZ(resposta, 385 + n * 14, 398 + n * 14);
    z.Acrescimos = ValorReducaoZ(resposta, 512, 525);
    z.OperacoesNaoFiscais += ValorReducaoZ(resposta, 527, 540) + ValorReducaoZ(resposta, 542, 555);
    for (int n = 1; n <= kAliquotas; ++n) {
        // Percentages take 4 characters each, rate 1 at 53 to 56 and rate 16 at 113 to 116. Their
        // totals take 14, from 118 to 131 up to 328 to 341. A percentage "1800" becomes "S1800" or
        // "T1800".
        const QString percentual = CampoReducaoZ(resposta, 53 + (n - 1) * 4, 52 + n * 4);
        AdicionaAliquotaReducaoZ(z.Aliquotas,
                                 (iss.contains(n) ? QStringLiteral("S") : QStringLiteral("T")) + percentual,
                                 ValorReducaoZ(resposta, 118 + (n - 1) * 14, 117 + n * 14), n);
    }
    for (const TotalSemAliquota& t : kSemAliquota)
        AdicionaAliquotaReducaoZ(z.Aliquotas, QLatin1String(t.codigo), ValorReducaoZ(resposta, t.de, t.ate),
                                 t.sequencia);
}

QSet<int> IndicesIssDosAjustes()
{
    QSet<int> iss;
    const TColAliquota& tabela = ParamsEcf()->Aliquotas;
    for (int i = 0; i < tabela.Count(); ++i) {
        const TAliquota& a = *tabela.GetAliquota(i);
        bool numero = false;
        // Codes that are not numbers are passed over; "03" and "3" both give position 3.
        const int posicao = a.Codigo().trimmed().toInt(&numero);
        if (numero && a.Tipo() == u"S")
            iss.insert(posicao);
    }
    return iss;
}
