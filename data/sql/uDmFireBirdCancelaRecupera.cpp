// The entry points of a coupon's cancellation: the current coupon, the coupons this
// printer left unfinished (cancelled at start-up, all or none), and the comandas that
// close with a coupon.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/CabecalhoCupom.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"
#include "data/sql/CancelaCupom.h"

namespace {

struct CupomAberto {
    QString cupom;
    QString pdv;
    QDate movimento;
};

QList<CupomAberto> CuponsAbertos(TDmFireBird& dm, const QString& maquina)
{
    auto q = dm.CriaQuery(QStringLiteral("select Cupom, Pdv, Dt_Movimento from Encerra where CodEmpresa = :PCodEmpresa "
                                         "and Maquina = :PMaquina and Cancelado = 'N' and Flag = 'N'"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), ParamsEcf()->LocalConfig.CODEMPRESA);
    q->DefineTexto(QStringLiteral("PMaquina"), maquina);
    QList<CupomAberto> cupons;
    for (q->Abre(); !q->Eof(); q->Proximo())
        cupons.append({q->CampoPorNome(QStringLiteral("Cupom")).Texto(), q->CampoPorNome(QStringLiteral("Pdv")).Texto(),
                       q->CampoPorNome(QStringLiteral("Dt_Movimento")).Data()});
    return cupons;
}

// A note recorded once already (its removal from the settings failed) must not give the
// stock back twice.
bool CupomJaCancelado(TDmFireBird& dm, const sql::ChavesCupom& c)
{
    auto q =
        dm.CriaQuery(QStringLiteral("select Cancelado from Encerra where CodEmpresa = :PCodEmpresa and Pdv = :PPdv "
                                    "and Cupom = :PCupom"));
    sql::DefineChaves(*q, c);
    q->Abre();
    return !q->Eof() && q->CampoPorNome(QStringLiteral("Cancelado")).Texto() == u"S";
}

} // namespace

// The customer and the stored items are read once, before the first step changes them.
void TDmFireBird::CancelaCupom(const sql::ChavesCupom& chaves, const TCabecalhoCupom* cabecalho)
{
    sql::CupomCancelado cupom;
    cupom.chaves = chaves;
    cupom.cabecalho = cabecalho;
    const std::unique_ptr<TColProdutos> itens = BuscaItensCupom(chaves);
    cupom.itens = itens.get();
    cupom.cliente = ClienteDoCupom(chaves);
    sql::CancelamentoCupom(*this, cupom).Executa();
}

void TDmFireBird::CancelaCupomBanco()
{
    CancelaCupom(sql::ChavesDoCupom());
}

// Keyed by the noted coupon and its own movement date, never by what the printer shows now.
void TDmFireBird::GravaCupomCancelado(const TCabecalhoCupom& cabecalho)
{
    sql::ChavesCupom chaves = sql::ChavesDoPdv(cabecalho.cupom);
    ImpressoraFiscal()->RetornaNumeroECF(chaves.maquina);
    chaves.movimento = cabecalho.movimento;
    if (CupomJaCancelado(*this, chaves))
        return;
    CancelaCupom(chaves, &cabecalho);
}

// Neither the PDV setting nor the printer's coupon number is touched: each coupon is
// cancelled by its own keys.
void TDmFireBird::RecuperaCuponsAbertos()
{
    sql::ChavesCupom base = sql::ChavesDoPdv();
    ImpressoraFiscal()->RetornaNumeroECF(base.maquina);
    TControlePDV& controle = *ControlePDV();
    try {
        const QList<CupomAberto> cupons = CuponsAbertos(*this, base.maquina);
        if (cupons.isEmpty())
            return;
        IniciaTransacao(1);
        controle.SetCupomAberto(true);
        for (const CupomAberto& aberto : cupons) {
            MostraMensagem(QStringLiteral("O Cupom ") + aberto.cupom
                               + QStringLiteral(" não foi finalizado corretamente e será cancelado!"),
                           mtAlerta, mbOk);
            sql::ChavesCupom chaves = base;
            chaves.cupom = aberto.cupom;
            chaves.pdv = aberto.pdv;
            chaves.pdvCurto = aberto.pdv.mid(2, 2);
            chaves.movimento = aberto.movimento;
            CancelaCupom(chaves);
        }
        controle.SetCupomAberto(false);
        ConfirmaTransacao(1);
    } catch (const std::exception& e) {
        DesfazTransacao(1);
        controle.SetCupomAberto(false);
        MostraMensagem(QStringLiteral("Erro ao cancelar os cupons no banco de dados\nMotivo: ") + TextoExcecao(e),
                       mtErro, mbOk);
    }
}

void TDmFireBird::ReabreComandas()
{
    ReabreComandas(sql::ChavesDoCupom());
}

// Comanda numbers repeat across companies; only this company's close with this coupon.
void TDmFireBird::ReabreComandas(const sql::ChavesCupom& c)
{
    auto q = CriaQuery(QStringLiteral("update comandac set numcupom = null, dt_horafim = null, fechamento = 0 where "
                                      "CodEmpresa = :PCodEmpresa and numcupom = :PCupom"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    q->DefineTexto(QStringLiteral("PCupom"), c.cupom);
    q->Executa();
}
