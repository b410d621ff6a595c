// Delivery release of an imported quote: each item's delivery rows are marked taken at
// the till or waiting for delivery, a row the coupon takes only part of is split, and the
// delivery header is stamped released on the movement date.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "data/sql/kit/Finalizacao.h"
#include "data/sql/kit/ModuloComum.h"
#include "data/sql/kit/Quantidade.h"

#include <vector>

namespace {

// Counts executions of the insert, not repeats after the first: the fifth duplicate key in a row
// is passed on to the caller.
constexpr int kTentativasId = 5;

// What the release writes on a row besides its quantity.
struct Entrega {
    // Key of the ENTREGAC header; with company and product it narrows the ENTREGAI rows to this
    // delivery.
    int idEntregaC = 0;
    QString empresa;
    // Name of the quote's customer, empty when the closing has no quote. AtualizaLinha shortens it
    // when binding.
    QString recebidoPor;
    QString usuario;
};

// The previous values of a row that is split.
struct TDadosAnteriorEntregaI {
    // Named after the ENTREGAI columns they are read from. Times are held as text and written back
    // unchanged.
    QString TIPOENTREGA, STATUS, HORAINICIOSTATUS, HORAENTREGA, RECEBIDOPOR, USUARIO, USUARIOEXPEDIDOR, HORAEXPEDIDOR;
    // An invalid date here stands for no date and is written back as NULL by DefineDataOuNulo.
    QDate DATAENTREGA, DATAINICIOSTATUS, DATAEXPEDIDOR, DATAPENTREGA;
};

// Quantities are compared and subtracted as whole thousandths, so 1.5 becomes 1500 and sums such
// as 0.1 + 0.2 do not leave a tiny binary remainder that would split a row needlessly.
qint64 Milesimos(double quantidade)
{
    return EmInteiroEscalado(quantidade, 3);
}

// Stamps one row with type, status, user and the current date and time, and replaces its quantity
// with the one given; nothing is added to the old value. Whatever the row held in these columns is
// lost, so a caller that still needs it has to read it first.
void AtualizaLinha(TDmFireBird& dm, const Entrega& e, const QString& codProd, int idEntregaI, const QString& tipo,
                   const QString& status, double quantidade)
{
    // The clock is read once, so the date and the time written belong to the same instant even
    // around midnight.
    const QDateTime agora = Relogio().Agora();
    auto q = dm.CriaQuery(QStringLiteral(
        "update ENTREGAI set TIPOENTREGA = :PTipo, STATUS = :PStatus, DATAINICIOSTATUS = :PHoje, HORAINICIOSTATUS = "
        ":PHora, DATAENTREGA = :PHoje, HORAENTREGA = :PHora, RECEBIDOPOR = :PRecebidoPor, USUARIO = :PUsuario, "
        "USUARIOEXPEDIDOR = :PUsuario, DATAEXPEDIDOR = :PHoje, HORAEXPEDIDOR = :PHora, QUANTIDADE = :PQuantidade "
        "where CODEMPRESA = :PCodEmpresa and IDENTREGAC = :PIdEntregaC and CODPROD = :PCodProd and IDENTREGAI = "
        ":PIdEntregaI"));
    q->DefineTexto(QStringLiteral("PTipo"), tipo);
    q->DefineTexto(QStringLiteral("PStatus"), status);
    // One bind fills three columns: the start of the status, the delivery and the dispatch dates.
    // PHora does the same for their times.
    q->DefineData(QStringLiteral("PHoje"), agora.date());
    q->DefineTexto(QStringLiteral("PHora"), agora.toString(QStringLiteral("hh:mm")));
    // Names longer than 50 characters are cut before binding.
    q->DefineTexto(QStringLiteral("PRecebidoPor"), e.recebidoPor.left(50));
    q->DefineTexto(QStringLiteral("PUsuario"), e.usuario);
    q->DefineDouble(QStringLiteral("PQuantidade"), sql::QuantidadeGravada(quantidade));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), e.empresa);
    q->DefineInteiro(QStringLiteral("PIdEntregaC"), e.idEntregaC);
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    q->DefineInteiro(QStringLiteral("PIdEntregaI"), idEntregaI);
    q->Executa();
}

// The product's delivery rows in a fixed order, so a release always walks them alike.
std::unique_ptr<sql::Consulta> LinhasProduto(TDmFireBird& dm, const Entrega& e, const QString& codProd)
{
    auto q = dm.CriaQuery(QStringLiteral("select CODPROD, IDENTREGAI, QUANTIDADE from ENTREGAI where CODEMPRESA = "
                                         ":PCodEmpresa and IDENTREGAC = :PIdEntregaC and CODPROD = :PCodProd order by "
                                         "IDENTREGAI"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), e.empresa);
    q->DefineInteiro(QStringLiteral("PIdEntregaC"), e.idEntregaC);
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    q->Abre();
    return q;
}

// Takes a copy of a row about to be split, so that its old state can go on living in the remainder
// row. A row that is not found yields empty texts and invalid dates, which InsereResto turns into
// status "02" and NULL dates.
TDadosAnteriorEntregaI LeEntregaIAnterior(TDmFireBird& dm, const Entrega& e, const QString& codProd, int idEntregaI)
{
    auto q = dm.CriaQuery(QStringLiteral("select * from ENTREGAI where CODEMPRESA = :PCodEmpresa and CODPROD = "
                                         ":PCodProd and IDENTREGAI = :PIdEntregaI and IDENTREGAC = :PIdEntregaC"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), e.empresa);
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    q->DefineInteiro(QStringLiteral("PIdEntregaI"), idEntregaI);
    q->DefineInteiro(QStringLiteral("PIdEntregaC"), e.idEntregaC);
    q->Abre();
    TDadosAnteriorEntregaI d;
    if (q->Eof())
        return d;
    auto texto = [&q](const char* c) { return sql::Texto(*q, c); };
    auto data = [&q](const char* c) { return q->CampoPorNome(QLatin1String(c)).Data(); };
    d.TIPOENTREGA = texto("TIPOENTREGA");
    d.STATUS = texto("STATUS");
    d.HORAINICIOSTATUS = texto("HORAINICIOSTATUS");
    d.HORAENTREGA = texto("HORAENTREGA");
    d.RECEBIDOPOR = texto("RECEBIDOPOR");
    d.USUARIO = texto("USUARIO");
    d.USUARIOEXPEDIDOR = texto("USUARIOEXPEDIDOR");
    d.HORAEXPEDIDOR = texto("HORAEXPEDIDOR");
    d.DATAENTREGA = data("DATAENTREGA");
    d.DATAINICIOSTATUS = data("DATAINICIOSTATUS");
    d.DATAEXPEDIDOR = data("DATAEXPEDIDOR");
    d.DATAPENTREGA = data("DATAPENTREGA");
    return d;
}

// Keeps a missing date missing: an invalid QDate is bound as NULL instead of being handed on as a
// date.
void DefineDataOuNulo(sql::Consulta& q, const QString& nome, const QDate& data)
{
    if (data.isValid())
        q.DefineData(nome, data);
    else
        q.DefineNulo(nome);
}

// The back office numbers the table too: the number is taken inside the insert, and a
// number another writer took meanwhile is tried again a bounded number of times.
void InsereResto(TDmFireBird& dm, const Entrega& e, const QString& codProd, const TDadosAnteriorEntregaI& a,
                 double quantidade)
{
    // On an empty table the subselect yields 0 + 1, so numbering begins at 1. The type is fixed at
    // 'E' in the statement, since what the coupon does not take still waits for delivery.
    auto q = dm.CriaQuery(QStringLiteral(
        "insert into ENTREGAI (IDENTREGAI, CODEMPRESA, IDENTREGAC, CODPROD, QUANTIDADE, DATAPENTREGA, TIPOENTREGA, "
        "STATUS, DATAINICIOSTATUS, DATAENTREGA, DATAEXPEDIDOR, HORAINICIOSTATUS, HORAENTREGA, HORAEXPEDIDOR, "
        "RECEBIDOPOR, USUARIO, USUARIOEXPEDIDOR) values ((select COALESCE(MAX(IDENTREGAI), 0) + 1 from ENTREGAI), "
        ":PCodEmpresa, :PIdEntregaC, :PCodProd, :PQuantidade, :PDataPEntrega, 'E', :PStatus, :PDataInicioStatus, "
        ":PDataEntrega, :PDataExpedidor, :PHoraInicioStatus, :PHoraEntrega, :PHoraExpedidor, :PRecebidoPor, "
        ":PUsuario, :PUsuarioExpedidor)"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), e.empresa);
    q->DefineInteiro(QStringLiteral("PIdEntregaC"), e.idEntregaC);
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    q->DefineDouble(QStringLiteral("PQuantidade"), sql::QuantidadeGravada(quantidade));
    DefineDataOuNulo(*q, QStringLiteral("PDataPEntrega"), a.DATAPENTREGA);
    // A remainder without an earlier status gets "02", the same status AtualizaItensEntrega gives
    // to items marked "A".
    q->DefineTexto(QStringLiteral("PStatus"), a.STATUS.isEmpty() ? QStringLiteral("02") : a.STATUS);
    DefineDataOuNulo(*q, QStringLiteral("PDataInicioStatus"), a.DATAINICIOSTATUS);
    DefineDataOuNulo(*q, QStringLiteral("PDataEntrega"), a.DATAENTREGA);
    DefineDataOuNulo(*q, QStringLiteral("PDataExpedidor"), a.DATAEXPEDIDOR);
    q->DefineTexto(QStringLiteral("PHoraInicioStatus"), a.HORAINICIOSTATUS);
    q->DefineTexto(QStringLiteral("PHoraEntrega"), a.HORAENTREGA);
    q->DefineTexto(QStringLiteral("PHoraExpedidor"), a.HORAEXPEDIDOR);
    q->DefineTexto(QStringLiteral("PRecebidoPor"), a.RECEBIDOPOR);
    q->DefineTexto(QStringLiteral("PUsuario"), a.USUARIO);
    q->DefineTexto(QStringLiteral("PUsuarioExpedidor"), a.USUARIOEXPEDIDOR);
    // The loop has no end condition: it leaves by the return after a successful insert or by the
    // rethrow. Running the same bound statement again is enough, because the subselect works out a
    // fresh number on each execution.
    for (int tentativa = 1;; ++tentativa) {
        try {
            q->Executa();
            return;
        } catch (const sql::ErroBanco& erro) {
            // Only a duplicate key is worth another attempt; any other database error goes up at
            // once.
            if (!erro.chaveDuplicada() || tentativa >= kTentativasId)
                throw;
        }
    }
}

// Gives the item's full quantity to the product's row with the lowest IDENTREGAI and leaves
// further rows alone. A product without delivery rows is passed over silently.
void MarcaPrimeiraLinha(TDmFireBird& dm, const Entrega& e, const TProduto& item, const QString& tipo,
                        const QString& status)
{
    auto linhas = LinhasProduto(dm, e, item.GetCodProd());
    if (!linhas->Eof())
        AtualizaLinha(dm, e, item.GetCodProd(), linhas->CampoPorNome(QStringLiteral("IDENTREGAI")).Inteiro(), tipo,
                      status, item.GetQuantidade());
}

// Spreads the quantity taken over the product's rows in order of IDENTREGAI. With rows of 3 and 5
// and a quantity of 4, the first row is released whole, leaving 1; the second is split into a new
// row of 4 that keeps waiting and the original, cut to 1 and released.
void LiberaGrupo(TDmFireBird& dm, const Entrega& e, const QString& codProd, double quantidade)
{
    qint64 resto = Milesimos(quantidade);
    auto linhas = LinhasProduto(dm, e, codProd);
    // The walk stops as soon as the quantity is used up, so later rows keep their state.
    for (; !linhas->Eof() && resto != 0; linhas->Proximo()) {
        const int id = linhas->CampoPorNome(QStringLiteral("IDENTREGAI")).Inteiro();
        const qint64 daLinha = Milesimos(sql::Numero(*linhas, "QUANTIDADE"));
        // An exact match belongs here too; sent to the split below, it would insert a remainder
        // row of zero.
        if (daLinha <= resto) {
            AtualizaLinha(dm, e, codProd, id, QStringLiteral("R"), QStringLiteral("05"), daLinha / 1000.0);
            resto -= daLinha;
            continue;
        }
        // The order matters: the old values are read and copied into the remainder row before the
        // update overwrites them. The original row keeps its number and becomes the released part,
        // while the remainder gets the new one.
        const TDadosAnteriorEntregaI anterior = LeEntregaIAnterior(dm, e, codProd, id);
        InsereResto(dm, e, codProd, anterior, (daLinha - resto) / 1000.0);
        AtualizaLinha(dm, e, codProd, id, QStringLiteral("R"), QStringLiteral("05"), resto / 1000.0);
        resto = 0;
    }
}

} // namespace

// Decides whether the coupon has a delivery to release at all. It does nothing unless delivery
// control is on, UsaAberturaCaixa is something other than "N", and the closing carries a quote
// whose code is not blank.
void TDmFireBird::AutorizaEntregaOrcamento()
{
    const TParamsEcf& p = *ParamsEcf();
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    const TOrcamento* orc = enc ? enc->GetOrcamento() : nullptr;
    if (!p.ParaFat.UtilizaControleEntrega || p.ParaFat.UsaAberturaCaixa == u"N" || !orc
        || orc->GetCodigo().trimmed().isEmpty())
        return;
    AutorizaEntrega(*orc);
}

// Looks up the delivery header by the quote's company, code and type, releases its items and then
// stamps the header. A quote without a header ends here with nothing written.
void TDmFireBird::AutorizaEntrega(const TOrcamento& orcamento)
{
    // A quote without a type is looked up as "99"; both the lookup and the update use this value.
    const QString tipo = orcamento.GetTipoDav().isEmpty() ? QStringLiteral("99") : orcamento.GetTipoDav();
    // Both statements end in the same where clause, so one lambda binds its three parameters for
    // each of them.
    auto chave = [&](sql::Consulta& q) {
        q.DefineTexto(QStringLiteral("PCodEmpresa"), orcamento.GetCodEmpresa());
        q.DefineTexto(QStringLiteral("PDocumento"), orcamento.GetCodigo());
        q.DefineTexto(QStringLiteral("PTipo"), tipo);
    };
    const QString onde =
        QStringLiteral(" where CODEMPRESA = :PCodEmpresa and DOCUMENTO = :PDocumento and TIPO = :PTipo");
    auto cab = CriaQuery(QStringLiteral("select IDENTREGAC, FRETETOTAL from ENTREGAC") + onde);
    chave(*cab);
    cab->Abre();
    if (cab->Eof())
        return;
    // Items go first: if one of them throws, the header's release date is not written.
    AtualizaItensEntrega(cab->CampoPorNome(QStringLiteral("IDENTREGAC")).Inteiro());
    auto q = CriaQuery(QStringLiteral("update ENTREGAC set DATALIBERACAO = :PData") + onde);
    chave(*q);
    q->DefineData(QStringLiteral("PData"), ImpressoraFiscal()->DataMovimento());
    q->Executa();
}

// Goes through the sale's queue once, treating marks "R" and "A" on the spot and only collecting
// the "M" items, which are released afterwards in groups. Items with another mark or none are left
// alone.
void TDmFireBird::AtualizaItensEntrega(int idEntregaC)
{
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    Entrega e;
    e.idEntregaC = idEntregaC;
    e.empresa = sql::ChavesDoPdv().empresa;
    e.recebidoPor = enc && enc->GetOrcamento() ? enc->GetOrcamento()->GetNomeCliente() : QString();
    e.usuario = sql::DadosFinalizacao().usuario;
    TColProdutos& fila = *ColProdutos();
    // One entry per queue position, whatever the sale's length; an empty code breaks a group.
    std::vector<std::pair<QString, double>> parciais(size_t(fila.NumeroItens()));
    for (int i = 0; i < fila.NumeroItens(); ++i) {
        const TProduto& item = *fila.GetItem(i);
        // A skipped position keeps its default entry in the vector, an empty code with quantity 0,
        // so a cancelled item adds nothing to a group.
        if (item.GetCancelado())
            continue;
        const QString marca = item.GetMarcaEntrega();
        if (marca == u"R")
            MarcaPrimeiraLinha(*this, e, item, QStringLiteral("R"), QStringLiteral("05"));
        else if (marca == u"A")
            MarcaPrimeiraLinha(*this, e, item, QStringLiteral("E"), QStringLiteral("02"));
        else if (marca == u"M")
            parciais[size_t(i)] = {item.GetCodProd(), item.GetQuantidade()};
    }
    // Neighbouring entries with the same code are added up: quantities 2 and 3 of one product lead
    // to a single LiberaGrupo call with 5. The sum is needed because each call starts again at the
    // product's first row. The inner loop moves the index by at least one, as an entry always
    // matches its own code, which is why the outer loop has no increment.
    for (size_t i = 0; i < parciais.size();) {
        const QString codigo = parciais[i].first;
        double soma = 0;
        for (; i < parciais.size() && parciais[i].first == codigo; ++i)
            soma += parciais[i].second;
        if (!codigo.isEmpty())
            LiberaGrupo(*this, e, codigo, soma);
    }
}
