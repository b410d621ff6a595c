/*
 * Looks up the cheques of one drawer and lays them out as text rows for a grid. EntraDocumento
 * validates the typed CPF or CNPJ and finds the client's name, while Consulta runs the search on
 * its own and repeats only the blank check. Both reduce the document to digits through the same
 * helper, which tells the operator when none are left. Nothing is kept between calls.
 */
#include "fuel/PesquisaCheque.h"

#include "closing/kit/ChequeValidator.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCheque.h"

namespace {

const QString kSim = QStringLiteral("S");

// Works in two steps: the digits give a client code, and the code gives the record. A missing
// code, a missing record, or a record whose code is empty or "00000000" ends in the same "not
// registered" text, so the caller needs no null check.
QString Cliente(const QString& digitos)
{
    QString codigo;
    DmPdvFisc()->BuscaCodigoEmitente(digitos, codigo);
    const std::unique_ptr<TCliente> cliente = codigo.isEmpty() ? nullptr : DmPdvFisc()->BuscaCliente(codigo);
    if (!cliente || cliente->GetCodCliente().isEmpty() || cliente->GetCodCliente() == QLatin1String("00000000"))
        return QStringLiteral("CLIENTE NÃO CADASTRADO!");
    return cliente->GetCodCliente() + QStringLiteral(" - ") + cliente->GetNome();
}

} // namespace

QStringList TPesquisaCheque::Titulos()
{
    return {QStringLiteral("Situação do Cheque"),
            QStringLiteral("Data de emissão"),
            QStringLiteral("Data de entrada"),
            QStringLiteral("Lançado"),
            QStringLiteral("Sacado"),
            QStringLiteral("CNPJ / CPF"),
            QStringLiteral("Telefone"),
            QStringLiteral("Nome do banco"),
            QStringLiteral("Agência"),
            QStringLiteral("Conta"),
            QStringLiteral("Numero do cheque"),
            QStringLiteral("Valor do cheque"),
            QStringLiteral("Tipo de serviço CDL"),
            QStringLiteral("Protocolo CDL"),
            QStringLiteral("Numero da autorização")};
}

// The cells must stay in the order of Titulos, since the two lists are matched by position alone;
// a new column has to go into both at the same place. A flag other than "S" reads as "Normal" or
// "Não".
QStringList TPesquisaCheque::Linha(const TCheque& c)
{
    return {c.GetDevolvido() == kSim ? QStringLiteral("Devolvido") : QStringLiteral("Normal"),
            c.GetDtEmissao(),
            c.GetDtEntrada(),
            c.GetLancado() == kSim ? QStringLiteral("Sim") : QStringLiteral("Não"),
            c.GetCliente(),
            c.GetCnpjCpf(),
            c.GetTelefone(),
            c.GetNomeBanco(),
            c.GetAgencia(),
            c.GetConta(),
            c.GetNumCheque(),
            FormataNumeroBr(c.GetValor(), 2),
            c.GetServicoCDL(),
            c.GetProtocoloCDL(),
            c.GetNumAutorizacao()};
}

QString TPesquisaCheque::Digitos(const QString& documento)
{
    return ChequeValidator::SoDigitos(documento);
}

namespace {

// The document's digits; none (the operator told) when it was left blank.
QString DigitosExigidos(const QString& digitado)
{
    const QString digitos = TPesquisaCheque::Digitos(digitado);
    if (digitos.isEmpty())
        MostraMensagem(QStringLiteral("O Cgc/Cpf não pode ficar em branco!"), mtInformacao);
    return digitos;
}

} // namespace

std::optional<TPesquisaCheque::Documento> TPesquisaCheque::EntraDocumento(const QString& digitado)
{
    const QString digitos = DigitosExigidos(digitado);
    if (digitos.isEmpty())
        return std::nullopt;
    // Length alone decides the kind: up to 11 digits is checked as a CPF ("F"), 12 or more as a
    // CNPJ ("J"). The same choice picks the mask, so the two must change together.
    const bool cnpj = digitos.size() > 11;
    if (!Funcoes()->ValidaCpfCnpj(digitos, cnpj ? QStringLiteral("J") : QStringLiteral("F"))) {
        MostraMensagem(QStringLiteral("Cgc/Cpf inválido"), mtInformacao);
        return std::nullopt;
    }
    return Documento{digitos, cnpj ? QStringLiteral("99.999.999/9999-99") : QStringLiteral("999.999.999-99"),
                     Cliente(digitos)};
}

QList<QStringList> TPesquisaCheque::Consulta(const QString& digitado, bool somenteDevolvidos)
{
    // Without a document the query would bring the cheques stored with none.
    const QString digitos = DigitosExigidos(digitado);
    if (digitos.isEmpty())
        return {};
    // The document may be stored with or without punctuation, so "123.456.789-09" is searched as
    // typed first and then as "12345678909". The second search runs only when the first returns
    // null.
    std::unique_ptr<TColCheques> cheques = DmPdvFisc()->BuscaChequesEmitente(somenteDevolvidos, digitado);
    if (!cheques)
        cheques = DmPdvFisc()->BuscaChequesEmitente(somenteDevolvidos, digitos);
    QList<QStringList> linhas;
    // The null test belongs to the loop condition because both searches may have found nothing.
    for (int i = 0; cheques && i < cheques->Count(); ++i)
        linhas << Linha(*cheques->GetCheque(i));
    if (linhas.isEmpty())
        MostraMensagem(QStringLiteral("Não há cheques predatados em aberto!"), mtInformacao);
    return linhas;
}
