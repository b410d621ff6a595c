// Date, document and receivable routines of the shared-routines object.
#include "core/config/classFuncoesVorpane.h"

#include "core/config/IImpressoraFuncoes.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"

#include <cmath>

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// Two-digit years: below 50 in this century, from 50 on in the last.
QString SeculoDoAno(int doisDigitos)
{
    // The prefix stays text because callers put it in front of the typed digits: "05" becomes
    // "2005", where adding numbers would need the zero restored.
    return doisDigitos < 50 ? QStringLiteral("20") : QStringLiteral("19");
}

// Day n of the month; days past the month's end carry into the next one.
QDate DiaDoMes(int ano, int mes, int dia)
{
    // Counting from day 1 keeps the date valid for any day number: day 30 of February 2023 is 1
    // February plus 29 days, 2 March.
    return QDate(ano, mes, 1).addDays(dia - 1);
}

// Accepts ASCII digits only, so it stops the signs that toInt would let through. Empty text
// passes; a caller that minds must test for it first.
bool SoDigitos(const QString& texto)
{
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Needs a non-empty text, since front() has nothing to read otherwise; ValidaCpfCnpj tests isEmpty
// first.
bool TodosIguais(const QString& texto)
{
    return texto.count(texto.front()) == texto.size();
}

// Check digit of a CPF sum: 11 − (s mod 11), or 0 when the rest is 0 or 1.
int DigitoCpf(int soma)
{
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// Expects digits only, which ValidaCpfCnpj has already ensured. One pass builds both sums, with
// weights 10 to 2 and 11 to 3; the second is completed by the first check digit times 2. For
// 111444777 the first sum is 162, rest 8, digit 3; the second is 198 + 6 = 204, rest 6, digit 5.
bool CpfValido(const QString& cpf)
{
    if (cpf.size() < 11)
        return false;
    int soma1 = 0, soma2 = 0;
    for (int i = 0; i < 9; ++i) {
        const int d = cpf[i].digitValue();
        soma1 += d * (10 - i);
        soma2 += d * (11 - i);
    }
    const int d1 = DigitoCpf(soma1);
    const int d2 = DigitoCpf(soma2 + d1 * 2);
    return cpf[9].digitValue() == d1 && cpf[10].digitValue() == d2;
}

} // namespace

// Day and month may have one digit, the year must have two or four: "5/3/24" is 5 March 2024. A
// text of the wrong shape leaves the flags false, so it ends in the same ErroConversao as an
// impossible date such as 31/02.
QDate LeDataBr(const QString& texto)
{
    const QString t = texto.trimmed();
    const QStringList partes = t.split(QLatin1Char('/'));
    bool okDia = false, okMes = false, okAno = false;
    QDate data;
    if (partes.size() == 3 && (partes[2].size() == 2 || partes[2].size() == 4) && SoDigitos(partes[2])) {
        int ano = partes[2].toInt(&okAno);
        if (partes[2].size() == 2)
            ano = (SeculoDoAno(ano) + partes[2]).toInt();
        data = QDate(ano, partes[1].toInt(&okMes), partes[0].toInt(&okDia));
    }
    if (!okDia || !okMes || !okAno || !data.isValid())
        throw ErroConversao(("'" + texto + "' não é uma data válida").toStdString());
    return data;
}

// Works by fixed positions: day at 0, month at 3, year at 6. With today in March 2025, "7 /  /"
// becomes "07/03/2025", and a text without a day comes back unchanged. Day and month are not
// checked against the calendar here; LeDataBr does that.
QString TFuncoesVorpane::CompletaData(const QString& data) const
{
    QString texto = data;
    if (texto.mid(6, 4).trimmed().isEmpty()) {
        if (texto.mid(0, 2).trimmed().isEmpty())
            return texto;
        const QDate hoje = Relogio().Hoje();
        const QString ano = QString::number(hoje.year());
        if (!texto.mid(3, 2).trimmed().isEmpty())
            texto = texto.trimmed() + ano;
        else
            texto = PreencheZeros(texto.mid(0, 2), 2) + QLatin1Char('/') + FormataNumeroZeros(hoje.month(), 2)
                    + QLatin1Char('/') + ano;
    }
    // A year just filled in also passes through here; having four digits, it is returned as it is.
    // Only a two-digit year gets a century: "10/08/24" becomes "10/08/2024".
    const QString aparado = texto.trimmed();
    const QString doisDigitos = aparado.mid(6, 2);
    if (doisDigitos.isEmpty())
        return texto;
    bool ok = false;
    const int ano = doisDigitos.toInt(&ok);
    if (!ok || !SoDigitos(doisDigitos.trimmed()))
        throw ErroConversao(("'" + doisDigitos + "' não é um ano válido").toStdString());
    const QString seculo = aparado.mid(8, 2).trimmed();
    // A three-digit year only raises the warning; the text is still returned as typed.
    if (!seculo.isEmpty()) {
        if (seculo.size() == 1)
            MostraMensagem(QStringLiteral("Atenção Data Suspeita:\r\n") + texto, mtAlerta, mbOk);
        return texto;
    }
    return aparado.left(6) + SeculoDoAno(ano) + doisDigitos;
}

bool TFuncoesVorpane::ValidaCpfCnpj(const QString& digitos, const QString& tipoPessoa) const
{
    const QString t = digitos.trimmed();
    // Repeated digits need their own refusal because they can satisfy the sums: eleven ones give
    // 54 and then 65, both with rest 10 and so digit 1.
    if (t.isEmpty() || TodosIguais(t) || !SoDigitos(t))
        return false;
    // The 13-digit call includes the first check digit as typed; if that one is wrong, the
    // comparison already fails on it. Any type other than "J" is checked as a CPF.
    if (tipoPessoa == QLatin1String("J"))
        return t.size() >= 14 && t.right(2) == DigitoCnpj(t.left(12)) + DigitoCnpj(t.left(13));
    return CpfValido(t);
}

// Weights run 2 to 9 from the right and start over, so the same loop serves 12 and 13 digits. For
// 112223330001 the sum is 102, rest 3, digit 8. The result is text so that the caller's + joins
// two digits instead of adding them.
QString TFuncoesVorpane::DigitoCnpj(const QString& digitos) const
{
    const QString t = digitos.trimmed();
    if (!SoDigitos(t))
        throw ErroConversao(("'" + t + "' não é um número válido").toStdString());
    int soma = 0;
    int peso = 2;
    for (qsizetype i = t.size(); i-- > 0;) {
        soma += t[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return QString::number(resto > 1 ? 11 - resto : 0);
}

QString TFuncoesVorpane::ProximoDiaSemana(int diaSemana, const QString& data) const
{
    const QDate base = LeDataBr(data);
    const int atual = base.dayOfWeek() % 7 + 1; // 1 Sunday … 7 Saturday
    // The result is strictly after the base date: from a Wednesday (4), asking for 6 gives 2 days,
    // 2 gives 5, and 4 gives a full week.
    const int dias = atual < diaSemana ? diaSemana - atual : diaSemana - atual + 7;
    return base.addDays(dias).toString(kFormatoData);
}

// Each month has two due days, diaVencimento and 15 days later, and a date inside the grace days
// before one moves to the next. With due day 10 and grace 3, the 5th gives the 10th, the 8th gives
// the 25th, the 20th gives the 25th and the 23rd gives the 10th of the next month.
QString TFuncoesVorpane::CalculaVencimentoQuinzenal(int diaVencimento, int diasCarencia, const QString& data) const
{
    const QDate base = LeDataBr(data);
    const int dia = base.day();
    QDate vencimento;
    if (dia > 15) {
        if (dia < diaVencimento - diasCarencia + 15) {
            vencimento = DiaDoMes(base.year(), base.month(), diaVencimento + 15);
        } else {
            const QDate proximoMes = base.addMonths(1);
            vencimento = DiaDoMes(proximoMes.year(), proximoMes.month(), diaVencimento);
        }
    } else {
        const int diaNoMes = dia < diaVencimento - diasCarencia ? diaVencimento : diaVencimento + 15;
        vencimento = DiaDoMes(base.year(), base.month(), diaNoMes);
    }
    return vencimento.toString(kFormatoData);
}

// Returns the amount with interest included, unrounded. Lateness is counted to the printer's
// movement date, not the computer's clock, and a printer text that is no date makes LeDataBr
// throw.
double TFuncoesVorpane::CalculaJuros(const QString& tipo, int diasCarencia, const QDate& vencimento, double taxaMensal,
                                     double valor) const
{
    if (taxaMensal <= 0)
        return valor;
    QString textoMovimento;
    Impressora().RetornaDataMovimento(textoMovimento);
    const QDate movimento = LeDataBr(textoMovimento);
    const qint64 dias = vencimento.daysTo(movimento);
    if (movimento <= vencimento || dias <= diasCarencia)
        return valor;
    // Grace days are never charged, even once exceeded: 10 days late with 3 of grace pays for 7.
    const double diasCobrados = static_cast<double>(dias - diasCarencia);
    // Compound interest takes the 30th root of the monthly factor as the daily one; simple
    // interest charges a thirtieth of the rate per day, so 100 at 3% for 10 charged days gives
    // 101.
    if (tipo == QLatin1String("C"))
        return valor * std::pow(std::pow(1 + taxaMensal / 100, 1.0 / 30), diasCobrados);
    return valor + diasCobrados * valor * taxaMensal / 30 / 100;
}

QString TFuncoesVorpane::DescricaoTipoMovimento(const QString& codigo) const
{
    // The position is the code's second digit, so the order must not change. Names are
    // blank-filled to 14 characters, the length of the fallback text too.
    static const QStringList nomes = {
        QStringLiteral("Devolucao     "), QStringLiteral("Entrada Docto."), QStringLiteral("Transferencia "),
        QStringLiteral("Protesto      "), QStringLiteral("Liq. Total    "), QStringLiteral("Liq. Parcial  "),
        QStringLiteral("Prorrogacao   "), QStringLiteral("Cancelamento  "), QStringLiteral("Estorno Liq.  "),
        QStringLiteral("Devolução     "),
    };
    if (codigo.size() == 2 && codigo[0] == QLatin1Char('0') && codigo[1] >= QLatin1Char('0')
        && codigo[1] <= QLatin1Char('9'))
        return nomes[codigo[1].digitValue()];
    return QStringLiteral("Indefinido ???");
}

QString TFuncoesVorpane::NaturezaTipoMovimento(const QString& codigo) const
{
    static const QStringList creditos = {QStringLiteral("00"), QStringLiteral("04"), QStringLiteral("05"),
                                         QStringLiteral("07")};
    static const QStringList debitos = {QStringLiteral("01"), QStringLiteral("06"), QStringLiteral("08")};
    if (creditos.contains(codigo))
        return QStringLiteral("C");
    if (debitos.contains(codigo))
        return QStringLiteral("D");
    // Codes 02, 03 and 09, like unknown ones, have neither nature; the blank keeps the result one
    // character long.
    return QStringLiteral(" ");
}
