// The data of the last Z reduction as TBematech reads them: the 631-character reply, the
// identity and dates of the printer, and the ISS rates by index.
#include "devices/classBematech.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/classDadosReducaoZ.h"
#include "core/config/classFuncoesVorpane.h"
#include "devices/FuncoesBemafi.h"
#include "devices/RespostaBiblioteca.h"

#include <QtCore/QSet>

namespace {

// The reply holds this many rate slots, numbered from 1. The totals outside the rates take the
// sequences after it, 17 to 19.
constexpr int kAliquotas = 16;

// A field of the reply; a reply too short for it is as unreadable as letters in an amount.
QString Campo(const TBufferResposta& r, int de, int ate)
{
    // Positions count from 1 and include both ends, as in the printer's layout, so 4 to 21 is an
    // 18-character field.
    QString trecho;
    if (!r.Trecho(de, ate, trecho))
        throw ErroConversao(QStringLiteral("Resposta da última redução Z incompleta (posições %1 a %2).")
                                .arg(de)
                                .arg(ate)
                                .toStdString());
    return trecho;
}

// Reads an amount with two implied decimals, so "00000000001234" is 12.34. Unreadable digits throw
// ErroConversao instead of passing as zero, which would look like a day without that total.
double Valor(const TBufferResposta& r, int de, int ate)
{
    const QString digitos = Campo(r, de, ate);
    double valor = 0;
    if (!TentaLeDecimaisImplicitos(digitos, 2, valor))
        throw ErroConversao((QStringLiteral("Valor inválido na última redução Z: \"") + digitos + u'"').toStdString());
    return valor;
}

QDate Data(const QString& texto)
{
    return LeDataBr(texto.trimmed());
}

void AdicionaAliquota(TColAliquota& lista, const QString& codigo, double valor, int sequencia)
{
    // Totals without movement stay out of the list, so the sequences in it can have gaps: the
    // sequence names the printer's slot, not the place in the list.
    if (valor <= 0)
        return;
    auto a = std::make_unique<TAliquota>();
    a->SetCodigo(codigo);
    a->SetValor(valor);
    a->SetSequencia(sequencia);
    lista.Adiciona(std::move(a));
}

} // namespace

// Gives the 1-based indexes of the rates that are ISS. A failed query and a reply without indexes
// both give an empty set.
QSet<int> TBematech::LeIndicesAliquotasIss()
{
    TBufferResposta indices(79);
    QSet<int> iss;
    if (!Consulta([this](char* b) { return Bemafi().VerificaIndiceAliquotasIss(b); }, indices))
        return iss;
    const QString texto = indices.TextoSemBrancos();
    // Each entry is two digits followed by one separator, hence the step of 3: "01,05,12" gives 1,
    // 5 and 12. A pair that is not a number is skipped.
    for (qsizetype i = 0; i + 2 <= texto.size(); i += 3) {
        bool ok = false;
        const int n = texto.mid(i, 2).toInt(&ok);
        if (ok)
            iss.insert(n);
    }
    return iss;
}

// Joins the fixed positions of one reply with values asked for separately. It returns null when
// the reply cannot be had or there is no last reduction, and throws ErroConversao when a field is
// missing or an amount is unreadable, so callers must handle both.
std::unique_ptr<TDadosReducaoZ> TBematech::RetornaDadosReducaoZ()
{
    TBufferResposta r(631);
    if (!Consulta([this](char* b) { return Bemafi().DadosUltimaReducao(b); }, r))
        return nullptr;
    QString texto;
    auto z = std::make_unique<TDadosReducaoZ>();
    RetornaNumeroSerie(texto);
    z->NumeroSerie = texto.trimmed();
    RetornaDataMovimentoUltimaReducao(texto);
    // A printer that has made no reduction yet has no last reduction to report.
    if (texto.trimmed().isEmpty())
        return nullptr;
    z->DataMovimento = Data(texto);
    RetornaNumeroECF(texto);
    z->NumeroEcf = texto.trimmed();
    // Drops the ECF number, so that it cannot pass for the CRZ if the next query leaves the text
    // untouched.
    texto.clear();
    RetornaCRZ(texto);
    z->CRZ = texto.trimmed();
    RetornaCRO(texto);
    z->CRO = texto.trimmed();
    z->GrandeTotal = Valor(r, 4, 21);
    z->Cancelamentos = Valor(r, 23, 36);
    z->Descontos = Valor(r, 38, 51);
    const QSet<int> iss = LeIndicesAliquotasIss();
    for (int n = 1; n <= kAliquotas; ++n) {
        // Four characters per rate: n = 1 reads 53 to 56, n = 2 reads 57 to 60 and n = 16 ends at
        // 116. With "1800" in slot 3, the code is "S1800" if 3 is an ISS index, otherwise "T1800".
        const QString percentual = Campo(r, 53 + (n - 1) * 4, 52 + n * 4);
        const QString codigo = (iss.contains(n) ? QStringLiteral("S") : QStringLiteral("T")) + percentual;
        // Fourteen digits per amount in the same slot order: n = 1 reads 118 to 131 and n = 16
        // reads 328 to 341.
        AdicionaAliquota(z->Aliquotas, codigo, Valor(r, 118 + (n - 1) * 14, 117 + n * 14), n);
    }
    // These three follow the rates in the reply as I, N, F from position 342, but are added in the
    // reverse order, F first.
    AdicionaAliquota(z->Aliquotas, QStringLiteral("F"), Valor(r, 370, 383), 17);
    AdicionaAliquota(z->Aliquotas, QStringLiteral("N"), Valor(r, 356, 369), 18);
    AdicionaAliquota(z->Aliquotas, QStringLiteral("I"), Valor(r, 342, 355), 19);
    z->COO = Campo(r, 579, 584);
    RetornaDataUltimaReducao(texto);
    z->DataReducao = Data(texto);
    RetornaHoraUltimaReducao(texto);
    z->HoraReducao = texto.trimmed();
    return z;
}
