/*
 * Builds a payment form from one row, reading each column through the caller's function, so it
 * needs no dataset of its own; the caller owns the result.
 */
#include "closing/encerramento/FormaPagtoEcf.h"

#include "core/registros/classFormaPagto.h"

std::unique_ptr<TFormaPagto> FormaPagtoDaLinha(const std::function<QVariant(const QString&)>& campo)
{
    // Only "S", blanks around it aside, turns a permission on: a null column reads as empty text
    // and leaves it off.
    const auto ligado = [&campo](const char* nome) {
        return campo(QLatin1String(nome)).toString().trimmed() == QLatin1String("S");
    };
    auto forma = std::make_unique<TFormaPagto>();
    forma->SetDescricao(campo(QStringLiteral("DESCRICAO")).toString());
    // A form with no price table sells at the normal prices rather than at table 0.
    const QVariant preco = campo(QStringLiteral("PRECOUTILIZAR"));
    // Null, zero, negative or non-numeric values skip the setter, so the form keeps the table it
    // was constructed with.
    if (!preco.isNull() && preco.toInt() > 0)
        forma->SetPrecoUtilizar(preco.toInt());
    forma->SetDinheiro(ligado("DINHEIRO"));
    forma->SetCheque(ligado("CHEQUE"));
    forma->SetChequeSomenteAVista(ligado("CHEQUESOMENTEAVISTA"));
    forma->SetCartao(ligado("CARTAO"));
    forma->SetCartaoSomenteDebito(ligado("CARTAOSOMENTEDEBITO"));
    forma->SetReceber(ligado("RECEBER"));
    forma->SetConvenio(ligado("CONVENIO"));
    forma->SetTicket(ligado("TICKET"));
    forma->SetFinanceira(ligado("FINANCEIRA"));
    return forma;
}
