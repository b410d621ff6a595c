/*
 * Adapts the common driver to the 40-column cheque printers and to the Yanco models derived from
 * them. Cheque data is trimmed and cut before it reaches the library. The Yanco classes replace
 * the sale, the check before closing, the payment list and the way a payment is sent, and the base
 * class calls those overrides while it closes the coupon.
 */
#include "devices/bematech/classBemaMP40.h"

#include "core/config/Contexto.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/ItemAtual.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"

// For example "0341" gives "341" and "1" gives "001".
QString BancoCheque(const QString& banco)
{
    return banco.right(3).rightJustified(3, u'0');
}

TBemaMP40::TBemaMP40()
{
    SuportaCheque = true;
    NumeroColunas = 40;
}

bool TBemaMP40::ImprimeCheque(const QString& banco, double valor, const QDate& data, const QString& mensagem,
                              const QString& favorecido, const QString& cidade)
{
    // Texts are cut first and trimmed afterwards, so blanks left at the cut are dropped and a
    // field may be shorter than its limit.
    return TrataRetorno(Bemafi().ImprimeCheque(
        B(BancoCheque(banco)).constData(), B(TextoValorDriver(valor)).constData(),
        B(favorecido.left(45).trimmed()).constData(), B(cidade.left(27).trimmed()).constData(),
        B(data.toString(QStringLiteral("dd/MM/yyyy"))).constData(), B(mensagem.left(120).trimmed()).constData()));
}

TYanco8500::TYanco8500()
{
    CodSubstituicao = QStringLiteral("FF");
    CodNaoIncidencia = QStringLiteral("NN");
    CodIsencao = QStringLiteral("II");
    linhasMensagemRodape_ = 4;
    avisaFormaPagamentoRecusada_ = false;
}

bool TYanco8500::VendeItem()
{
    const TProduto* item = ItemParaVender(*this);
    if (!item)
        return false;
    const TParametrosItemBematech p = MontaParametrosItem(*item);
    return ConcluiItem(EnviaItem(p), p.codigo);
}

bool TYanco8500::ProntaParaFechar()
{
    return VerificaSerie() && VerificaDataHora();
}

QList<TBematech::Pagamento> TYanco8500::PagamentosDoEncerramento() const
{
    // The closing record is dereferenced without a test, so it must exist before the payments are
    // listed.
    const TEncerramento& enc = *Encerramento();
    QList<Pagamento> lista;
    AcrescentaPagamento(lista, fpDinheiro, enc.GetVlrDinheiro());
    AcrescentaChequeAteFinanceira(lista);
    AcrescentaCartoes(lista);
    return lista;
}

std::optional<int> TYanco8500::EnviaPagamento(const Pagamento& p)
{
    // Sends the form and the amount and nothing else of the payment.
    return Bemafi().EfetuaFormaPagamento(B(p.forma).constData(), B(p.valor).constData());
}

TYanco8000::TYanco8000()
{
    // The TBemaMP40 constructor has already turned cheques on by the time this runs, so it must be
    // turned off here.
    SuportaCheque = false;
}
