/*
 * Builds the records that open and close an electronic fiscal file, both carrying the shop's CNPJ
 * and state registration. Each writing function adds one line to the TArquivoFiscal it is given.
 * The header goes before the details and the trailer after them, because the trailer counts the
 * detail lines present at the time of the call.
 */
#include "fiscal/CabecalhoEletronico.h"

#include "core/registros/classEmpresa.h"
#include "fiscal/CamposFiscais.h"

namespace fiscal {

namespace {

Campo CampoIe(const TFilial& filial, InscricaoEstadual ie)
{
    QString texto = filial.GetInscEst();
    texto.remove(QLatin1Char('.'));
    if (ie == InscricaoEstadual::SemPontoNemHifen)
        texto.remove(QLatin1Char('-'));
    return {QStringLiteral("inscrição estadual"), 14, XAparado(texto, 14)};
}

} // namespace

QHash<QString, int> TamanhosEletronicos(const QString& letra, int tamanhoDetalhe)
{
    // Widths include the two-character register name: the header is 2+14+14+14+50 = 94 and the
    // trailer 2+14+14+6 = 36, so a field width changed below must change here too.
    return {{letra + QLatin1Char('1'), 94}, {letra + QLatin1Char('2'), tamanhoDetalhe}, {letra + QLatin1Char('9'), 36}};
}

Campo CampoCnpj(const TFilial& filial)
{
    return {QStringLiteral("CNPJ"), 14, Cnpj(filial.GetCGC())};
}

void EscreveCabecalho(TArquivoFiscal& a, const QString& registro, const TFilial& filial, InscricaoEstadual ie,
                      const QString& inscMunicipal)
{
    a.Adiciona(registro, {CampoCnpj(filial),
                          CampoIe(filial, ie),
                          {QStringLiteral("inscrição municipal"), 14, XAparado(inscMunicipal, 14)},
                          {QStringLiteral("razão social"), 50, XAparado(filial.GetRazaoSocial(), 50)}});
}

void EscreveTrailer(TArquivoFiscal& a, const QString& registro, const TFilial& filial, InscricaoEstadual ie,
                    const QString& detalhe)
{
    a.Adiciona(
        registro,
        {CampoCnpj(filial), CampoIe(filial, ie), {QStringLiteral("total de registros"), 6, N(a.Linhas(detalhe), 6)}});
}

} // namespace fiscal
