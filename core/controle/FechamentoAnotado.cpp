/*
 * Writes a closing's amounts and codes into one text note and puts them back into a TEncerramento
 * later. AnotaFechamento and AplicaFechamentoAnotado walk the same two tables, so an amount added
 * to a table is saved and restored with no other change. The messages for the operator come from
 * the table of means of payment alone. The note holds amounts and codes, not the cheques, cards or
 * other documents behind them.
 */
#include "core/controle/FechamentoAnotado.h"

#include "core/config/FuncoesNumeros.h"
#include "core/controle/CamposNota.h"
#include "core/registros/ValorMonetario.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"

namespace {

// One line of plain characters whatever the operator typed into the observation.
using Nota = TCamposNota;

// Marks the text as a closing's note of this layout.
const QString kVersao = QStringLiteral("v");
// AplicaFechamentoAnotado takes this exact value and no other, so raising it makes notes already
// saved under the old one unreadable.
const QString kVersaoAtual = QStringLiteral("1");

// The getter and setter of a row must belong to the same amount, or a restored note would put it
// in another field. The key must be unique in the whole note, kValores and the text fields
// included.
struct Meio {
    const char* chave; // in the note
    const char* nome;  // as the operator reads it
    const double& (TEncerramento::*le)() const;
    void (TEncerramento::*grava)(const double&);
    bool temDocumentos; // files documents besides its amount
};

// The change last: the message lists what was paid, then what went back.
const Meio kMeios[] = {
    {"din", "Dinheiro", &TEncerramento::GetVlrDinheiro, &TEncerramento::SetVlrDinheiro, false},
    {"che", "Cheque", &TEncerramento::GetVlrCheque, &TEncerramento::SetVlrCheque, true},
    {"pre", "Cheque pré-datado", &TEncerramento::GetVlrChPreDatado, &TEncerramento::SetVlrChPreDatado, true},
    {"rec", "Receber", &TEncerramento::GetVlrReceber, &TEncerramento::SetVlrReceber, true},
    {"con", "Convênio", &TEncerramento::GetVlrConvenio, &TEncerramento::SetVlrConvenio, true},
    {"tic", "Ticket", &TEncerramento::GetVlrTicket, &TEncerramento::SetVlrTicket, false},
    {"car", "Cartão", &TEncerramento::GetVlrCartao, &TEncerramento::SetVlrCartao, true},
    {"fin", "Financeira", &TEncerramento::GetVlrFinanceira, &TEncerramento::SetVlrFinanceira, true},
    {"cre", "Crédito", &TEncerramento::GetVlrCredito, &TEncerramento::SetVlrCredito, true},
    {"cfr", "Carta frete", &TEncerramento::GetVlrCartaFrete, &TEncerramento::SetVlrCartaFrete, true},
    {"cht", "Cheque troco", &TEncerramento::GetVlrChTroco, &TEncerramento::SetVlrChTroco, true},
    {"tro", "Troco", &TEncerramento::GetVlrTroco, &TEncerramento::SetVlrTroco, false},
};

// Amounts the closing's rows and postings read that are no means of payment.
struct Valor {
    const char* chave;
    const double& (TEncerramento::*le)() const;
    void (TEncerramento::*grava)(const double&);
};

const Valor kValores[] = {
    {"liq", &TEncerramento::GetVlrFinLiq, &TEncerramento::SetVlrFinLiq},
    {"ctc", &TEncerramento::GetVlrCreditoTrocoCheque, &TEncerramento::SetVlrCreditoTrocoCheque},
    {"fpo", &TEncerramento::GetVlrFarmaciaPopular, &TEncerramento::SetVlrFarmaciaPopular},
    {"tot", &TEncerramento::GetVlrTotalVenda, &TEncerramento::SetVlrTotalVenda},
};

// Amounts are kept as whole cents, 12,50 as "1250", and zero is not written. LeCentavos gets 0
// back because toLongLong gives 0 for a text that is no number.
void AnotaCentavos(Nota& q, const char* chave, double valor)
{
    if (const qint64 centavos = EmCentavos(valor); centavos != 0)
        q.Poe(QLatin1String(chave), QString::number(centavos));
}

double LeCentavos(const Nota& q, const char* chave)
{
    return DeCentavos(q.Le(QLatin1String(chave)).toLongLong());
}

void AnotaTexto(Nota& q, const char* chave, const QString& texto)
{
    if (!texto.isEmpty())
        q.Poe(QLatin1String(chave), texto);
}

QString LeTexto(const Nota& q, const char* chave)
{
    return q.Le(QLatin1String(chave));
}

void AnotaVendedor(Nota& q, const TVendedor* v, const char* codigo, const char* comissao)
{
    if (!v || v->GetCodVendedor().isEmpty())
        return;
    AnotaTexto(q, codigo, v->GetCodVendedor());
    if (v->GetComissao() != 0)
        q.Poe(QLatin1String(comissao), TextoGeralBr(v->GetComissao()));
}

// The code is replaced even by an empty one, but the commission stays as it was when its text does
// not parse. AnotaVendedor writes no commission when it is zero.
void AplicaVendedor(const Nota& q, TVendedor* v, const char* codigo, const char* comissao)
{
    if (!v)
        return;
    v->SetCodVendedor(LeTexto(q, codigo));
    double valor = 0;
    if (TentaLeNumeroBr(q.Le(QLatin1String(comissao)), valor))
        v->SetComissao(valor);
}

} // namespace

QString AnotaFechamento(const TEncerramento& enc, const TOperador* operador)
{
    Nota q;
    q.Poe(kVersao, kVersaoAtual);
    for (const Meio& m : kMeios)
        AnotaCentavos(q, m.chave, (enc.*m.le)());
    for (const Valor& v : kValores)
        AnotaCentavos(q, v.chave, (enc.*v.le)());
    // Signed, as the closing screen keeps it: below 0 a discount.
    AnotaCentavos(q, "aju", enc.GetTipoAjuste() == QLatin1String("D") ? -enc.GetVlrAjuste() : enc.GetVlrAjuste());
    AnotaTexto(q, "obs", enc.GetObservacao());
    AnotaTexto(q, "mid", enc.GetCodMidia());
    if (enc.GetCliente())
        AnotaTexto(q, "cli", enc.GetCliente()->GetCodCliente());
    AnotaVendedor(q, enc.GetVendedor(), "ven", "com");
    AnotaVendedor(q, enc.GetVendedor2(), "ven2", "com2");
    if (enc.GetTipoOperacao())
        AnotaTexto(q, "top", enc.GetTipoOperacao()->GetCodOperacao());
    if (operador) {
        AnotaTexto(q, "ope", operador->GetCodigo());
        AnotaTexto(q, "usu", operador->GetNomeUsuario());
    }
    return q.Texto();
}

// A note of another version returns nullopt before enc is touched. The client and the sellers are
// filled in only where enc already has the objects. The operation type is not applied: its code
// goes back to the caller with the operator's.
std::optional<TAutoriaFechamento> AplicaFechamentoAnotado(const QString& dados, TEncerramento& enc)
{
    const Nota q(dados);
    if (q.Le(kVersao) != kVersaoAtual)
        return std::nullopt;
    // Zeros are written too, so an amount enc held before does not survive beside the restored
    // ones.
    for (const Meio& m : kMeios)
        (enc.*m.grava)(LeCentavos(q, m.chave));
    for (const Valor& v : kValores)
        (enc.*v.grava)(LeCentavos(q, v.chave));
    // The sign carries the type: a discount of 5,00 was noted as -500 and comes back as -5,00.
    enc.SetAjuste(LeCentavos(q, "aju"));
    enc.SetObservacao(LeTexto(q, "obs"));
    enc.SetCodMidia(LeTexto(q, "mid"));
    if (enc.GetCliente())
        enc.GetCliente()->SetCodCliente(LeTexto(q, "cli"));
    AplicaVendedor(q, enc.GetVendedor(), "ven", "com");
    AplicaVendedor(q, enc.GetVendedor2(), "ven2", "com2");
    return TAutoriaFechamento{LeTexto(q, "ope"), LeTexto(q, "usu"), LeTexto(q, "top")};
}

// Gives a text such as "Dinheiro 50,00; Troco 5,00", in table order; amounts of zero cents are
// left out, and a closing with none gives an empty text.
QString PagamentosDoFechamento(const TEncerramento& enc)
{
    QStringList partes;
    for (const Meio& m : kMeios)
        if (const double valor = (enc.*m.le)(); EmCentavos(valor) != 0)
            partes << QString::fromUtf8(m.nome) + u' ' + FormataNumeroBr(valor, 2);
    return partes.join(QStringLiteral("; "));
}

// Names the means used whose documents the note does not hold: after a restore their amounts are
// there, but the cheques, cards or instalments are not.
QStringList MeiosSemDocumentos(const TEncerramento& enc)
{
    QStringList meios;
    for (const Meio& m : kMeios)
        if (m.temDocumentos && EmCentavos((enc.*m.le)()) != 0)
            meios << QString::fromUtf8(m.nome);
    return meios;
}
