// The texts of the receivable voucher and of the customer-credit voucher.
#include "closing/encerramento/VinculadosInternos.h"

#include "closing/kit/Linhas47.h"
#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"

namespace {

const QString kAssinatura = QStringLiteral("Ass:__________________________________________");

// Shared by both vouchers, so the customer is identified the same way on each.
QString CodigoNome(const TCliente& cliente)
{
    return QStringLiteral("Cliente....: ") + cliente.GetCodCliente() + QLatin1Char('-') + cliente.GetNome();
}

// Only the code and name line is unconditional; address, tax data and city each take a line only
// when there is something to print.
void DadosCliente(const TCliente& cliente, QStringList& linhas)
{
    linhas << Linhas47::Texto(CodigoNome(cliente));
    if (!cliente.GetEndereco().isEmpty())
        linhas << Linhas47::Texto(QStringLiteral("Endereco...: ") + cliente.GetEndereco());
    // Either number is enough for the line to print; the missing one just leaves its label without
    // a value.
    if (!cliente.GetCGCCPF().isEmpty() || !cliente.GetInscEst().isEmpty())
        linhas << Linhas47::Texto(QStringLiteral("CNPJ/CPF...: ") + cliente.GetCGCCPF() + QStringLiteral(" I.E.: ")
                                  + cliente.GetInscEst());
    if (!cliente.GetDescCidade().isEmpty())
        linhas << Linhas47::Texto(QStringLiteral("Cidade.....: ") + cliente.GetDescCidade() + QStringLiteral(" - ")
                                  + cliente.GetEstado());
}

// Writes the payment term, when there is one with a description, then the heading and one row per
// instalment.
void Parcelas(const TReceber& receber, QStringList& linhas)
{
    const TCondPag* prazo = receber.GetCondPag();
    if (prazo && !prazo->GetDescricao().isEmpty())
        linhas << Linhas47::Texto(QStringLiteral("Prazo...:") + prazo->GetDescricao());
    linhas << Linhas47::Branca() << Linhas47::Texto(QStringLiteral("Vencimento                Valor"))
           << Linhas47::Texto(QStringLiteral("-------------------------------"));
    const TColParcelas& parcelas = *receber.GetParcelas();
    for (int i = 0; i < parcelas.Count(); ++i) {
        const TParc& parcela = *parcelas.GetItem(i);
        // With a ten-character date a row is 10 + 11 + 10 = 31 columns, as wide as the heading, so
        // the amounts end under the last letter of "Valor".
        linhas << Linhas47::Texto(parcela.GetDtVencimento() + QString(11, QLatin1Char(' '))
                                  + Linhas47::Direita(FormataNumeroBr(parcela.GetValor(), 2), 10));
    }
}

// The shop's own lines go as typed. The blank line after them is as long as their text
// (each line with its line break) modulo the voucher width, as the printers expect.
void DadosLoja(QStringList& linhas)
{
    const QStringList& dados = ParamsEcf()->ParamEcf.DadosCupomVinculado;
    int tamanho = 0;
    // The 2 stands for the line break of each line: lines of 20 and 10 characters count 22 + 12 =
    // 34.
    for (const QString& linha : dados)
        tamanho += linha.size() + 2;
    // The remainder is always below the voucher width. When it is 0, as with no shop lines at all,
    // an empty string is still added as a line.
    linhas << dados << QString(tamanho % Linhas47::kColunas, QLatin1Char(' '));
}

// Lays out one complete copy. The customer is a parameter because a contract sale may print a
// freshly read one, while the instalments and the seller always come from the closing record.
QStringList UmaVia(const TCliente& cliente)
{
    const TEncerramento& encerramento = EncerramentoVinculados();
    QStringList linhas{Linhas47::Branca()};
    DadosCliente(cliente, linhas);
    linhas << Linhas47::Branca();
    Parcelas(*encerramento.GetReceber(), linhas);
    linhas << Linhas47::Branca();
    // The seller's line needs both a seller and a code; otherwise only the blank lines around it
    // remain.
    const TVendedor* vendedor = encerramento.GetVendedor();
    if (vendedor && !vendedor->GetCodVendedor().isEmpty())
        linhas << Linhas47::Texto(QStringLiteral("Vendedor....:") + vendedor->GetCodVendedor() + QStringLiteral(" - ")
                                  + vendedor->GetNome());
    linhas << Linhas47::Branca();
    DadosLoja(linhas);
    linhas << Linhas47::Branca() << Linhas47::Branca() << Linhas47::Texto(kAssinatura)
           << Linhas47::Centro(cliente.GetNome().trimmed()) << Linhas47::Branca();
    return linhas;
}

// A contract sale's customer is read again from the register; when that fails the
// closing's customer is printed.
std::unique_ptr<TCliente> ClienteDoContrato(const TCliente& cliente)
{
    // An exception is reported and turned into null, which the caller reads as "use the closing's
    // customer", so a database failure does not stop the voucher.
    try {
        return DmPdvFisc()->BuscaCliente(cliente.GetCodCliente());
    } catch (const std::exception& e) {
        Erro(TextoExcecao(e));
        return nullptr;
    }
}

} // namespace

// Builds the text only; the caller sends it to the printer. The closing record must already have a
// customer, since it is dereferenced even for a contract sale.
QStringList MontaVinculadoReceber(bool vendaContrato)
{
    const TCliente& doEncerramento = *EncerramentoVinculados().GetCliente();
    // Owns the customer read afresh and has to live until the copy is built, as UmaVia takes it by
    // reference.
    std::unique_ptr<TCliente> doContrato = vendaContrato ? ClienteDoContrato(doEncerramento) : nullptr;
    const QStringList via = UmaVia(doContrato ? *doContrato : doEncerramento);
    QStringList linhas;
    // A setting of 0 or less still gives one copy. With 3, the same lines are repeated three times
    // in a single list, so all copies go out as one document.
    const int vias = std::max(1, ParamsEcf()->ParamEcf.ViasCupomVinculado);
    for (int i = 0; i < vias; ++i)
        linhas << via;
    return linhas;
}

// Takes the credit in currency units, not cents: the caller divides first, so 1250 cents arrive as
// 12.5. Unlike the receivable voucher it is a single copy, ignores the configured number of copies
// and is signed over the word "Gerente" instead of the customer's name.
QStringList MontaVinculadoCredito(double valor)
{
    const TCliente& cliente = *EncerramentoVinculados().GetCliente();
    QStringList linhas{Linhas47::Branca(), Linhas47::Texto(CodigoNome(cliente))};
    if (!cliente.GetCGCCPF().isEmpty())
        linhas << Linhas47::Texto(QStringLiteral("CNPJ/CPF...: ") + cliente.GetCGCCPF());
    linhas << Linhas47::Branca() << Linhas47::Texto(QStringLiteral("Valor do Crédito: ") + TextoGeralBr(valor))
           << Linhas47::Branca() << Linhas47::Branca() << Linhas47::Texto(kAssinatura)
           << Linhas47::Centro(QStringLiteral("Gerente")) << Linhas47::Branca();
    return linhas;
}
