/*
 * Validates the patient data of a prescription and decides what to do with each item from its
 * quantities. VerificaTudo runs the four field checks and stops at the first failure, which
 * carries the field, the text to show and whether to empty the field. Quantities are compared as
 * whole thousandths, so the rounding noise of doubles does not sway a decision.
 */
#include "services/RegrasFarmaciaPopular.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"

#include <cmath>

namespace farmaciapopular {

namespace {

FalhaPaciente Falha(CampoPaciente campo, const QString& mensagem, bool esvazia = false)
{
    return {campo, mensagem, esvazia};
}

// Rounds to the nearest thousandth: 0.1 + 0.2 and 0.3 differ as doubles, but both become 300.
qint64 Milesimos(double quantidade)
{
    return std::llround(quantidade * 1000.0);
}

} // namespace

QString SoDigitosMascara(const QString& texto)
{
    QString t = texto;
    for (QChar c : {QLatin1Char('.'), QLatin1Char('-'), QLatin1Char('/')})
        t.remove(c);
    // Blanks go only at the two ends, which is enough for an untouched mask to come out empty; one
    // between digits stays.
    return t.trimmed();
}

QDate DataMovimento(const QString& ddmmaa)
{
    QDate d = QDate::fromString(ddmmaa.trimmed(), QStringLiteral("dd/MM/yy"));
    // Qt places a two-digit year in the 1900s, so "05/03/24" reads as 1924 and is moved to 2024.
    if (d.isValid() && d.year() < 2000)
        d = d.addYears(100);
    return d;
}

// estadoExiste has to hold a callable, as VerificaUf calls it directly with the trimmed,
// upper-case code.
RegrasPaciente::RegrasPaciente(QDate movimento, std::function<bool(const QString&)> estadoExiste)
    : movimento_(movimento), estadoExiste_(std::move(estadoExiste))
{
}

std::optional<FalhaPaciente> RegrasPaciente::VerificaCpf(const QString& cpf) const
{
    const QString digitos = SoDigitosMascara(cpf);
    if (digitos.isEmpty())
        return Falha(CampoPaciente::Cpf, QStringLiteral("O CPF do Paciente não pode ficar vazio."));
    if (!Funcoes()->ValidaCpfCnpj(digitos, QStringLiteral("F")))
        return Falha(CampoPaciente::Cpf, QStringLiteral("O CPF do Paciente é inválido."), true);
    return std::nullopt;
}

std::optional<FalhaPaciente> RegrasPaciente::VerificaCrm(const QString& crm) const
{
    bool ok = false;
    const qulonglong valor = crm.trimmed().toULongLong(&ok);
    // Blank text and letters fail the conversion and get the same refusal as a typed zero.
    if (!ok || valor == 0)
        return Falha(CampoPaciente::Crm, QStringLiteral("O CRM do Médico não pode ser zero."));
    return std::nullopt;
}

std::optional<FalhaPaciente> RegrasPaciente::VerificaData(QString& data) const
{
    if (SoDigitosMascara(data).isEmpty())
        return Falha(CampoPaciente::Data, QStringLiteral("A Data de Prescrição não pode ficar vazia."));
    QString texto = data;
    // The blanks a half-filled mask leaves are removed, and the pattern takes one-digit days and
    // months, so " 5/ 3/2024" reads as 5 March 2024.
    texto.remove(QLatin1Char(' '));
    const QDate d = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        return Falha(CampoPaciente::Data, QStringLiteral("A Data de Prescrição digitada é inválida."));
    // Rewritten before the comparison with the movement date, so the caller's text is in the full
    // form even when the date is then refused as too late.
    data = d.toString(QStringLiteral("dd/MM/yyyy"));
    if (d > movimento_)
        return Falha(CampoPaciente::Data, QStringLiteral("A Data de Prescrição não pode ser maior que a data atual."),
                     true);
    return std::nullopt;
}

std::optional<FalhaPaciente> RegrasPaciente::VerificaUf(const QString& uf) const
{
    const QString t = uf.trimmed().toUpper();
    if (t.isEmpty())
        return Falha(CampoPaciente::Uf, QStringLiteral("A UF não pode ficar vazia."));
    if (!estadoExiste_(t))
        return Falha(CampoPaciente::Uf, QStringLiteral("A UF digitada é inválida."), true);
    return std::nullopt;
}

std::optional<FalhaPaciente> RegrasPaciente::VerificaTudo(DadosPaciente& dados) const
{
    if (auto f = VerificaCpf(dados.cpf))
        return f;
    if (auto f = VerificaCrm(dados.crm))
        return f;
    if (auto f = VerificaData(dados.data))
        return f;
    return VerificaUf(dados.uf);
}

bool RegrasPaciente::Vazio(const DadosPaciente& dados)
{
    // A CRM that is zero or does not read as a number counts as not typed.
    bool ok = false;
    const qulonglong crm = dados.crm.trimmed().toULongLong(&ok);
    return SoDigitosMascara(dados.cpf).isEmpty() && (!ok || crm == 0) && dados.uf.trimmed().isEmpty()
           && SoDigitosMascara(dados.data).isEmpty();
}

std::optional<QString> VerificaPosologia(int dose, double quantidadeSolicitada)
{
    if (dose < 0)
        return QStringLiteral("O valor da posologia não pode ser menor que zero.");
    // A dose of 3 against 2.5 requested compares 3000 with 2500 and is refused.
    if (Milesimos(dose) > Milesimos(quantidadeSolicitada))
        return QStringLiteral("O valor da posologia não pode ser maior que a quantidade solicitada.");
    return std::nullopt;
}

DecisaoItem DecideItem(double solicitada, double autorizada)
{
    const qint64 a = Milesimos(autorizada);
    // Tested before the comparison with the requested quantity, so 0 authorised of 0 requested
    // asks about cancelling instead of passing as authorised. With 1.4 requested and 1 authorised,
    // 1000 is below 1400 and the answer is PerguntaQuantidade.
    if (a <= 0)
        return DecisaoItem::PerguntaCancelamento;
    if (a >= Milesimos(solicitada))
        return DecisaoItem::Autorizado;
    return DecisaoItem::PerguntaQuantidade;
}

} // namespace farmaciapopular
