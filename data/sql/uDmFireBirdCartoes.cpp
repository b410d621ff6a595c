// The card payments stored for a coupon, the cheque register check, and the card rows'
// cancellation after a TEF cancellation.
#include "data/sql/uDmFireBird.h"

#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "data/sql/kit/ChavesCupom.h"

namespace {

// Lays the stored payment over a card that BuscaCartao has already filled from its registration.
// The network code is not set here, since it was the key used to find that card.
void AplicaLinha(const sql::Consulta& q, TCartao& cartao)
{
    auto campo = [&q](const char* nome) { return q.CampoPorNome(QLatin1String(nome)); };
    cartao.SetRede(campo("NomeRede").Texto());
    // The names cross over: the column Documento holds the NSU, while the card's own Documento
    // comes from CodDocto below. GravaCartaoCupom writes them the same way round, so both must
    // change together.
    cartao.SetNsuDocumento(campo("Documento").Texto());
    cartao.SetHora(campo("Hora").Texto());
    // The card keeps its date as text; GravaCartaoCupom parses it with this same format, so a
    // different one here would break the way back.
    cartao.SetData(campo("Data").Data().toString(QStringLiteral("dd/MM/yyyy")));
    cartao.SetIdentificacao(campo("Identificacao").Texto());
    cartao.SetVlrConvenio(campo("Valor").Double());
    cartao.SetDocumento(campo("CodDocto").Texto());
}

} // namespace

// A row whose network is no longer registered cannot be rebuilt as a card; it is logged
// and left out, and the other rows still come back.
std::unique_ptr<TColCartoes> TDmFireBird::BuscaCartoesCupom(const QString& cupom)
{
    // The company and the PDV come from the current terminal, so a coupon with the same number
    // from another PDV is not found.
    const sql::ChavesCupom c = sql::ChavesDoPdv(cupom);
    // The null test is needed because null <> 'S' is not true in SQL, and rows without a mark
    // would be lost.
    auto q = CriaQuery(QStringLiteral(
        "select Codempresa, Pdv, Cupom, Identificacao, Convenio, Valor, NomeRede, Documento, Data, Hora, Dados, "
        "CodDocto from EncCartao where CodEmpresa = :PCodEmpresa and Pdv = :PPdv and Cupom = :PCupom "
        "and (Cancelado is null or Cancelado <> 'S')"));
    sql::DefineChaves(*q, c);
    q->Abre();
    // The caller gets an empty collection, not null, when no row can be used.
    auto cartoes = std::make_unique<TColCartoes>();
    for (; !q->Eof(); q->Proximo()) {
        const QString rede = q->CampoPorNome(QStringLiteral("Convenio")).Texto();
        auto cartao = BuscaCartao(rede);
        if (!cartao) {
            EscreveLog(QStringLiteral("Cartão do cupom %1 com a rede %2 não cadastrada").arg(cupom, rede));
            continue;
        }
        AplicaLinha(*q, *cartao);
        cartoes->Add(std::move(cartao));
    }
    return cartoes;
}

// Stores the card under the current terminal's keys with Cancelado 'N', so BuscaCartoesCupom
// returns it until CancelaCartaoCupom marks it.
void TDmFireBird::GravaCartaoCupom(TCartao& cartao, const QString& cupom)
{
    const sql::ChavesCupom c = sql::ChavesDoPdv(cupom);
    auto q = CriaQuery(QStringLiteral(
        "insert into EncCartao (CodEmpresa, Pdv, Cupom, Identificacao, Convenio, Valor, NomeRede, Documento, Data, "
        "Hora, Dados, CodDocto, Cancelado) values (:PCodEmpresa, :PPdv, :PCupom, :PIdentificacao, :PConvenio, "
        ":PValor, :PNomeRede, :PDocumento, :PData, :PHora, :PDados, :PCodDocto, 'N')"));
    sql::DefineChaves(*q, c);
    q->DefineTexto(QStringLiteral("PIdentificacao"), cartao.GetIdentificacao());
    q->DefineTexto(QStringLiteral("PConvenio"), cartao.GetCodConvenio());
    q->DefineDouble(QStringLiteral("PValor"), cartao.GetVlrConvenio());
    q->DefineTexto(QStringLiteral("PNomeRede"), cartao.GetRede());
    q->DefineTexto(QStringLiteral("PDocumento"), cartao.GetNsuDocumento());
    // Text in any other format gives an invalid QDate instead of an exception.
    q->DefineData(QStringLiteral("PData"), QDate::fromString(cartao.GetData(), QStringLiteral("dd/MM/yyyy")));
    q->DefineTexto(QStringLiteral("PHora"), cartao.GetHora());
    // The receipt lines go into a single blob, separated by line feeds.
    q->DefineBlobTexto(QStringLiteral("PDados"), cartao.GetLinhasComprovante().join(QLatin1Char('\n')));
    q->DefineTexto(QStringLiteral("PCodDocto"), cartao.GetDocumento());
    sql::ComContexto(QString(), [&] { return q->Executa(); });
}

// The row is marked and kept, and BuscaCartoesCupom leaves it out from then on. Identificacao
// separates the cards of one coupon; rows that share it are marked together.
void TDmFireBird::CancelaCartaoCupom(const QString& cupom, const QString& identificacao)
{
    const sql::ChavesCupom c = sql::ChavesDoPdv(cupom);
    auto q = CriaQuery(QStringLiteral("update EncCartao set Cancelado = 'S' where CodEmpresa = :PCodEmpresa "
                                      "and Pdv = :PPdv and Cupom = :PCupom and Identificacao = :PIdentificacao"));
    sql::DefineChaves(*q, c);
    q->DefineTexto(QStringLiteral("PIdentificacao"), identificacao);
    sql::ComContexto(QString(), [&] { return q->Executa(); });
}

// True means the cheque is not in the register yet and may be accepted. When it is found, the
// operator is warned here, so the caller need not show a second message.
bool TDmFireBird::VerificaChequeNaoInformado(TCheque& cheque)
{
    auto q = CriaQuery(QStringLiteral(
        "select CodEmpresa from PreTerc where CodEmpresa = :PCodEmpresa and CodBanco = :PCodBanco and CodAgen = "
        ":PCodAgen and Conta = :PConta and NumCheque = :PNumCheque"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
    q->DefineTexto(QStringLiteral("PCodBanco"), cheque.GetBanco());
    // Number and check digit are joined without a separator: agency "1234" with digit "5" is
    // searched as "12345". Account and cheque number follow the same rule, and the stored columns
    // must have this form to match.
    q->DefineTexto(QStringLiteral("PCodAgen"), cheque.GetAgencia() + cheque.GetDigAgencia());
    q->DefineTexto(QStringLiteral("PConta"), cheque.GetConta() + cheque.GetDigConta());
    q->DefineTexto(QStringLiteral("PNumCheque"), cheque.GetNumCheque() + cheque.GetDigCheque());
    q->Abre();
    if (q->Eof())
        return true;
    MostraMensagem(QStringLiteral("Cheque já informado no Sistema!"), mtAlerta, mbOk);
    return false;
}
