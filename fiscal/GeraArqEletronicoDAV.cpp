/*
 * Generates the electronic file of the DAVs issued in a period. The branch and the DAVs are read
 * first, and every DAV number is checked before any line is built. Then come the D1 header, one D2
 * line per DAV and the D9 trailer, collected in a TArquivoFiscal until Grava. An empty period
 * gives a message and False, while a missing branch or a bad number raises ErroArquivoFiscal.
 */
#include "fiscal/GeraArqEletronicoDAV.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassDAVEmitidos.h"
#include "core/registros/classEmpresa.h"
#include "fiscal/CamposFiscais.h"
#include "fiscal/Filial.h"

namespace fiscal {

// Returns the number without leading zeros, or raises an error naming the DAV when the trimmed
// code is empty or has anything but ASCII digits.
QString NumeroDAV(const TDAVEmitidos& dav)
{
    const QString numero = dav.GetCodigo().trimmed();
    bool digitos = !numero.isEmpty();
    for (const QChar c : numero)
        digitos = digitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digitos)
        throw ErroArquivoFiscal(
            QStringLiteral("O arquivo ArqDAVEmitidos.txt não foi gerado:\ro DAV \"%1\" não tem um número válido.")
                .arg(dav.GetCodigo())
                .toStdString());
    qsizetype i = 0;
    // Stopping before the last character keeps one digit: "00123" gives "123" and "000" gives "0".
    while (i < numero.size() - 1 && numero[i] == QLatin1Char('0'))
        ++i;
    return numero.mid(i);
}

bool GeraArquivoDAV(const QString& dataInicial, const QString& dataFinal, const QString& inscMunicipal,
                    const Avanco& avanco)
{
    const std::unique_ptr<TFilial> filial = ExigeFilial();
    const std::unique_ptr<TColDAVEmitidos> davs = DmPdvFisc()->BuscaDavsEmitidos(dataInicial, dataFinal);
    if (!davs || davs->Count() == 0) {
        MostraMensagem(QStringLiteral("Não existem DAV's neste período."), mtInformacao);
        return false;
    }
    // Same index as the DAVs, so numeros[i] below belongs to item i.
    QStringList numeros;
    for (int i = 0; i < davs->Count(); ++i)
        numeros << NumeroDAV(*davs->GetItem(i));

    const QString pasta = Funcoes()->PastaArquivosFiscais();
    // 155 is the register name plus the D2 fields below: 2+14+20+1+7+20+20+6+13+8+30+8+6. Changing
    // a field's width means changing this total.
    TArquivoFiscal arquivo(pasta + QStringLiteral("ArqDAVEmitidos.txt"), TamanhosEletronicos(QStringLiteral("D"), 155));
    EscreveCabecalho(arquivo, QStringLiteral("D1"), *filial, InscricaoEstadual::SemPonto, inscMunicipal);
    const Campo cnpj = CampoCnpj(*filial);
    for (int i = 0; i < davs->Count(); ++i) {
        const TDAVEmitidos& d = *davs->GetItem(i);
        // The total goes in centavos with no separator: 1234.56 becomes 123456 and is written
        // "00123456". Z does not cut, so a total of more than 8 digits exceeds its field instead
        // of losing its high digits.
        arquivo.Adiciona(QStringLiteral("D2"),
                         {cnpj,
                          {QStringLiteral("número de série"), 20, XAparado(d.GetNumSerie(), 20)},
                          {QStringLiteral("MF adicional"), 1, XAparado(d.GetMFAdicional(), 1)},
                          {QStringLiteral("tipo de ECF"), 7, XAparado(d.GetTipoECF(), 7)},
                          {QStringLiteral("marca"), 20, XAparado(d.GetMarca(), 20)},
                          {QStringLiteral("modelo"), 20, XAparado(d.GetModelo(), 20)},
                          {QStringLiteral("COO"), 6, Z(d.GetCOO(), 6)},
                          {QStringLiteral("número do DAV"), 13, X(numeros[i], 13)},
                          {QStringLiteral("data do DAV"), 8, Data(d.GetData())},
                          {QStringLiteral("título"), 30, XAparado(d.GetTitulo(), 30)},
                          {QStringLiteral("valor total"), 8, Z(QString::number(EmCentavos(d.GetTotal())), 8)},
                          {QStringLiteral("CCF"), 6, Z(d.GetCCF(), 6)}});
        // The callback is optional, and calling an empty std::function would throw.
        if (avanco)
            avanco(i + 1, davs->Count());
    }
    // Must follow the loop, since the trailer counts the D2 lines added so far, and precede Grava
    // to be part of the file.
    EscreveTrailer(arquivo, QStringLiteral("D9"), *filial, InscricaoEstadual::SemPonto, QStringLiteral("D2"));
    arquivo.Grava();
    // Comes after Grava, so an exception raised there leaves no message of success.
    MostraMensagem(QStringLiteral("Arquivo \"ArqDAVEmitidos.Txt\" gerado com sucesso em ") + pasta, mtInformacao);
    return true;
}

} // namespace fiscal
