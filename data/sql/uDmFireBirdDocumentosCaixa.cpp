// Cash postings of a finalised coupon, the cheques it received and the customer credits
// it used. Every posting takes a new order number, which stays current for what follows.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"
#include "data/sql/kit/Finalizacao.h"

namespace {

// A missing closing record or operation type counts as no cash integration. The posting methods
// test this before calling Lanca, so no order number is drawn when it is off.
bool IntCxa()
{
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    return enc && enc->GetTipoOperacao() && enc->GetTipoOperacao()->GetIntCxa() == u"2";
}

// The document number is joined on directly, which is why the texts passed in end with a space.
// They are read as Latin-1, so an accented letter from a UTF-8 source would come out garbled.
QString Historico(const char* texto)
{
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    return QLatin1String(texto) + sql::DocumentoCupom(c);
}

// The source key of a posting is the prefix 56 and the coupon's document number. GravaConvenios
// and GravaCartoes pass the same 56 as the order type of their agreement rows.
QString Origem()
{
    return QStringLiteral("56") + sql::DocumentoCupom(sql::ChavesDoCupom());
}

// A new current order number, then the posting under it (none without an account).
void Lanca(TDmFireBird& dm, const char* historico, const QString& dc, double valor, const QString& conta)
{
    QString numero;
    dm.GeraNumeroOrdem(12, numero);
    // The insert below is not handed the number, so it has to be made current first. It stays
    // current after Lanca returns, and documents written later fall under it.
    dm.DefineNumeroOrdemAtual(numero);
    dm.InsereMovimentoCaixa(Historico(historico), Origem(), dc, valor, conta);
}

} // namespace

// With the integration off, a value not above zero or an empty account, this returns before Lanca
// and the current order number stays as it was.
void TDmFireBird::GravaCaixaVenda(const QString& conta, double valor)
{
    if (IntCxa() && sql::AcimaDeZero(valor) && !conta.isEmpty())
        Lanca(*this, "Ref. ao Cupom ", QStringLiteral("C"), valor, conta);
}

// Change handed back on a cheque goes out as D where the other postings use C. The value itself
// must still be above zero, so the letter alone carries the direction.
void TDmFireBird::GravaCaixaTrocoCheque(const QString& conta, double valor)
{
    if (IntCxa() && sql::AcimaDeZero(valor) && !conta.isEmpty())
        Lanca(*this, "Ref. Troco Cheque do Cupom ", QStringLiteral("D"), valor, conta);
}

void TDmFireBird::GravaCaixaConvenio(const QString& conta, double valor)
{
    // An agreement without its own account falls back to the cash-sale account of the parameters.
    // If that is empty too, nothing is posted and no order number is taken.
    const QString destino = conta.isEmpty() ? ParamsEcf()->ParaFat.CtaCxaVdVista : conta;
    if (IntCxa() && sql::AcimaDeZero(valor) && !destino.isEmpty())
        Lanca(*this, "Ref. Convenio do Cupom ", QStringLiteral("C"), valor, destino);
}

// Unlike the agreement's, a card's posting takes a new order number even when no account
// is found, and the documents after it carry that number.
void TDmFireBird::GravaCaixaCartao(const QString& conta, double valor)
{
    if (IntCxa() && sql::AcimaDeZero(valor))
        Lanca(*this, "Ref. Cartao do Cupom ", QStringLiteral("C"), valor,
              conta.isEmpty() ? ParamsEcf()->ParaFat.CtaCxaVdVista : conta);
}

// Writes a PreTerc row for each cheque of the coupon and adds to vlrPreDatado_ the cheques that
// count towards cash. The total is added to, not reset here, so a second call on the same object
// would count the cheques again.
void TDmFireBird::GravaCheques()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TParamsEcf& p = *f.params;
    const TPedido* ped = f.enc->GetPedido();
    // When the coupon comes from an order, the PreTerc rows stored under that order's type and
    // code are removed before the coupon's own cheques go in, so the same cheques do not stand
    // twice. This comes before the test of the cheque list, so it happens even when the coupon has
    // no cheques.
    if (p.ParamEcf.PrioridadeEstoqueECF != u"S" && ped && !ped->GetCodigo().trimmed().isEmpty()) {
        auto q =
            CriaQuery(QStringLiteral("delete from PreTerc where CodEmpresa = :PCodEmpresa and NumDocOrig = :POrigem"));
        q->DefineTexto(QStringLiteral("PCodEmpresa"), f.chaves.empresa);
        q->DefineTexto(QStringLiteral("POrigem"), ped->GetTipoDav() + ped->GetCodigo());
        q->Executa();
    }
    const TColCheques* cheques = f.enc->GetCheques();
    if (!cheques)
        return;
    // The fixed words and the date take 34 of the 55 characters, leaving 21 for the document
    // number. A longer number pushes the end of the date out of the text.
    const QString historico = (QStringLiteral("REF. A PDV FISCAL ") + sql::DocumentoCupom(f.chaves)
                               + QStringLiteral(" DO DIA ") + f.chaves.movimento.toString(QStringLiteral("dd/MM/yy")))
                                  .left(55);
    for (int i = 0; i < cheques->Count(); ++i) {
        const TCheque& cheque = *cheques->GetItem(i);
        InsereCheque(cheque, historico);
        // T counts every cheque, S just those of type AVista, and another setting none. With an
        // AVista cheque of 100 and another of 50, T adds 150 and S adds 100. The sum follows the
        // insert, so a cheque that fails to be written is not counted.
        if (p.ParamEcf.GerarCXAPre == u"T" || (p.ParamEcf.GerarCXAPre == u"S" && cheque.GetTipo() == TCheque::AVista))
            vlrPreDatado_ += cheque.GetValor();
    }
}

// Stores one cheque under the coupon's company, customer, user and origin. The drawer's name and
// tax number come from the cheque itself, so they may differ from the customer in CODCLIENTE.
void TDmFireBird::InsereCheque(const TCheque& cheque, const QString& historico)
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    QString nomeBanco;
    // This lookup stands outside the try block below, so a database error raised here does not get
    // the PreTerc message.
    BuscaBanco(cheque.GetBanco(), nomeBanco);
    QString documento = cheque.GetCnpjCpf();
    documento.remove(QLatin1Char('.')).remove(QLatin1Char('/'));
    auto q = CriaQuery(QStringLiteral(
        "insert into PreTerc (CODEMPRESA, CODBANCO, CODAGEN, CONTA, NUMCHEQUE, NOMEBANCO, DT_EMISSAO, DT_ENTRADA, "
        "SACADO, CODCLIENTE, CGCCPF, TELEFONE, CODMOEDA, VLRCHEQUE, HISTORICO, USUARIO, TIPOSERVICOCDL, "
        "PROTOCOLOCDL, NUMAUTORIZACAO, NUMDOCORIG) values (:PCodEmpresa, :PCodBanco, :PCodAgen, :PConta, "
        ":PNumCheque, :PNomeBanco, :PDtEmissao, :PDtEntrada, :PSacado, :PCodCliente, :PCgcCpf, :PTelefone, '01', "
        ":PVlrCheque, :PHistorico, :PUsuario, :PTipoServicoCdl, :PProtocoloCdl, :PNumAutorizacao, :PNumDocOrig)"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), f.chaves.empresa);
    q->DefineTexto(QStringLiteral("PCodBanco"), cheque.GetBanco());
    // Branch, account and cheque number are stored with their check digit joined on without a
    // separator: branch 1234 with digit 5 becomes 12345.
    q->DefineTexto(QStringLiteral("PCodAgen"), cheque.GetAgencia() + cheque.GetDigAgencia());
    q->DefineTexto(QStringLiteral("PConta"), cheque.GetConta() + cheque.GetDigConta());
    q->DefineTexto(QStringLiteral("PNumCheque"), cheque.GetNumCheque() + cheque.GetDigCheque());
    q->DefineTexto(QStringLiteral("PNomeBanco"), nomeBanco);
    q->DefineData(QStringLiteral("PDtEmissao"), sql::DataDeTexto(cheque.GetDtEmissao()));
    q->DefineData(QStringLiteral("PDtEntrada"), sql::DataDeTexto(cheque.GetDtEntrada()));
    q->DefineTexto(QStringLiteral("PSacado"), cheque.GetCliente().left(45));
    q->DefineTexto(QStringLiteral("PCodCliente"), f.cliente);
    q->DefineTexto(QStringLiteral("PCgcCpf"), documento);
    q->DefineTexto(QStringLiteral("PTelefone"), cheque.GetTelefone());
    q->DefineTexto(QStringLiteral("PTipoServicoCdl"), cheque.GetServicoCDL());
    q->DefineTexto(QStringLiteral("PProtocoloCdl"), cheque.GetProtocoloCDL());
    q->DefineTexto(QStringLiteral("PNumAutorizacao"), QString());
    q->DefineDouble(QStringLiteral("PVlrCheque"), cheque.GetValor());
    q->DefineTexto(QStringLiteral("PHistorico"), historico);
    q->DefineTexto(QStringLiteral("PUsuario"), f.usuario);
    q->DefineTexto(QStringLiteral("PNumDocOrig"), f.origem);
    try {
        q->Executa();
    } catch (const sql::ErroBanco& e) {
        // The driver's error is turned into the module's own type with the table named in the
        // text. It also ends the loop in GravaCheques, so the cheques after the failing one are
        // not written.
        throw ErroBancoDados(
            sql::ComSuporte(QStringLiteral("Ocorreu um erro durante gravação da PreTerc:\n") + e.mensagem()));
    }
}
