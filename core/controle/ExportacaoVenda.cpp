/*
 * Turns a closed sale, or a cancellation, into the fixed-position text records of one export file.
 * MontaExportacaoVenda and MontaExportacaoCancelamento set the order of the records, which the
 * functions above them build from the closing, the item queue and the counters the caller has
 * already filled in. ConteudoExportacao then makes the bytes and NomeArquivoExportacao the name;
 * writing the file is left to the caller. Fields are found by position, so a missing card or
 * agreement still takes its full width.
 */
#include "core/controle/ExportacaoVenda.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "platform/CodePage.h"

#include <cmath>

namespace {

const TFuncoesVorpane& F()
{
    static const TFuncoesVorpane funcoes;
    return funcoes;
}

QString Z(const QString& texto, int largura)
{
    return F().PreencheZeros(texto, largura);
}

QString B(const QString& texto, int largura)
{
    return F().AlinhaEsquerda(texto, largura, true);
}

QString V(double valor, int largura = 9)
{
    return ValorExportacao(valor, 2, largura);
}

QString Q(double valor)
{
    return ValorExportacao(valor, 3, 9);
}

QString SemSeparador(QString texto, QChar separador)
{
    return texto.remove(separador);
}

// A sale with no client, or with a blank code, goes out under "99999999", which fills the eight
// positions of the client column.
QString CodigoCliente(const TEncerramento& enc)
{
    const QString codigo = enc.GetCliente() ? enc.GetCliente()->GetCodCliente().trimmed() : QString();
    return codigo.isEmpty() ? QStringLiteral("99999999") : codigo;
}

QString NumeroEcf(const TContadoresExportacao& c)
{
    return c.numeroEcf.isEmpty() ? QStringLiteral("0000") : c.numeroEcf;
}

// Without a card, 76 blanks (the sum of the five widths below) keep the ticket amount that follows
// in its position. A width changed in one branch must change in the other.
QString CamposCartao(const TCartao* cartao)
{
    if (!cartao)
        return QString(30 + 12 + 6 + 8 + 20, QLatin1Char(' '));
    return B(cartao->GetRede(), 30) + B(cartao->GetIdentificacao(), 12)
           + B(SemSeparador(cartao->GetHora(), QLatin1Char(':')), 6)
           + B(SemSeparador(cartao->GetData(), QLatin1Char('/')), 8) + B(cartao->GetFinalizacao(), 20);
}

QString CamposConvenio(const TEncerramento& enc, const TConvenio* convenio)
{
    const QString codigo = convenio ? convenio->GetCodConvenio() : QString();
    const QString matricula = convenio ? convenio->GetMatricula() : QString();
    const QString associado = convenio ? convenio->GetNomeAssociado() : QString();
    return B(codigo, 4) + V(enc.GetVlrConvenio()) + B(matricula, 12) + B(associado, 50);
}

QString CodigoPrazo(const TReceber* receber)
{
    return receber && receber->GetCondPag() ? receber->GetCondPag()->GetCodigo() : QString();
}

// With a zero rate a product carries its printer tax code and a service "0000".
QString TributacaoItem(const TProduto& item)
{
    // The rate goes out in hundredths: 7 gives 700 and then "0700", 18 gives "1800".
    if (item.GetAliquota() != 0.0)
        return Z(QString::number(EmInteiroEscalado(item.GetAliquota(), 2)), 4);
    if (item.GetTipoProd() == QLatin1String("S"))
        return QStringLiteral("0000");
    return F().AlinhaDireita(item.GetCodAliquota(), 4);
}

// Spreads the item's discount over its units: a price of 10,00, 2 units and a discount of 3,00
// give 8,50. With a zero quantity there is nothing to divide by, and the full price is returned.
double PrecoLiquido(const TProduto& item)
{
    if (item.GetQuantidade() == 0.0)
        return item.GetPreco();
    return item.GetPreco() - item.GetVlrDesc() / item.GetQuantidade();
}

// The item's own cancellation wins over the sale's mark: an item cancelled in a sale that stands
// gets "S", the others the mark passed in. The price is already net of the discount written
// further on, so a reader must not subtract it again.
QString RegistroItem(const TProduto& item, int numero, const QString& codCliente, const TContadoresExportacao& c,
                     const QString& cancelado)
{
    return QStringLiteral("3") + c.numeroEcf + c.coo + Z(QString::number(numero), 3) + item.GetCodProd()
           + Q(item.GetQuantidade()) + Q(PrecoLiquido(item)) + codCliente
           + (item.GetCancelado() ? QStringLiteral("S") : cancelado) + V(item.GetVlrDesc())
           + (item.GetTipoProd() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("P"))
           + TributacaoItem(item) + item.GetReferencia();
}

// Check digits are joined to their numbers before the zero filling: agency "123" with digit "4"
// becomes "01234". The amount takes 13 positions, not the usual 9.
QString RegistroCheque(const TCheque& ch, const TContadoresExportacao& c)
{
    return QStringLiteral("5") + Z(c.numeroEcf, 4) + Z(c.coo, 6) + Z(ch.GetBanco(), 4)
           + Z(ch.GetAgencia() + ch.GetDigAgencia(), 5) + Z(ch.GetConta() + ch.GetDigConta(), 15)
           + Z(ch.GetNumCheque() + ch.GetDigCheque(), 10) + V(ch.GetValor(), 13) + B(ch.GetCliente(), 45)
           + Z(ch.GetCnpjCpf(), 18) + SemSeparador(ch.GetDtEmissao(), QLatin1Char('/'))
           + SemSeparador(ch.GetDtEntrada(), QLatin1Char('/'));
}

} // namespace

QString ValorExportacao(double valor, int casas, int largura)
{
    // The minus sign takes one of the positions, so the digits of a negative value are filled to
    // one less and the field keeps its width.
    const qint64 escalado = EmInteiroEscalado(valor, casas);
    if (escalado < 0)
        return QLatin1Char('-') + Z(QString::number(-escalado), largura - 1);
    return Z(QString::number(escalado), largura);
}

QString RegistroCabecalhoExportacao(const QDate& hoje)
{
    return QStringLiteral("0") + B(QStringLiteral("ZUV INFORMATICA"), 15)
           + B(QStringLiteral("ARQUIVO DE EXPORTACAO DE VENDAS DO PDV FISCAL (VORPANE)"), 55)
           + hoje.toString(QStringLiteral("ddMMyyyy"));
}

QString RegistroVendaExportacao(const TEncerramento& enc, const TPagamentosExportacao& pagamentos,
                                const TContadoresExportacao& c, const QString& cancelado)
{
    // The adjustment has two columns, discount then surcharge, and the one that does not apply
    // gets zero: type "D" with 5,00 writes "000000500" and then "000000000".
    const bool desconto = enc.GetTipoAjuste() == QLatin1String("D");
    const QString vendedor = enc.GetVendedor() ? enc.GetVendedor()->GetCodVendedor() : QString();
    return QStringLiteral("1") + cancelado + NumeroEcf(c) + Z(c.coo, 6)
           + B(SemSeparador(c.dataMovimento, QLatin1Char('/')), 8) + B(vendedor, 4)
           + V(desconto ? enc.GetVlrAjuste() : 0.0) + V(desconto ? 0.0 : enc.GetVlrAjuste()) + V(enc.GetVlrCheque())
           + V(enc.GetVlrChPreDatado()) + CamposConvenio(enc, pagamentos.convenio) + V(enc.GetVlrDinheiro())
           + V(enc.GetVlrReceber()) + V(enc.GetVlrCartao()) + QString(8, QLatin1Char(' '))
           + CamposCartao(pagamentos.cartao) + V(enc.GetVlrTicket()) + V(enc.GetVlrTroco()) + B(enc.GetObservacao(), 50)
           + B(CodigoCliente(enc), 8) + B(CodigoPrazo(enc.GetReceber()), 3) + B(c.numeroSerie, 20)
           + B(enc.GetCodEmpresaDav(), 2) + B(enc.GetCodDav(), 8) + Z(QString::number(c.ccf), 6);
}

// One record holds all the instalments in a row, 9 positions for the amount and 8 for the due date
// without its slashes, so its length grows with their number.
QString RegistroParcelasExportacao(const TReceber* receber)
{
    if (!receber || !CodigoPrazo(receber).trimmed().isEmpty() || !receber->GetParcelas()
        || receber->GetParcelas()->Count() == 0)
        return {};
    QString registro = QStringLiteral("2");
    const TColParcelas& parcelas = *receber->GetParcelas();
    for (int i = 0; i < parcelas.Count(); ++i)
        registro += V(parcelas.GetItem(i)->GetValor())
                    + B(SemSeparador(parcelas.GetItem(i)->GetDtVencimento(), QLatin1Char('/')), 8);
    return registro;
}

QStringList RegistrosItensExportacao(const TColProdutos& fila, const QString& codCliente,
                                     const TContadoresExportacao& c, const QString& cancelado)
{
    QStringList registros;
    for (int i = 0; i < fila.NumeroItens(); ++i)
        registros << RegistroItem(*fila.GetItem(i), i + 1, codCliente, c, cancelado);
    return registros;
}

QStringList RegistrosChequesExportacao(const TColCheques& cheques, const TContadoresExportacao& c)
{
    QStringList registros;
    for (int i = 0; i < cheques.Count(); ++i)
        registros << RegistroCheque(*cheques.GetCheque(i), c);
    return registros;
}

QString RegistroCancelamentoExportacao(const TContadoresExportacao& c)
{
    return QStringLiteral("4") + Z(c.pdv, 4) + Z(QString::number(c.ccf), 6);
}

QStringList MontaExportacaoVenda(const TEncerramento& enc, const TColProdutos& fila, const TContadoresExportacao& c,
                                 const QString& cancelado)
{
    // The sale record describes one card and one agreement, so the first of each is taken, while
    // the amounts beside them are the closing's own. The pointers are borrowed from enc and used
    // within this call.
    TPagamentosExportacao pagamentos;
    if (enc.GetCartoes() && enc.GetCartoes()->Count() > 0)
        pagamentos.cartao = enc.GetCartoes()->GetCartao(0);
    if (enc.GetConvenios() && enc.GetConvenios()->Count() > 0)
        pagamentos.convenio = enc.GetConvenios()->GetItem(0);
    // By first character the file order is 0, 1, 2, 3, 5. An empty instalment text is left out,
    // since adding it would put a blank line in the file.
    QStringList registros{RegistroCabecalhoExportacao(c.hoje), RegistroVendaExportacao(enc, pagamentos, c, cancelado)};
    const QString parcelas = RegistroParcelasExportacao(enc.GetReceber());
    if (!parcelas.isEmpty())
        registros << parcelas;
    registros << RegistrosItensExportacao(fila, CodigoCliente(enc), c, cancelado);
    if (cancelado != QLatin1String("S") && enc.GetCheques())
        registros << RegistrosChequesExportacao(*enc.GetCheques(), c);
    return registros;
}

QStringList MontaExportacaoCancelamento(const TContadoresExportacao& c)
{
    return {RegistroCabecalhoExportacao(c.hoje), RegistroCancelamentoExportacao(c)};
}

QString NomeArquivoExportacao(const QString& pdv, const QString& coo)
{
    // Going through a number drops blanks and evens out leading zeros: till "1" with COO " 123"
    // gives "0001000123.TXT". An empty or negative COO raises too.
    bool ok = false;
    const qint64 numero = coo.trimmed().toLongLong(&ok);
    if (!ok || numero < 0)
        throw ErroConversao(QStringLiteral("COO inválido: \"%1\"").arg(coo).toStdString());
    return Z(pdv, 4) + Z(QString::number(numero), 6) + QStringLiteral(".TXT");
}

QByteArray ConteudoExportacao(const QStringList& registros)
{
    // Code page 1252 has one byte per character, so positions counted in the text hold in the
    // file.
    QByteArray dados;
    for (const QString& registro : registros)
        dados += plataforma::ParaCp1252(registro) + "\r\n";
    return dados;
}
