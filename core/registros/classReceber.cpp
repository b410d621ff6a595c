/*
 * Splits an amount into instalments whose due dates come from the payment terms. GeraParcelas
 * empties the list, makes sure terms exist, then gets each date from CalculaVencimento and appends
 * through AdicionaParcela. Instalment values are kept in whole cents while they are summed, and
 * dates travel as text, so writing and parsing must share FormatoData.
 */
#include "core/registros/classReceber.h"

#include "core/registros/ValorMonetario.h"

namespace {
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
} // namespace

QDate TReceber::DiaNoMes(const QDate& base, int& dia)
{
    for (; dia > 1; --dia) {
        const QDate candidato(base.year(), base.month(), dia);
        if (candidato.isValid())
            return candidato;
    }
    // Reached when dia comes in at 1 or below; it is normalised too, because CalculaVencimento
    // stores it back in the terms.
    dia = 1;
    return QDate(base.year(), base.month(), 1);
}

TReceber::TReceber()
{
    SetCondPag(std::make_unique<TCondPag>());
    SetParcelas(std::make_unique<TColParcelas>());
}

TReceber::~TReceber() = default;

QString TReceber::CalculaVencimento(int n, const QDate& dataMovimento)
{
    TCondPag& cond = *GetCondPag();
    if (cond.GetVencerNoDia() < 1)
        return dataMovimento.addDays(cond.Prazo(n)).toString(FormatoData);
    int dia = cond.GetVencerNoDia();
    QDate candidato = DiaNoMes(dataMovimento, dia);
    cond.SetVencerNoDia(dia);
    // With due day 10, grace 30 and a movement on 15/03, 10/03 becomes 10/04; that is not after
    // 14/04, so it moves on to 10/05. Instalment 3 then falls on 10/07.
    if (dataMovimento.day() >= dia)
        candidato = candidato.addMonths(1);
    if (candidato <= dataMovimento.addDays(cond.GetCarencia()))
        candidato = candidato.addMonths(1);
    // Counting from the first date, not the previous instalment, keeps a day 31: 31/01, 28/02,
    // 31/03.
    if (n >= 2)
        candidato = candidato.addMonths(n - 1);
    return candidato.toString(FormatoData);
}

TColParcelas& TReceber::ParcelasVazias()
{
    if (!GetParcelas())
        SetParcelas(std::make_unique<TColParcelas>());
    GetParcelas()->Limpa();
    return *GetParcelas();
}

void TReceber::AdicionaParcela(const QDate& vencimento, qint64 centavos)
{
    auto parcela = std::make_unique<TParc>();
    parcela->SetDtVencimento(vencimento.toString(FormatoData));
    parcela->SetValor(DeCentavos(centavos));
    GetParcelas()->Add(std::move(parcela));
}

void TReceber::GeraParcelas(const QDate& dataMovimento)
{
    ParcelasVazias();
    if (!GetCondPag())
        SetCondPag(std::make_unique<TCondPag>());
    const TCondPag& cond = *GetCondPag();
    const qint64 total = EmCentavos(GetValor());
    auto vencimento = [&](int n) { return QDate::fromString(CalculaVencimento(n, dataMovimento), FormatoData); };
    if (cond.GetVencerNoDia() >= 1 && cond.NumeroParcelas() == 0) {
        AdicionaParcela(vencimento(1), total);
        return;
    }
    const int parcelas = cond.NumeroParcelas() > 0 ? cond.NumeroParcelas() : 1;
    const bool porPercentual = cond.TotalPercentual() > 0;
    qint64 soma = 0;
    for (int n = 1; n < parcelas; ++n) {
        // Without percentages, 100.00 in three gives 33.33, 33.33 and a last 33.34. With them, the
        // last instalment's own percentage is not read here.
        const double base = porPercentual ? cond.Percentual(n) * GetValor() / 100.0 : GetValor() / parcelas;
        const qint64 centavos = EmCentavos(base);
        AdicionaParcela(vencimento(n), centavos);
        soma += centavos;
    }
    // The last one takes what is left, so the instalments add up to the amount.
    AdicionaParcela(vencimento(parcelas), total - soma);
}

void TReceber::Limpa()
{
    ParcelasVazias();
    if (GetCondPag())
        GetCondPag()->SetCodigo(QString());
    SetValor(0);
}
