// The item road: the coupon header at the first item, the item row, its discount rewritten
// when the printer refused it ("D"), its confirmation once the printer sold it and its
// cancellation mark. Every statement runs inside the item step's transaction, so the rows
// of an item stand or fall with its printer command.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/CabecalhoCupom.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "data/sql/kit/ChavesCupom.h"
#include "data/sql/kit/Quantidade.h"

namespace {

const QString kErroVendPdv = QStringLiteral("Ocorreu um erro durante gravação da VendPdv:\n");

bool ModoPosto()
{
    return ParamsEcf()->ParamEcf.UsaPosto == u"S";
}

const TOperador* Operador()
{
    return ControlePDV() ? ControlePDV()->GetOperador() : nullptr;
}

// Cancelled rows count too: an item number is never reused within a coupon.
bool ItemJaGravado(TDmFireBird& dm, const sql::ChavesCupom& c, const QString& item, bool aposPendentes = false)
{
    auto q = dm.CriaQuery(QStringLiteral("select count(*) as Total from VendPdv where CodEmpresa = :PCodEmpresa "
                                         "and Pdv = :PPdv and Cupom = :PCupom and Item = :PItem"));
    sql::DefineChaves(*q, c);
    q->DefineTexto(QStringLiteral("PItem"), item);
    aposPendentes ? q->AbreAposPendentes() : q->Abre();
    return q->CampoPorNome(QStringLiteral("Total")).Inteiro() > 0;
}

// The shift text's control number (columns 63-77) and shift code (41-42).
void DefineTurno(sql::Consulta& q, const TOperador* operador, TDmFireBird& dm)
{
    const QString vendedor = operador ? operador->GetCodVendedor() : QString();
    QString turno;
    dm.BuscaTurnoAtual(vendedor, turno);
    q.DefineTexto(QStringLiteral("PControle"), turno.mid(62, 15).trimmed());
    q.DefineTexto(QStringLiteral("PCodTurno"), turno.mid(40, 2));
    q.DefineTexto(QStringLiteral("PCodVendedor"), vendedor);
}

// The fuel columns hold what the fuelling left on the item; outside fuel mode they stay null.
void DefineCombustivel(sql::Consulta& q, const TProduto& item)
{
    if (!ModoPosto()) {
        for (const char* nome : {"PCodBico", "PEncerranteFinal", "PEncerranteInicial", "PLitragemBomba", "PHoraMov"})
            q.DefineNulo(QLatin1String(nome));
        return;
    }
    const bool combustivel = item.GetCodGrupo() == ParamsEcf()->ParamEcf.GrupoCombustivel;
    q.DefineTexto(QStringLiteral("PCodBico"), item.GetCodBico());
    q.DefineDouble(QStringLiteral("PEncerranteFinal"), item.GetEncerranteFinal());
    q.DefineDouble(QStringLiteral("PEncerranteInicial"), item.GetEncerranteInicial());
    q.DefineDouble(QStringLiteral("PLitragemBomba"), combustivel ? item.GetLitragemBomba() : item.GetQuantidade());
    q.DefineTexto(QStringLiteral("PHoraMov"), item.GetHoraMov());
}

void InsereItem(TDmFireBird& dm, const sql::ChavesCupom& c, int indice)
{
    const TProduto& item = *ColProdutos()->GetItem(indice);
    const TFuncoesVorpane& funcoes = *Funcoes();
    double aliquota = item.GetAliquota();
    const QString tipoZero = funcoes.TipoAliquotaZero(item.GetCodAliquota(), aliquota);
    if (item.GetTipoAliquota() == u"S")
        aliquota = 0;
    auto q = dm.CriaQuery(QStringLiteral(
        "insert into VendPdv (CodEmpresa, Pdv, Cupom, Item, CodProd, Maquina, CodGrade, NumSerie, Quantidade, "
        "VlrUnit, VlrDesc, Flag, CodCliente, CodPrazo, CodSaida, AliqIcms, TipoAliqZero, BaixouEst, Cancelado, "
        "CodAliqICMS, BaseICMS, UnidadeSaida, TotalItem, Codbico, EncerranteFinal, EncerranteInicial, "
        "LitragemBomba, HoraMov) values (:PCodEmpresa, :PPdv, :PCupom, :PItem, :PCodProd, :PMaquina, :PCodGrade, "
        ":PNumSerie, :PQuantidade, :PVlrUnit, :PVlrDesc, 'N', :PCodCliente, '', '', :PAliqIcms, :PTipoAliqZero, "
        "'S', 'N', :PCodAliqICMS, :PBaseICMS, :PUnidadeSaida, :PTotalItem, :PCodBico, :PEncerranteFinal, "
        ":PEncerranteInicial, :PLitragemBomba, :PHoraMov)"));
    sql::DefineChaves(*q, c);
    q->DefineTexto(QStringLiteral("PItem"), sql::NumeroItem(indice));
    q->DefineTexto(QStringLiteral("PCodProd"), item.GetCodProd());
    q->DefineTexto(QStringLiteral("PMaquina"), c.maquina);
    q->DefineTexto(QStringLiteral("PCodGrade"), item.GetCodGrade());
    q->DefineTexto(QStringLiteral("PNumSerie"), item.GetSerial() ? item.GetSerial()->GetNumSerie() : QString());
    q->DefineDouble(QStringLiteral("PQuantidade"), sql::QuantidadeGravada(item.GetQuantidade()));
    q->DefineDouble(QStringLiteral("PVlrUnit"), item.GetPreco());
    q->DefineDouble(QStringLiteral("PVlrDesc"), item.GetVlrDesc());
    q->DefineTexto(QStringLiteral("PCodCliente"), ParamsEcf()->ClienteAv());
    q->DefineDouble(QStringLiteral("PAliqIcms"), aliquota);
    q->DefineTexto(QStringLiteral("PTipoAliqZero"), tipoZero);
    q->DefineTexto(QStringLiteral("PCodAliqICMS"), item.GetCodAliquota());
    q->DefineDouble(QStringLiteral("PBaseICMS"), item.GetPercBaseIcms());
    q->DefineTexto(QStringLiteral("PUnidadeSaida"), item.GetUnidadeSaida());
    q->DefineDouble(QStringLiteral("PTotalItem"), item.GetTotalItem(funcoes));
    DefineCombustivel(*q, item);
    sql::ComContexto(kErroVendPdv, [&] { return q->Executa(); });
}

// Marked as cancelled by itself where the database can tell it from an item cancelled with its
// coupon later: the coupon no longer holds its value.
void MarcaItemCancelado(TDmFireBird& dm, const sql::ChavesCupom& c, int indice)
{
    const TProduto& item = *ColProdutos()->GetItem(indice);
    auto q = dm.CriaQuery(
        QStringLiteral("update VendPdv set Cancelado = 'S'%1, Flag = 'N' where CodEmpresa = :PCodEmpresa and Pdv = "
                       ":PPdv and Cupom = :PCupom and Item = :PItem and CodProd = :PCodProd and CodGrade = :PCodGrade")
            .arg(dm.ItensTemCancelamentoItem() ? QStringLiteral(", CancelamentoItem = 'S'") : QString()));
    sql::DefineChaves(*q, c);
    q->DefineTexto(QStringLiteral("PItem"), sql::NumeroItem(indice));
    q->DefineTexto(QStringLiteral("PCodProd"), item.GetCodProd());
    q->DefineTexto(QStringLiteral("PCodGrade"), item.GetCodGrade());
    sql::ComContexto(kErroVendPdv, [&] { return q->Executa(); });
}

// The printer took the item but refused its discount: the row written before it says what
// was sold.
void RegravaDesconto(TDmFireBird& dm, const sql::ChavesCupom& c, int indice)
{
    const TProduto& item = *ColProdutos()->GetItem(indice);
    auto q =
        dm.CriaQuery(QStringLiteral("update VendPdv set VlrDesc = :PVlrDesc, TotalItem = :PTotalItem where "
                                    "CodEmpresa = :PCodEmpresa and Pdv = :PPdv and Cupom = :PCupom and Item = :PItem"));
    sql::DefineChaves(*q, c);
    q->DefineTexto(QStringLiteral("PItem"), sql::NumeroItem(indice));
    q->DefineDouble(QStringLiteral("PVlrDesc"), item.GetVlrDesc());
    q->DefineDouble(QStringLiteral("PTotalItem"), item.GetTotalItem(*Funcoes()));
    sql::ComContexto(kErroVendPdv, [&] { return q->Executa(); });
}

} // namespace

// The coupon's closing row, open (its first item) or already cancelled (a coupon the printer
// cancelled before any item of it was recorded); the printer's figures are the coupon's own.
void TDmFireBird::GravaCabecalhoCupom(const sql::ChavesCupom& c, const TCabecalhoCupom& cabecalho, bool cancelado)
{
    QString arredondamento;
    ImpressoraFiscal()->RetornaArredondamento(arredondamento);
    auto q = CriaQuery(QStringLiteral(
        "insert into Encerra (CodEmpresa, Pdv, Cupom, Maquina, Dt_Movimento, CodigoOperador, CodCliente, Flag, "
        "Cancelado, CRO, Hora, CCF, GNF, NSU, TRUNCARRED, Controle, CodTurno, CODVENDEDOR) values (:PCodEmpresa, "
        ":PPdv, :PCupom, :PMaquina, :PDtMovimento, :PCodigoOperador, :PCodCliente, 'N', :PCancelado, :PCRO, :PHora, "
        ":PCCF, 0, :PNSU, :PTruncarred, :PControle, :PCodTurno, :PCodVendedor)"));
    sql::DefineChaves(*q, c);
    q->DefineTexto(QStringLiteral("PMaquina"), c.maquina);
    q->DefineData(QStringLiteral("PDtMovimento"), c.movimento);
    q->DefineTexto(QStringLiteral("PCodigoOperador"), cabecalho.operador);
    q->DefineTexto(QStringLiteral("PCodCliente"), ParamsEcf()->ClienteAv());
    q->DefineTexto(QStringLiteral("PCancelado"), cancelado ? QStringLiteral("S") : QStringLiteral("N"));
    q->DefineTexto(QStringLiteral("PCRO"), cabecalho.cro);
    q->DefineTexto(QStringLiteral("PHora"), cabecalho.hora);
    q->DefineInteiro(QStringLiteral("PCCF"), cabecalho.ccf);
    // The benefit-card client that would hold a transaction number is not part of the
    // controller, so no coupon carries one.
    q->DefineTexto(QStringLiteral("PNSU"), QString());
    q->DefineTexto(QStringLiteral("PTruncarred"), arredondamento);
    if (ModoPosto()) {
        DefineTurno(*q, Operador(), *this);
    } else {
        for (const char* nome : {"PControle", "PCodTurno", "PCodVendedor"})
            q->DefineNulo(QLatin1String(nome));
    }
    sql::ComContexto(QStringLiteral("Erro ao tentar gravar Tabela Encerra:"), [&] { return q->Executa(); });
}

bool TDmFireBird::GravaItemVenda()
{
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    const int indice = ControlePDV()->GetIndiceItem();
    if (sql::ComContexto(kErroVendPdv, [&] { return ItemJaGravado(*this, c, sql::NumeroItem(indice)); }))
        throw ErroBancoDados(QStringLiteral("Item %1 já existe no banco de dados").arg(indice));
    switch (VerificaSituacaoEncerra(c.empresa, c.pdv, c.cupom)) {
    case 0:
        GravaCabecalhoCupom(c, CabecalhoDaImpressora(), false);
        break;
    case 1:
        break;
    case 3:
        throw ErroBancoDados(QStringLiteral("Encerra Já Cadastrado e cancelado"));
    default:
        // A finalised coupon is closed on the printer too; an item written into it
        // would be a sale the printer never recorded.
        throw ErroBancoDados(QStringLiteral("Encerra Já Cadastrado e já finalizado"));
    }
    GravaOperacaoItem(QStringLiteral("I"), indice);
    return true;
}

int TDmFireBird::VerificaSituacaoEncerra(const QString& empresa, const QString& pdv, const QString& cupom)
{
    auto q = CriaQuery(QStringLiteral("select CodEmpresa, Pdv, Cupom, Flag, Cancelado from Encerra where CodEmpresa = "
                                      ":PCodEmpresa and Pdv = :PPdv and Cupom = :PCupom"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    q->DefineTexto(QStringLiteral("PPdv"), pdv);
    q->DefineTexto(QStringLiteral("PCupom"), cupom);
    sql::ComContexto(QStringLiteral("Erro ao tentar abrir tabela ENCERRA:"), [&] { q->Abre(); });
    if (q->Eof())
        return 0;
    // A cancelled coupon keeps the Flag it had: cancelled before its closing was recorded, it
    // still reads "N", and nothing may be recorded into it any more.
    if (q->CampoPorNome(QStringLiteral("Cancelado")).Texto() == u"S")
        return 3;
    return q->CampoPorNome(QStringLiteral("Flag")).Texto() == u"N" ? 1 : 2;
}

void TDmFireBird::GravaOperacaoItem(const QString& operacao, int indiceItem)
{
    if (operacao == u"I")
        InsereItem(*this, sql::ChavesDoCupom(), indiceItem);
    else if (operacao == u"E")
        MarcaItemCancelado(*this, sql::ChavesDoCupom(), indiceItem);
    else if (operacao == u"D")
        RegravaDesconto(*this, sql::ChavesDoCupom(), indiceItem);
}

void TDmFireBird::ConfirmaItemVenda(int indiceItem)
{
    TDmPdvFisc::ConfirmaItemVenda(indiceItem);
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    auto q = CriaQuery(QStringLiteral("update VendPdv set Flag = 'S' where CodEmpresa = :PCodEmpresa and Pdv = :PPdv "
                                      "and Cupom = :PCupom and Item = :PItem"));
    sql::DefineChaves(*q, c);
    q->DefineTexto(QStringLiteral("PItem"), sql::NumeroItem(indiceItem));
    sql::ComContexto(QString(), [&] { return q->Executa(); });
}

// The row the lost commit's transaction inserted is met, and waited on, until the server
// ends that transaction one way or the other.
bool TDmFireBird::ItemGravado(int indiceItem)
{
    return ItemJaGravado(*this, sql::ChavesDoCupom(), sql::NumeroItem(indiceItem), true);
}

bool TDmFireBird::VerificaCupomGravado(const QString& cupom)
{
    const sql::ChavesCupom c = sql::ChavesDoPdv(cupom);
    auto q = CriaQuery(QStringLiteral("select Cupom from Encerra where CodEmpresa = :PCodEmpresa and Pdv = :PPdv "
                                      "and Cupom = :PCupom"));
    sql::DefineChaves(*q, c);
    q->Abre();
    return !q->Eof();
}
